/*
 * Builds two grids of cells and stores picked cells as named regions that can be written to and
 * read from a JSON file. Clicks and holds reach SceneGUI and OnMouseHold, which edit the picker's
 * own list; SaveRegion turns that list into region data in meshSaveData, and SelectMeshsRender
 * paints the region grid from it. Painting finds a cell by its child index, so the order in which
 * Build creates cells and the width text must agree with it. OnPaint draws the window's controls
 * and runs their actions in the same pass.
 */
#include "devtools/DrawMeshMain.h"

#include <algorithm>
#include <charconv>

#include "devtools/SelectionObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "world/FileSystemManager.h"
#include "world/ModelManager.h"

ENGINE_COMPONENT(DrawMeshMain, FIELD(sceneLength), FIELD(sceneWidth), FIELD(saveName), FIELD(levelId),
                 FIELD(mapObject), FIELD(meshObject), FIELD(noSelectMat), FIELD(selectMat), FIELD(isRender));

namespace {

// The whole text as an integer; false for anything else.
bool WholeNumber(const std::string& text, int& out) {
    // A leading minus is accepted; a plus sign, spaces and values beyond int are not. For "12a"
    // the result is false although out already holds 12, so callers must drop out on failure.
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Scales bytes to the 0 to 1 range: an alpha of 53 becomes about 0.208.
engine::Color RimColor(DrawMeshMain::Color32 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

engine::Renderer* RendererOf(engine::SceneObject& o) { return o.GetComponent<engine::Renderer>(); }

// The cell takes the shared material.
void Plain(engine::SceneObject& cell, const std::shared_ptr<engine::Material>& mat) {
    if (auto* r = RendererOf(cell)) r->SetSharedMaterial(mat);
}

// The cell takes the selection material and, in its own copy, the rim colour.
void Coloured(engine::SceneObject& cell, const std::shared_ptr<engine::Material>& mat, DrawMeshMain::Color32 colour) {
    // A cell without a renderer is skipped. The shared material is set first so that the colour
    // goes to a copy of that material and not of the one the cell had before; colouring the shared
    // one would tint all cells that use it.
    auto* r = RendererOf(cell);
    if (!r) return;
    r->SetSharedMaterial(mat);
    if (auto own = r->material()) own->SetColor("_RimColor", RimColor(colour));
}

// Drops the fraction towards zero, so 2.9 gives 2 and -0.5 gives 0. Grid cells sit on whole
// coordinates, which this turns back into indices.
int Truncated(float v) { return static_cast<int>(v); }

}  // namespace

void DrawMeshMain::Awake() {
    instance_ = this;
    ConfigPath = engine::Folders::ApplicationData() + "/Resources/Stage/";
    // Puts the window against the right edge: on a screen 1920 wide it starts at x = 1520. The
    // width is read once here, so a later resize does not move the window.
    windowRect = engine::Rect(static_cast<float>(engine::Screen::Width()) - 400, 10, 400, 800);
    meshSaveData.Init();
    SetReceivesGui(true);
}

void DrawMeshMain::Subscribe() {
    // Without a picker nothing is registered and subscribed_ stays false, which makes Unsubscribe
    // do nothing. The callbacks capture this, so they have to be removed before the component goes
    // away.
    if (SelectionObject* picker = SelectionObject::Selection()) {
        picker->AddOnClick(this, [this](engine::SceneObject& o) { SceneGUI(o); });
        picker->AddOnClickHold(this, [this](engine::SceneObject& o) { OnMouseHold(o); });
        subscribed_ = true;
    }
}

void DrawMeshMain::Unsubscribe() {
    if (!subscribed_) return;
    if (SelectionObject* picker = SelectionObject::Selection()) {
        picker->RemoveOnClick(this);
        picker->RemoveOnClickHold(this);
    }
    subscribed_ = false;
}

void DrawMeshMain::Start() {
    Subscribe();
    // Regions put into the set before Start runs are dropped here.
    meshSaveData = SaveMeshData{};
    meshSaveData.Init();
    // This colours the shared selection material itself, so freshly picked cells, which get it
    // through Plain, all show this one rim colour. Cells of saved regions get a colour of their
    // own in Coloured.
    if (selectMat) selectMat->SetColor("_RimColor", RimColor({157, 0, 11, 53}));
}

void DrawMeshMain::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::J)) isRender = !isRender;
}

void DrawMeshMain::OnDestroy() {
    Unsubscribe();
    DestroyAll();
    // The handle is cleared only while it still points here, so a newer component that has taken
    // it over in Awake keeps it.
    if (instance_.Get() == this) instance_.Reset();
}

void DrawMeshMain::CreationMesh(int mapMeshLength, int mapMeshWidth) { Build(false, mapMeshLength, mapMeshWidth); }

void DrawMeshMain::CreationMap(int mapMeshLength, int mapMeshWidth) { Build(true, mapMeshLength, mapMeshWidth); }

// Builds one of the two grids, with one cell per whole x and z. A size of 0 is read from the
// window's text, and both sizes are settled before the scene is touched, so a bad text leaves the
// old grid standing.
void DrawMeshMain::Build(bool ground, int length, int width) {
    if (length == 0 && !WholeNumber(sceneLength, length)) {
        engine::Log::Error("DrawMeshMain: the length '" + sceneLength + "' is no whole number; no grid built");
        return;
    }
    if (width == 0 && !WholeNumber(sceneWidth, width)) {
        engine::Log::Error("DrawMeshMain: the width '" + sceneWidth + "' is no whole number; no grid built");
        return;
    }
    const char* containerName = ground ? "GridParent" : "MeshParent";
    engine::SceneObject* container = engine::SceneObject::Find(std::string("AllItem/") + containerName);
    if (!container) container = &engine::SceneObject::Create(containerName);
    engine::Transform& parent = container->transform();
    (ground ? parentTfm : parentTf) = container;

    const long cells = static_cast<long>(length) * width;
    // A container that already has the wanted number of children is kept, so repeated calls do not
    // rebuild it: 8 x 8 matches 64 children. With a size text of "0" the product is 0, the test
    // fails, and the old cells are destroyed with no new ones made.
    if (cells >= 1 && parent.ChildCount() == cells) return;
    for (int i = 0; i < parent.ChildCount(); ++i) engine::SceneObject::Destroy(&parent.GetChild(i)->gameObject());
    const std::shared_ptr<engine::DocumentAsset>& cellTemplate = ground ? mapObject : meshObject;
    if (!cellTemplate) {
        engine::Log::Error(std::string("DrawMeshMain: no ") + (ground ? "ground" : "region") + " cell template");
        return;
    }
    const int layer = engine::Layers::NameToLayer("Mesh");
    const std::string prefix = ground ? "map" : "Mesh";
    // z runs fastest, so the cell at x, z becomes child x * width + z of an empty container.
    // SelectMeshsRender computes the same index; swapping the loops would paint the wrong cells.
    for (int x = 0; x < length; ++x) {
        for (int z = 0; z < width; ++z) {
            engine::SceneObject* cell = cellTemplate->Instantiate(&parent);
            // A failed instantiation ends the build and leaves the cells made so far in place.
            if (!cell) return;
            cell->transform().SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            cell->SetName(prefix + std::to_string(x) + "-" + std::to_string(z));
            // A negative layer number is not applied, and the cell keeps the layer it came with.
            if (layer >= 0) cell->SetLayer(layer);
        }
    }
}

bool DrawMeshMain::IsSameObject(const engine::SceneObject& obj) const {
    SelectionObject* picker = SelectionObject::Selection();
    if (!picker) return false;
    const auto& picked = picker->Picked();
    return std::any_of(picked.begin(), picked.end(), [&obj](const auto& o) { return o.Get() == &obj; });
}

// A click toggles the cell. If it was picked, it leaves the list and goes back to plain, or to its
// region's colour when it belongs to a saved region; otherwise it gets the selection material and
// joins the list. Returning right after the erase keeps the loop from using a shifted index.
void DrawMeshMain::SceneGUI(engine::SceneObject& obj) {
    SelectionObject* picker = SelectionObject::Selection();
    if (!picker) return;
    auto& picked = picker->Picked();
    for (size_t i = 0; i < picked.size(); ++i) {
        if (picked[i].Get() != &obj) continue;
        Plain(obj, noSelectMat);
        picked.erase(picked.begin() + static_cast<long>(i));
        SelectAlreadyHadElementUpdate(obj.transform(), obj.transform().LocalPosition());
        return;
    }
    Plain(obj, selectMat);
    picked.push_back(&obj);
}

void DrawMeshMain::OnMouseHold(engine::SceneObject& obj) {
    SelectionObject* picker = SelectionObject::Selection();
    // Holding only adds. Cells already picked are skipped, so dragging over one again neither
    // removes it nor lists it twice.
    if (!picker || IsSameObject(obj)) return;
    Plain(obj, selectMat);
    picker->Picked().push_back(&obj);
}

void DrawMeshMain::SelectAlreadyHadElementUpdate(engine::Transform& objTf, engine::Vector3 localVec) {
    // The height is ignored; a cell is matched by x and z alone.
    const int x = Truncated(localVec.x), z = Truncated(localVec.z);
    for (size_t i = 0; i < meshSaveData.meshDataList.size(); ++i) {
        for (const AreaMeshData& cell : meshSaveData.meshDataList[i].areaMeshData) {
            if (cell.x != x || cell.z != z) continue;
            Coloured(objTf.gameObject(), selectMat, CreateColor(static_cast<int>(i)));
            // This leaves only the inner loop, so later regions are still searched. A cell in
            // several regions ends up with the colour of the last one, as it does in
            // SelectMeshsRender.
            break;
        }
    }
}

// Gives each region index a fixed colour, by one of three formulas whose results may leave the
// byte range and are wrapped. Index 0 gives 100, 100, 100; index 5 gives 10, 274, 164, which
// becomes 10, 18, 164.
DrawMeshMain::Color32 DrawMeshMain::CreateColor(int i) {
    int r, g, b;
    if (i < 4) {
        r = 100 - 86 * i, g = 100 + 45 * i, b = 100 + 20 * i;
    } else if (i < 8) {
        r = 10, g = 24 + 50 * i, b = 33 * i - 1;
    } else {
        r = 60 * i, g = 115 * i - 36, b = 35 * i - 36;
    }
    // The remainder of a negative number is negative in C++, hence the added 256: index 3 has r =
    // 100 - 258 = -158, which becomes 98.
    auto byte = [](long v) { return static_cast<uint8_t>(((v % 256) + 256) % 256); };
    return {byte(r), byte(g), byte(b), 53};
}

void DrawMeshMain::SaveRegion() {
    SelectionObject* picker = SelectionObject::Selection();
    MeshData region;
    region.saveName = saveName;
    region.levelId = levelId;
    std::vector<engine::Vector3> positions;
    if (picker) {
        for (const auto& ref : picker->Picked()) {
            engine::SceneObject* cell = ref.Get();
            // Picked cells that have since been destroyed are left out of the region.
            if (!cell) continue;
            engine::Vector3 p = cell->transform().LocalPosition();
            AreaMeshData data{Truncated(p.x), Truncated(p.y), Truncated(p.z), saveName};
            // Only the first six cells, in the order they were picked, are passed on for the move
            // points; the region itself takes them all.
            if (positions.size() < 6)
                positions.push_back({static_cast<float>(data.x), static_cast<float>(data.y), static_cast<float>(data.z)});
            region.AddAreaMeshData(data);
        }
    }
    if (ModelManager* builder = ModelManager::Instance.Get()) builder->CreatMovePoint(saveName, positions);
    // Before the grids exist there is no ground container to anchor the set to.
    if (!parentTfm) {
        engine::Log::Error("DrawMeshMain: build the grids before saving a region");
        return;
    }
    meshSaveData.AddSaveAreaMeshData(region, parentTfm->transform().Position());
    SelectMeshsRender();
    // The list is cleared only after the region is stored, so the early return above leaves the
    // selection in place for another try.
    if (picker) picker->Picked().clear();
}

void DrawMeshMain::CancelSelect() {
    if (SelectionObject* picker = SelectionObject::Selection()) {
        // All picked cells turn plain first; the repaint below then gives back the region colour
        // to those that belong to a saved region.
        for (const auto& ref : picker->Picked())
            if (engine::SceneObject* cell = ref.Get()) Plain(*cell, noSelectMat);
        picker->Picked().clear();
    }
    SelectMeshsRender();
}

void DrawMeshMain::SelectMeshsRender() {
    engine::Log::Info(std::to_string(meshLish.size()));
    // meshLish holds the cells painted by the last call. They are reset before the new painting,
    // so cells no longer in a region do not keep its colour. This happens before the early
    // returns: with no container or an unreadable width the regions simply stay unpainted.
    for (const auto& o : meshLish)
        if (engine::SceneObject* cell = o.Get()) Plain(*cell, noSelectMat);
    meshLish.clear();
    engine::Transform* container = parentTf ? &parentTf->transform() : nullptr;
    if (!container) return;
    int width = 0;
    if (!WholeNumber(sceneWidth, width)) return;
    const long count = container->ChildCount();
    for (size_t i = 0; i < meshSaveData.meshDataList.size(); ++i) {
        for (const AreaMeshData& cell : meshSaveData.meshDataList[i].areaMeshData) {
            // With a width of 8, the cell at x = 2, z = 3 is child 19. Region cells whose index
            // falls outside the present grid are skipped, as a loaded file may describe a larger
            // one.
            const long index = static_cast<long>(cell.x) * width + cell.z;
            if (index < 0 || index >= count) continue;
            engine::Transform* tf = container->GetChild(static_cast<int>(index));
            Coloured(tf->gameObject(), selectMat, CreateColor(static_cast<int>(i)));
            meshLish.push_back(&tf->gameObject());
        }
    }
}

void DrawMeshMain::DestroyAll() {
    // Only the children are destroyed; the two containers stay and are filled again by the next
    // build.
    for (engine::SceneObject* container : {parentTf.Get(), parentTfm.Get()}) {
        if (!container) continue;
        engine::Transform& t = container->transform();
        for (int i = 0; i < t.ChildCount(); ++i) engine::SceneObject::Destroy(&t.GetChild(i)->gameObject());
    }
    if (engine::SceneObject* equip = engine::SceneObject::Find("AllItem/EquipParent")) {
        engine::Transform& t = equip->transform();
        for (int i = 0; i < t.ChildCount(); ++i) engine::SceneObject::Destroy(&t.GetChild(i)->gameObject());
    }
    meshLish.clear();
    meshSaveData.OnDestroyList();
    if (SelectionObject* picker = SelectionObject::Selection()) picker->Picked().clear();
}

bool DrawMeshMain::Import(const std::string& fileName) {
    // The name is checked before it becomes part of a path or the grids are touched.
    if (!FileSystemManager::IsConfinedName(fileName)) {
        engine::Log::Error("DrawMeshMain: refused grid file name '" + fileName + "'");
        return false;
    }
    std::string path = FileSystemManager::GetPath(FileSystemManager::FileType::FILE_JSON, fileName);
    if (!FileSystemManager::ProjectRoot.empty()) path = FileSystemManager::ProjectRoot + "/" + path;
    CurPath = path;
    engine::Log::Info("打开的文件路径：" + path + "   " + path + "    " + "Excel文件(*.json)");
    // The grids take their size from the window's texts, not from the file. They are built before
    // the file is read, so they remain even when the read fails.
    CreationMesh(0, 0);
    CreationMap(0, 0);
    std::string text;
    if (!FileSystemManager::ReadText(path, text)) {
        engine::Log::Error("DrawMeshMain: cannot read the grid file " + path);
        return false;
    }
    SaveMeshData read;
    // With exceptions turned off, bad JSON comes back as a discarded value. Parsing goes into a
    // local set, and meshSaveData is replaced only once everything has been read.
    auto json = SaveMeshData::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !SaveMeshData::FromJson(json, read)) {
        engine::Log::Error("DrawMeshMain: " + path + " is no grid file; the regions stay as they were");
        return false;
    }
    meshSaveData.OnDestroyList();
    meshSaveData = std::move(read);
    SelectMeshsRender();
    return true;
}

bool DrawMeshMain::Export() {
    engine::Log::Info(meshSaveData.ToText());
    bool ok = FileSystemManager::GetInstance().SerializeObjectToJson(meshSaveData, meshSaveData.mapId);
    saveState = ok ? "保存成功!" : "保存失败!";
    return ok;
}

void DrawMeshMain::OnGUI() {
    // isRender, toggled with the J key in Update, hides the whole window, and with it the actions
    // of its buttons.
    if (!isRender) return;
    DoMyWindow(0);
}

void DrawMeshMain::DoMyWindow(int) { OnPaint(); }

void DrawMeshMain::OnPaint() {
    // Laid out from the window's corner, top to bottom.
    const float left = windowRect.x + 10, w = windowRect.width - 20;
    float y = windowRect.y + 20;
    // Hands out a full-width strip and moves y down by its height plus a gap of 4. Where several
    // controls share a line they are placed at y by hand, and a bare row(20) afterwards steps past
    // them.
    auto row = [&](float h) {
        engine::Rect r(left, y, w, h);
        y += h + 4;
        return r;
    };
    engine::Gui::Label(row(20), "场景大小");
    engine::Gui::Label(engine::Rect(left, y, 60, 20), "长度：");
    // Each field returns its current text, which is stored back at once, so buttons further down
    // act on what was typed in this same pass.
    sceneLength = engine::Gui::TextField(engine::Rect(left + 60, y, w - 60, 20), sceneLength, 5);
    row(20);
    engine::Gui::Label(engine::Rect(left, y, 60, 20), "宽度：");
    sceneWidth = engine::Gui::TextField(engine::Rect(left + 60, y, w - 60, 20), sceneWidth, 5);
    row(20);
    if (engine::Gui::Button(row(30), "创建网格")) {
        CreationMesh(0, 0);
        CreationMap(0, 0);
    }
    if (engine::Gui::Button(row(20), "删除编辑器物体")) DestroyAll();
    engine::Gui::Label(row(20), "保存的网格属性");
    engine::Gui::Label(engine::Rect(left, y, 120, 20), "名字:如房间1:room0");
    saveName = engine::Gui::TextField(engine::Rect(left + 120, y, 80, 20), saveName);
    engine::Gui::Label(engine::Rect(left + 204, y, 60, 20), "优先级ID:");
    levelId = engine::Gui::TextField(engine::Rect(left + 264, y, 25, 20), levelId);
    // The button call comes first in the condition so that it is drawn even while the name is
    // empty; only the saving depends on the name.
    if (engine::Gui::Button(engine::Rect(left + 293, y, w - 293, 20), "创建保存区域数据") && !saveName.empty())
        SaveRegion();
    row(20);
    meshSaveData.OnPaint(engine::Rect(left, y, 380, 360));
    // The height of the region list, 360, plus the usual gap of 4.
    y += 364;
    // The desktop open-file dialog is replaced by a name typed into this field: a grid file
    // below the project's grid folder, without its extension.
    engine::Gui::Label(engine::Rect(left, y, 120, 20), "导入文件名：");
    importName_ = engine::Gui::TextField(engine::Rect(left + 120, y, w - 120, 20), importName_);
    row(20);
    if (engine::Gui::Button(row(20), "导入网格数据")) Import(importName_);
    // Export sets saveState before the field below is drawn, so the result shows in the same pass.
    if (engine::Gui::Button(row(20), "保存数据输出")) Export();
    saveState = engine::Gui::TextField(row(20), saveState);
    if (engine::Gui::Button(row(20), "取消当前区域的选择")) CancelSelect();
}
