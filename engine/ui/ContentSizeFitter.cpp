#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/ComponentRegistry.h"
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
    if (fit == FitMode::MinSize)
        rt->SetSizeWithCurrentAnchors(axis, Layout::MinSize(gameObject(), axis));
    else if (fit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(axis, Layout::PreferredSize(gameObject(), axis));
}

}  // namespace engine
