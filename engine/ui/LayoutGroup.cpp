#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::OnEnable() { Layout::Track(*this); }
void LayoutGroup::OnDisable() { Layout::Untrack(*this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        bool ignored = false;
        for (const LayoutElement* e : child->GetComponents<LayoutElement>())
            if (e->enabled() && e->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetLayoutInput(int axis, float min, float preferred, float flexible) {
    min_[axis] = min;
    preferred_[axis] = preferred;
    flexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    if (a < 0 || a > 8) a = 0;  // a number no anchor has: upper left
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float contentLength) const {
    float surplus = OwnLength(axis) - (contentLength + PaddingAlong(axis));
    return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

float LayoutGroup::OwnLength(int axis) const {
    Rect r = RectTransform::ScreenRectOf(gameObject());
    return axis == 0 ? r.width : r.height;
}

}  // namespace engine
