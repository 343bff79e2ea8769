#pragma once
// A layout group places the active children of its object (those with a RectTransform and
// not ignoring layout) and reports the sizes that its content asks for. The layout pass
// (Layout) calls it once a frame, axis by axis: x before y, so that texts know their width
// before their height is asked.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What the last pass found the content asks for, padding included; axis 0 is x, 1 is y.
    // A flexible size below 0 asks nothing.
    float MinSize(int axis) const { return min_[axis]; }
    float PreferredSize(int axis) const { return preferred_[axis]; }
    float FlexibleSize(int axis) const { return flexible_[axis]; }

    // Called by the layout pass: children's sizes are known for the axis when the first is
    // called, the group's own rectangle when the second is.
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    void SetLayoutInput(int axis, float min, float preferred, float flexible);
    float PaddingAlong(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
    float PaddingStart(int axis) const { return static_cast<float>(axis == 0 ? padding.left : padding.top); }
    // 0, 0.5 or 1: where spare room goes (left/top first).
    float AlignmentOnAxis(int axis) const;
    // Where content of the given length starts inside the group's rectangle, which is
    // ownLength long on the axis.
    float StartOffset(int axis, float contentLength, float ownLength) const;
    float OwnLength(int axis) const;
    Vector2 OwnSize() const;

private:
    std::array<float, 2> min_{}, preferred_{}, flexible_{-1, -1};
};

}  // namespace engine
