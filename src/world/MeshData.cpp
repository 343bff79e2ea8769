#include "world/MeshData.h"

#include "engine/ui/Gui.h"

void MeshData::OnPaint() {
    engine::Gui::Label(engine::Rect(0, 0, 380, 20), saveName + " 优先等级ID：" + levelId);
    for (const AreaMeshData& cell : areaMeshData) cell.OnPaint();
}
