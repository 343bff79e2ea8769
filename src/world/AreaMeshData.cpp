#include "world/AreaMeshData.h"

#include "engine/ui/Gui.h"

void AreaMeshData::OnPaint() const {
    engine::Gui::Label(engine::Rect(0, 0, 380, 20), "保存区域名：" + name + " X:" + std::to_string(x) +
                                                        " Y:" + std::to_string(y) + " Z:" + std::to_string(z));
}
