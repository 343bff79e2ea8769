#pragma once
// Lays children out in a row, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalculateAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

}  // namespace engine
