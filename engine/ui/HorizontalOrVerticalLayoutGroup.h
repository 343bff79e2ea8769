#pragma once
// Lays children out one after another along a row or a column, spacing between them. A group
// that controls its children's size on an axis gives each child a length between its minimum
// and preferred size, as room allows, and shares out any room left by flexible size; children
// whose size it does not control keep their own and are aligned in their cell. Forcing
// expansion makes every child flexible on that axis.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    void CalculateAlongAxis(int axis, bool vertical);
    void SetChildrenAlongAxis(int axis, bool vertical);
};

}  // namespace engine
