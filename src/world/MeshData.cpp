/*
 * Stacks a header row and one indented row per cell, 22 apart, so three cells return y + 88.
 */
#include "world/MeshData.h"

#include "engine/ui/Gui.h"

float MeshData::OnPaint(float x, float y, float width) {
    engine::Gui::Label(engine::Rect(x, y, width, 20),
                       saveName + "  优先等级ID：" + levelId + "  是否规矩矩形：" + (isRule ? "是" : "否"));
    y += 22;
    for (const AreaMeshData& cell : areaMeshData) {
        cell.OnPaint(x + 10, y, width - 10);
        y += 22;
    }
    return y;
}
