/*
 * Joins a group to the frame's layout pass while it is enabled, and holds the arithmetic for
 * derived groups: storing the sizes asked per axis and finding where content starts.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::OnEnable() { Layout::Track(*this); }
void LayoutGroup::OnDisable() { Layout::Untrack(*this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const { return Layout::ChildrenInLayout(gameObject()); }

void LayoutGroup::SetLayoutInput(int axis, float min, float preferred, float flexible) {
    min_[axis] = min;
    preferred_[axis] = preferred;
    flexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    if (a < 0 || a > 8) a = 0;  // a number no anchor has: upper left
    // Anchors count row by row: 5 is column 2, row 1, so 1 across and 0.5 down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float contentLength, float ownLength) const {
    // May be negative: content of 120 with padding 10 + 10 in a length of 100 gives -40, so
    // centred content starts at -10.
    float surplus = ownLength - (contentLength + PaddingAlong(axis));
    return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

float LayoutGroup::OwnLength(int axis) const {
    Vector2 s = OwnSize();
    return axis == 0 ? s.x : s.y;
}

Vector2 LayoutGroup::OwnSize() const {
    Rect r = Layout::CanvasRect(gameObject());
    return {r.width, r.height};
}

}  // namespace engine
