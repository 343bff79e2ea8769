/*
 * Sets the size of its own rectangle, one axis per call, from the minimum or preferred size that
 * Layout measures. It is tracked by Layout only between enabling and disabling.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(ContentSizeFitter, FIELD(horizontalFit), FIELD(verticalFit));

void ContentSizeFitter::OnEnable() { Layout::Track(*this); }
void ContentSizeFitter::OnDisable() { Layout::Untrack(*this); }

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    // Unconstrained leaves the size on this axis as it is.
    if (fit != FitMode::MinSize && fit != FitMode::PreferredSize) return;
    const SceneObject* parent = gameObject().ParentObject();
    // The anchors are relative to the parent, so its size is needed to reach the wanted one; an
    // object without a parent is measured against the screen.
    Rect p = parent ? Layout::CanvasRect(*parent)
                    : Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    float size = fit == FitMode::MinSize ? Layout::MinSize(gameObject(), axis) : Layout::PreferredSize(gameObject(), axis);
    rt->SetSizeWithCurrentAnchors(axis, size, {p.width, p.height});
}

}  // namespace engine
