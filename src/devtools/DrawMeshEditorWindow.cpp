/*
 * Builds a grid of cells from a preloaded template and paints the cells recorded in meshSaveData
 * with a second material. OnEnable must run first, since it fetches the template and prepares both
 * materials. CreationMesh and SelectMeshsRender share no cell table: they agree through the order
 * of the children under MeshParent, and both read the width from the sceneWidth text.
 */
#include "devtools/DrawMeshEditorWindow.h"

#include <charconv>

#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentAsset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "world/DataManager.h"

ENGINE_COMPONENT(DrawMeshEditorWindow, FIELD(sceneLength), FIELD(sceneWidth), FIELD(saveName), FIELD(levelId),
                 FIELD(isRender));

namespace {

// Accepts text only if all of it is a number: "12" and "-3" pass, "12a" and " 12" fail. Use out
// only after true, as "12a" still writes 12 to it.
bool WholeNumberText(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void DrawMeshEditorWindow::Awake() {
    // Not the editor scene's grid editor: Instance stays that one's.
    ConfigPath = engine::Folders::ApplicationData() + "/Resources/Stage/";
    // Keeps the window at the right edge: a 1920 pixel wide screen puts its left side at 1520.
    windowRect = engine::Rect(static_cast<float>(engine::Screen::Width()) - 400, 10, 400, 800);
    SetReceivesGui(true);
}

void DrawMeshEditorWindow::OnEnable() {
    const auto& loaded = DataManager::Instance().ConfigurationBlueprints;
    auto it = loaded.find("mesh");
    meshObject = it != loaded.end() ? engine::AssetCast<engine::DocumentAsset>(it->second) : nullptr;
    if (!meshObject) engine::Log::Error("DrawMeshEditorWindow: no preloaded cell template 'mesh'");
    meshSaveData = SaveMeshData{};
    meshSaveData.Init();
    noSelectMat = engine::BuiltinResources::Load<engine::Material>("cc2019");
    if (!noSelectMat) engine::Log::Error("DrawMeshEditorWindow: no material 'cc2019'");
    // A separate material, so tinting the selection leaves the unselected cells' material
    // unchanged.
    selectMat = std::make_shared<engine::Material>("cc2019", "cc2019 selected");
    if (noSelectMat) selectMat->SetMainTexture(noSelectMat->mainTexture());
    selectMat->SetColor("_RimColor", {142 / 255.f, 40 / 255.f, 40 / 255.f, 53 / 255.f});
    selectMat->SetFloat("_InnerAlphaBase", 0.09f);
}

void DrawMeshEditorWindow::Start() { Subscribe(); }

void DrawMeshEditorWindow::OnDestroy() {
    Unsubscribe();
    DestroyAll();
}

void DrawMeshEditorWindow::CreationMesh(int, int) {
    int length = 0, width = 0;
    if (!WholeNumberText(sceneLength, length) || !WholeNumberText(sceneWidth, width)) {
        engine::Log::Error("DrawMeshEditorWindow: the grid size '" + sceneLength + "' x '" + sceneWidth +
                           "' is no pair of whole numbers; no grid built");
        return;
    }
    engine::SceneObject* container = engine::SceneObject::Find("MeshParent");
    if (!container) container = &engine::SceneObject::Create("MeshParent");
    parentTf = container;
    if (!meshObject) return;
    // With z in the inner loop, cell (x, z) becomes child x * width + z, which SelectMeshsRender
    // relies on. A zero or negative size builds no cells.
    for (int x = 0; x < length; ++x) {
        for (int z = 0; z < width; ++z) {
            engine::SceneObject* cell = meshObject->Instantiate(&container->transform());
            if (!cell) return;
            cell->transform().SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            cell->SetName("Mesh" + std::to_string(x) + "-" + std::to_string(z));
        }
    }
}

// Gives the cells painted last time their plain material back before painting anew, so cells no
// longer recorded lose the highlight.
void DrawMeshEditorWindow::SelectMeshsRender() {
    for (const auto& o : meshLish)
        if (engine::SceneObject* cell = o.Get())
            if (auto* r = cell->GetComponent<engine::Renderer>()) r->SetSharedMaterial(noSelectMat);
    meshLish.clear();
    engine::SceneObject* container = parentTf.Get();
    int width = 0;
    if (!container || !WholeNumberText(sceneWidth, width)) return;
    if (selectMat) selectMat->SetFloat("_AllPower", 1);
    engine::Transform& t = container->transform();
    for (const MeshData& region : meshSaveData.meshDataList) {
        for (const AreaMeshData& cell : region.areaMeshData) {
            // At width 4, cell (2, 3) is child 11. The product is computed as long, and an index
            // outside the children is skipped.
            const long index = static_cast<long>(cell.x) * width + cell.z;
            if (index < 0 || index >= t.ChildCount()) continue;
            engine::SceneObject& o = t.GetChild(static_cast<int>(index))->gameObject();
            if (auto* r = o.GetComponent<engine::Renderer>()) r->SetSharedMaterial(selectMat);
            meshLish.push_back(&o);
        }
    }
}

// Also runs from OnDestroy, so it has to work when no grid was built.
void DrawMeshEditorWindow::DestroyAll() {
    meshLish.clear();
    meshSaveData.OnDestroyList();
}
