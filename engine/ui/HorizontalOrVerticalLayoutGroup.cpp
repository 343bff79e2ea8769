/*
 * Measures and places children for rows and columns alike: vertical tells which way they run, and
 * axis 0 is the width, axis 1 the height. CalculateAlongAxis sums up the children's sizes as the
 * group's minimum, preferred and flexible size. SetChildrenAlongAxis reads those totals back to
 * share out the group's length along the run, so an axis must be measured before it is laid out.
 * Both take child sizes from SizesOf, which keeps the totals and the cells in step.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct ChildSizes {
    float min, preferred, flexible;
};

// A child whose size the group does not control counts with its own size in the group.
ChildSizes SizesOf(const RectTransform& child, Vector2 groupSize, int axis, bool control, bool forceExpand) {
    ChildSizes s;
    if (control) {
        Layout::Sizes l = Layout::SizesOf(child.gameObject(), axis);
        s = {l.min, l.preferred, l.flexible};
    } else {
        Vector2 size = child.SizeWithin(groupSize);
        float length = axis == 0 ? size.x : size.y;
        // Equal minimum and preferred sizes keep the cell from shrinking below the child's own
        // length.
        s = {length, length, 0};
    }
    // This holds for children the group doesn't control too: their cell grows, while they keep
    // their length and are aligned in it.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(int axis, bool vertical) {
    float pad = PaddingAlong(axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // Across the row (heights of a row, widths of a column) the largest child counts; along
    // it the children add up.
    bool across = vertical != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    auto children = LayoutChildren();
    Vector2 own = OwnSize();
    for (RectTransform* child : children) {
        ChildSizes s = SizesOf(*child, own, axis, control, expand);
        if (across) {
            totalMin = std::max(totalMin, s.min + pad);
            totalPreferred = std::max(totalPreferred, s.preferred + pad);
            totalFlexible = std::max(totalFlexible, s.flexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a gap per child, one too many: lengths 50 and 30 with spacing 10 come to 100,
    // and 90 is right.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetLayoutInput(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
    Vector2 ownSize = OwnSize();
    float length = axis == 0 ? ownSize.x : ownSize.y;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    // A row (vertical false) gives false on axis 0, where its children follow one another, and
    // true on axis 1.
    bool across = vertical != (axis == 1);
    auto children = LayoutChildren();
    auto place = [&](RectTransform& child, float pos, float cell) {
        if (control) {
            child.SetInsetAndSizeFromParentStart(axis, pos, cell);
        } else {
            Vector2 size = child.SizeWithin(ownSize);
            float own = axis == 0 ? size.x : size.y;
            // The cell's spare length is split by the alignment: at 0.5, a child of 40 in a cell
            // of 100 starts 30 after pos.
            child.SetInsetAndSizeFromParentStart(axis, pos + (cell - own) * alignment, own);
        }
    };
    if (across) {
        float inner = length - PaddingAlong(axis);
        for (RectTransform* child : children) {
            ChildSizes s = SizesOf(*child, ownSize, axis, control, expand);
            // With 200 inside the padding, a child of minimum 50 and preferred 80 gets 80, or 200
            // if flexible. It never gets less than its minimum, even if that overflows the group;
            // std::max also keeps the upper bound from falling below the lower, which std::clamp
            // requires.
            float cell = std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, length) : std::max(s.min, s.preferred));
            place(*child, StartOffset(axis, cell, length), cell);
        }
        return;
    }
    float pos = PaddingStart(axis);
    float perFlexible = 0;
    // Room beyond the preferred size moves the whole run by its alignment if no child is flexible.
    // Otherwise it is shared out: 100 over flexible sizes 1 and 3 is 25 per unit, so 25 and 75.
    float surplus = length - PreferredSize(axis);
    if (surplus > 0) {
        if (FlexibleSize(axis) == 0)
            pos = StartOffset(axis, PreferredSize(axis) - PaddingAlong(axis), length);
        else if (FlexibleSize(axis) > 0)
            perFlexible = surplus / FlexibleSize(axis);
    }
    // Between the minimum and the preferred sizes the children share what room there is.
    float toPreferred = 0;
    // Equal sizes would divide by zero. With minimum 100, preferred 200 and length 150 the factor
    // is 0.5, so each child gets the length halfway between its own two sizes.
    if (MinSize(axis) != PreferredSize(axis))
        toPreferred = std::clamp((length - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        ChildSizes s = SizesOf(*child, ownSize, axis, control, expand);
        float cell = s.min + (s.preferred - s.min) * toPreferred + s.flexible * perFlexible;
        place(*child, pos, cell);
        pos += cell + spacing;
    }
}

}  // namespace engine
