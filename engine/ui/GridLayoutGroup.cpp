/*
 * Finds how many columns and rows hold the children, then what the group asks for and where each
 * child goes. CalculateLayoutInput reports widths on axis 0 and, on axis 1, one height that
 * follows from the row count. SetLayout counts the columns afresh and places the children along
 * one axis per call. Without a constraint the rows depend on the group's own width, so that width
 * must be settled before axis 1 is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectOffsetField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup, FIELD(padding), FIELD(childAlignment), FIELD(cellSize), FIELD(spacing), FIELD(constraint),
                 FIELD(constraintCount));

namespace {

int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = static_cast<int>(LayoutChildren().size());
    int fixed = std::max(1, constraintCount);
    float cell = Along(cellSize, axis), gap = Along(spacing, axis);
    // Each cell brings a gap, and the last one's is taken off: 3 cells of 100 with a gap of 10
    // take 110 * 3 - 10 = 320, plus the padding.
    auto span = [&](int cells) { return PaddingAlong(axis) + (cell + gap) * cells - gap; };
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = fixed;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, fixed);
        } else {
            // Prefers a shape close to a square: 10 children have a root of about 3.16, so 4
            // columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        }
        SetLayoutInput(0, span(minColumns), span(preferredColumns), -1);
        return;
    }
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
    } else {
        float step = cellSize.x + spacing.x;
        int perRow = step <= 0 ? std::max(1, count)
                               : std::max(1, static_cast<int>(std::floor(
                                                 (OwnLength(0) - PaddingAlong(0) + spacing.x + 0.001f) / step)));
        rows = CeilDiv(count, perRow);
    }
    float height = span(rows);
    SetLayoutInput(1, height, height, -1);
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    int fixed = std::max(1, constraintCount);
    int columns;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        columns = CeilDiv(count, fixed);
    } else {
        // The last cell needs no gap, so one spacing is added to the inner width: 320 with cells
        // of 100 and spacing 10 gives 330.001 / 110, so 3 columns. The 0.001 keeps float rounding
        // from losing a cell that just fits. A step of 0 or less can't be divided by, so it puts
        // all children in one row.
        float step = cellSize.x + spacing.x;
        columns = step <= 0 ? count
                            : std::max(1, static_cast<int>(std::floor(
                                              (OwnLength(0) - PaddingAlong(0) + spacing.x + 0.001f) / step)));
    }
    // No more columns than children, so that 2 children under a fixed count of 5 are aligned as a
    // block of 2.
    columns = std::clamp(columns, 1, count);
    int rows = CeilDiv(count, columns);
    int cellsOnAxis = axis == 0 ? columns : rows;
    float cell = Along(cellSize, axis), gap = Along(spacing, axis);
    float start = StartOffset(axis, cellsOnAxis * cell + (cellsOnAxis - 1) * gap, OwnLength(axis));
    for (int i = 0; i < count; ++i) {
        int index = axis == 0 ? i % columns : i / columns;
        children[i]->SetInsetAndSizeFromParentStart(axis, start + (cell + gap) * index, cell);
    }
}

}  // namespace engine
