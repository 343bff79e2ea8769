/*
 * Paints the text row of one grid cell, its saved region name first, as a single label 20 units
 * high.
 */
#include "world/AreaMeshData.h"

#include "engine/ui/Gui.h"

void AreaMeshData::OnPaint(float x, float y, float width) const {
    engine::Gui::Label(engine::Rect(x, y, width, 20), "保存区域名：" + name + " X:" + std::to_string(x) +
                                                          " Y:" + std::to_string(this->y) + " Z:" + std::to_string(z));
}
