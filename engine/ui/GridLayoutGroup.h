#pragma once
// Lays children out in a grid of equal cells, row by row from the upper left. Without a
// constraint a row holds as many cells as fit the group's width, and the rows wrap; a fixed
// column or row count sets the grid's shape instead. The group asks for the height its rows
// take, so a content size fitter grows it with its rows.
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
};

}  // namespace engine
