/*
 * Builds the map editor's scene object by object so that tests can press its buttons and read back
 * what the panels show. The constructor readies shared state and points the application data at a
 * temporary folder; a test may then lay down model folders with Folder() and must call Start(),
 * which creates the tree with waking deferred and runs the first frames. Button() then broadcasts
 * through the button table and gathers the answers in Replies, while Find(), Shown() and
 * ModelList() look at the resulting tree by path.
 */
#include "tests/devtools/PlaceSceneFixture.h"

#include <fstream>

#include "core/GlobalDataManater.h"
#include "devtools/ButtonManager.h"
#include "devtools/ControlllManager.h"
#include "devtools/DrawMeshMain.h"
#include "devtools/UIGeneralFloder.h"
#include "devtools/UIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "world/DataManager.h"
#include "world/ModelManager.h"

namespace placescenetest {

using engine::SceneObject;

namespace {

// The RectTransform is added to whatever is made here, which lets the code below dereference
// GetComponent<engine::RectTransform>() without a check. A null parent makes a root object.
SceneObject& Make(const std::string& name, SceneObject* parent) {
    SceneObject& o = SceneObject::Create(name, parent ? &parent->transform() : nullptr);
    o.AddComponent<engine::RectTransform>();
    return o;
}

SceneObject& Label(const std::string& name, SceneObject* parent) {
    SceneObject& o = Make(name, parent);
    o.AddComponent<engine::Text>();
    return o;
}

engine::InputField& Field(const std::string& name, SceneObject* parent) {
    return Make(name, parent).AddComponent<engine::InputField>();
}

// A scroll view "name/Viewport/Content".
SceneObject& Scroll(const std::string& name, SceneObject* parent, SceneObject** content) {
    SceneObject& view = Make(name, parent);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    SceneObject& viewport = Make("Viewport", &view);
    *content = &Make("Content", &viewport);
    // The view's link to its content is set by hand, since finding a child named "Content" is not
    // enough to fill the reference.
    scroll.content = engine::Ref<engine::RectTransform>((*content)->GetComponent<engine::RectTransform>());
    return view;
}

}  // namespace

PlaceSceneTest::PlaceSceneTest() {
    // The map id lives in a singleton, so a value left by an earlier test in the same process
    // would otherwise reach this one.
    GlobalDataManater::Instance().m_mapId.clear();
    // Folder() writes below this same directory, under "Model/", so the files a test makes are
    // found under the application data folder.
    engine::Folders::SetApplicationData(dir.Str());
    // With both counts equal, code that compares them finds nothing left to load.
    DataManager::Instance().NowLoadCount = DataManager::Instance().AllLoadCount;
}

PlaceSceneTest::~PlaceSceneTest() = default;

// The tables go in before any component exists, so a test adds its rows before this call. The map
// name is likewise in its field before the components wake.
void PlaceSceneTest::Start(const std::string& mapNameText) {
    tables.Install();
    {
        // Waking waits for the end of this block. DrawMeshMain and ModelManager are added before
        // the canvas exists, and without the delay they would wake in a half-built scene.
        engine::Engine::DeferAwake defer;
        auto& cam = SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>().orthographic = true;

        all = &SceneObject::Create("AllItem");
        for (const char* name : {"MeshParent", "GridParent", "EquipParent", "SelectParent", "MoveParent"})
            SceneObject::Create(name, &all->transform());
        // The two cells are "cell0" and "cell1". They carry the tag but no collider, so a physics
        // ray cannot hit them.
        for (int x = 0; x < 2; ++x)
            SceneObject::Create("cell" + std::to_string(x), all->transform().Find("GridParent")).SetTag("Map");

        SceneObject::Create("DrawMeshManager").AddComponent<DrawMeshMain>();
        auto& manager = SceneObject::Create("ModelManager");
        builder = &manager.AddComponent<ModelManager>();
        builder->IsOpenOperate = true;

        canvas = &Make("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        SceneObject& edit = Make("Edit", canvas);
        mapName = &Field("InputMapName", &edit);
        mapName->text = mapNameText;
        itemId = &Field("InputID", &edit);

        SceneObject& mesh = Make("DrawMesh", canvas);
        SceneObject& bg = Make("BG", &mesh);
        SceneObject& chose = Make("ChoseRegionText", &bg);
        dropdown = &Make("ChoseRegionDropdown", &chose).AddComponent<engine::Dropdown>();
        SceneObject& add = Make("AddRegionText", &bg);
        regionName = &Field("AddRegionInput", &add);
        SceneObject* regionContent = nullptr;
        SceneObject& regionView = Scroll("RegionView", &bg, &regionContent);
        // The row template hangs beside "Content", not inside it, and is switched off, so it is
        // not one of the list's rows.
        SceneObject& regionInfo = Make("RegionInfo", &regionView.transform().Find("Viewport")->gameObject());
        regionInfo.SetActive(false);
        Label("RegionName", &regionInfo);
        Label("RegionRank", &regionInfo);
        Make("LockToggle", &regionInfo).AddComponent<engine::Toggle>();
        SceneObject* itemContent = nullptr;
        // The item list is nested in the region row, so a copy of the row brings its own list and
        // its own switched-off ItemInfo.
        SceneObject& itemView = Scroll("ItemView", &regionInfo, &itemContent);
        SceneObject& itemInfo = Make("ItemInfo", &itemView.transform().Find("Viewport")->gameObject());
        itemInfo.SetActive(false);
        Label("ItemName", &itemInfo);
        Field("ItemLevel", &itemInfo);

        SceneObject& floder = Make("GeneralFloder", canvas);
        // The panel's own "Viewport/Content" holds the first-level rows.
        SceneObject& viewport = Make("Viewport", &floder);
        Make("Content", &viewport);
        SceneObject* listContent = nullptr;
        // This list's "Viewport/Content" is the one ModelList() reads; the slot template stays
        // outside it and is therefore not counted.
        SceneObject& listView = Scroll("ItemView", &floder, &listContent);
        SceneObject& slot = Make("Item", &listView.transform().Find("Viewport")->gameObject());
        slot.SetActive(false);
        Label("Text", &slot);

        SceneObject& row = Make("item_01", &floder);
        row.SetActive(false);
        // Sizes are given outright because no prefab supplies them. The scroll view's offset of
        // -20 below is half of this height of 40.
        row.GetComponent<engine::RectTransform>()->sizeDelta = {300, 40};
        row.AddComponent<engine::LayoutElement>();
        SceneObject& sw = Make("Btn_switch", &row);
        sw.AddComponent<engine::Button>();
        sw.GetComponent<engine::RectTransform>()->sizeDelta = {30, 30};
        Label("Text", &sw);
        SceneObject& fb = Make("Btn_floder", &row);
        fb.AddComponent<engine::Button>();
        Label("Text", &fb);
        SceneObject* sub = nullptr;
        SceneObject& scroll = Scroll("BlueprintScroll", &row, &sub);
        scroll.GetComponent<engine::RectTransform>()->sizeDelta = {300, 200};
        scroll.GetComponent<engine::RectTransform>()->anchoredPosition = {0, -20};

        // The panel is added after its children, and its template is assigned before the block
        // ends, so both are in place when it wakes.
        browser = &floder.AddComponent<UIGeneralFloder>();
        browser->item01Blueprint = engine::Ref<SceneObject>(&row);
        canvas->AddComponent<UIManager>();

        controller = &SceneObject::Create("Controller").AddComponent<ControlllManager>();
    }
    // The controller wires the model browser in a routine that waits a frame.
    world.Step(2);
}

// A name that does not parse is a fatal failure, but it leaves only this function; the calling
// test runs on.
void PlaceSceneTest::Button(const std::string& name, bool gridPanel) {
    auto parsed = ParseBtnName(name);
    ASSERT_TRUE(parsed) << name;
    const auto reply = CallBack<BtnName>::Of(this, [this](BtnName n) { Replies.push_back(BtnNameText(n)); });
    // The template arguments have to match the listener's handler type exactly, because the table
    // compares types and refuses a broadcast of another one.
    ButtonManager::Broadcast<BtnName, CallBack<BtnName>>(gridPanel ? BtnType::Btn_drawMesh : BtnType::Btn_edit, *parsed,
                                                          reply);
    world.Step();
}

// An empty list of models leaves an empty folder.
void PlaceSceneTest::Folder(const std::string& path, const std::vector<std::string>& models) {
    const std::string folder = dir.Str() + "/Model/" + path;
    ASSERT_TRUE(engine::Files::CreateDirectory(folder));
    for (const std::string& m : models) {
        std::ofstream out(folder + "/" + m + ".blueprint");
        // The name is pasted in unescaped, so it must hold no quotes. "chair" gives a root with
        // "name": "chair" and a scale of 3 on each axis.
        out << R"({"kind": "template", "root": {"name": ")" << m << R"(", "scale": [3, 3, 3]}})";
    }
}

// The first path segment picks the root and the rest is looked up below it:
// "Canvas/GeneralFloder/ItemView" splits at 6 into "Canvas" and "GeneralFloder/ItemView". The
// roots held by the fixture are tried before the scene-wide search. A missing object throws with
// the path in the text, so callers get a reference without checking for null.
SceneObject& PlaceSceneTest::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    SceneObject* root = nullptr;
    for (SceneObject* candidate : {all, canvas})
        if (candidate && candidate->Name() == path.substr(0, slash)) root = candidate;
    if (!root) root = SceneObject::Find(path.substr(0, slash));
    if (!root) throw std::runtime_error("no " + path);
    if (slash == std::string::npos) return *root;
    engine::Transform* t = root->transform().Find(path.substr(slash + 1));
    if (!t) throw std::runtime_error("no " + path);
    return t->gameObject();
}

// Tells the object's own switch; a switched-off parent does not count.
bool PlaceSceneTest::Shown(const std::string& path) const { return Find(path).ActiveSelf(); }

std::vector<SceneObject*> PlaceSceneTest::ModelList() const {
    std::vector<SceneObject*> out;
    // Entries already marked for destruction can still hang under the parent, so they are left
    // out.
    for (const auto& c : Find("Canvas/GeneralFloder/ItemView/Viewport/Content").Children())
        if (!c->IsDestroying()) out.push_back(c.get());
    return out;
}

}  // namespace placescenetest
