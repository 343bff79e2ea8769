#pragma once
// Lays children out in a column, top to bottom.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalculateAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

}  // namespace engine
