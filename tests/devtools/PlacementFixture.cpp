/*
 * Sets up a small placement scene and drives it with injected pointer and key input, so that tests
 * work the editor as a user does. The constructor makes the camera, ground, containers and list
 * entry, runs a frame and then hands two templates to the builder. Tests turn cells or the entry
 * into screen points, pass these to Press(), MoveTo() and Release(), which run one frame apiece,
 * and read the outcome with Placed(), Selected() and Local().
 */
#include "tests/devtools/PlacementFixture.h"

#include "devtools/CheckGravity.h"
#include "engine/core/Engine.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "core/GlobalDataManater.h"
#include "world/DataManager.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace placementtest {

using engine::InputInjector;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// A layer that is already defined keeps its number; the fallback is used only for an unknown name.
int LayerNamed(const char* name, int fallback) {
    int layer = engine::Layers::NameToLayer(name);
    if (layer < 0) {
        engine::Layers::Define(fallback, name);
        layer = fallback;
    }
    return layer;
}

}  // namespace

PlacementTest::PlacementTest() {
    // The screen size is fixed because the points that ScreenOf() and EntryPoint() give depend on
    // it.
    engine::Screen::SetSize(800, 600);
    // The editor has no current map: its units are the layout's, unshifted.
    GlobalDataManater::Instance().m_mapId.clear();
    // The ids return as ModelType in Template(), and the indexes 1 and 2 are the places the two
    // templates take in builder->Models below.
    tables.Row("Model", "100", {{"id", "100"}, {"index", "1"}, {"model", "chair"}, {"type", "1"}})
        .Row("Model", "101", {{"id", "101"}, {"index", "2"}, {"model", "table"}, {"type", "1"}});
    tables.Install();
    // The layer has to exist before Template() runs, which looks it up by name and has no
    // fallback.
    const int modelLayer = LayerNamed("Model", 8);
    const int meshLayer = LayerNamed("Mesh", 12);

    {
    engine::Engine::DeferAwake defer;
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({2, 50, 2});
    cam.transform().SetEulerAngles({90, 0, 0});
    camera = &cam.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;

    all = &SceneObject::Create("AllItem");
    for (const char* name : {"MeshParent", "GridParent", "EquipParent", "SelectParent", "MoveParent"})
        SceneObject::Create(name, &all->transform());
    equip = &all->transform().Find("EquipParent")->gameObject();
    select = &all->transform().Find("SelectParent")->gameObject();
    grid = &all->transform().Find("GridParent")->gameObject();
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) {
            auto& cell = SceneObject::Create("cell_" + std::to_string(x) + "_" + std::to_string(z), &grid->transform());
            cell.SetTag("Map");
            cell.SetLayer(meshLayer);
            cell.transform().SetLocalPosition({float(x), 0, float(z)});
            // Cells lie one unit apart and are one unit wide, so their colliders meet without
            // gaps: the cell at x = 2 covers 1.5 to 2.5.
            cell.AddComponent<engine::BoxCollider>().size = {1, 0.2f, 1};
        }

    templates = &SceneObject::Create("Templates");
    // Templates below this object stay inactive in the scene while their own switch remains on, so
    // a copy put under an active parent is active at once.
    templates->SetActive(false);
    (void)modelLayer;

    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& view = SceneObject::Create("ItemView", &canvas.transform());
    auto& item = SceneObject::Create("Item(Clone)", &view.transform());
    auto& rect = item.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {100, 100};
    // Measured from the centre of the 800 x 600 screen this is (100, 500), well to the left of the
    // grid, so a press on the entry does not also lie over a cell.
    rect.anchoredPosition = {-300, 200};
    item.AddComponent<engine::Image>();
    // The label is the entry's first child, which makes the copy added by ListEntry() the second.
    auto& label = SceneObject::Create("Label", &item.transform());
    label.AddComponent<engine::Text>();
    entry = &item;

    auto& manager = SceneObject::Create("ModelManager");
    builder = &manager.AddComponent<ModelManager>();
    builder->IsOpenOperate = true;
    }
    world.Step();
    // The list is filled after the first frame, so it is set once the builder has woken. Slot 0
    // stays empty because the table's indexes begin at 1.
    builder->Models.assign(3, {});
    builder->Models[1] = engine::Ref<SceneObject>(&Template("chair", 1));
    builder->Models[2] = engine::Ref<SceneObject>(&Template("table", 2));
}

// Injected input is shared state; a button left down by a failed test would carry over into the
// next one.
PlacementTest::~PlacementTest() { InputInjector::Reset(); }

// The lookup is not checked, so x and z must stay within the 5 x 5 cells made by the constructor.
SceneObject& PlacementTest::Cell(int x, int z) const {
    return grid->transform().Find("cell_" + std::to_string(x) + "_" + std::to_string(z))->gameObject();
}

// The collider is one unit high before scaling, so the height given is the model's height in the
// world. Its 0.5 footprint keeps it inside one cell. A name other than "chair" gets the table's
// id, 101.
SceneObject& PlacementTest::Template(const std::string& name, float height) {
    auto& t = SceneObject::Create(name, &templates->transform());
    t.SetTag("Model");
    t.SetLayer(engine::Layers::NameToLayer("Model"));
    t.transform().SetLocalScale({1, height, 1});
    t.AddComponent<engine::BoxCollider>().size = {0.5f, 1, 0.5f};
    Model& model = t.AddComponent<Model>();
    model.ModelType = name == "chair" ? 100 : 101;
    model.StartScale = {1, height, 1};
    t.AddComponent<CheckGravity>();
    return t;
}

void PlacementTest::ListEntry(SceneObject& blueprint) {
    SceneObject& copy = SceneObject::Instantiate(blueprint, &entry->transform());
    copy.SetLayer(5);
    // Far from the grid, so that the copy taken from it starts away from the cells.
    copy.transform().SetLocalPosition({-50, 0, -50});
}

// Uses the template of that name if there is one, or else makes one of height 1.
SceneObject& PlacementTest::Placed(const std::string& name, int x, int z) {
    SceneObject* blueprint = templates->transform().Find(name) ? &templates->transform().Find(name)->gameObject()
                                                               : &Template(name, 1);
    SceneObject& o = SceneObject::Instantiate(*blueprint, &equip->transform());
    o.GetComponent<Model>()->ModelStateType = ModelStateType::Equip;
    // The collider is centred on the object, so half the height puts its base at ground level: the
    // table of height 2 stands at y = 1.
    o.transform().SetLocalPosition({float(x), o.transform().LocalScale().y * 0.5f, float(z)});
    world.Step();
    return o;
}

Vector2 PlacementTest::ScreenOf(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 PlacementTest::ScreenOfCell(int x, int z) const { return ScreenOf({float(x), 0, float(z)}); }

Vector2 PlacementTest::EntryPoint() const {
    const engine::Rect r = engine::RectTransform::ScreenRectOf(*entry);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The pointer is moved before the button goes down, so the frame sees the press at the new place.
void PlacementTest::Press(Vector2 at, int button) {
    InputInjector::PointerMove(at);
    InputInjector::PointerDown(at, button);
    world.Step();
}

void PlacementTest::MoveTo(Vector2 at) {
    InputInjector::PointerMove(at);
    world.Step();
}

void PlacementTest::Release(Vector2 at, int button) {
    InputInjector::PointerMove(at);
    InputInjector::PointerUp(at, button);
    world.Step();
}

// The wait falls between the press and the first move. With an empty path the release comes where
// the press was.
void PlacementTest::Drag(Vector2 from, const std::vector<Vector2>& path, float hold) {
    Press(from);
    world.Seconds(hold);
    for (Vector2 p : path) MoveTo(p);
    Release(path.empty() ? from : path.back());
}

// Press and release take one frame each with no wait between them, which sets a click apart from
// Drag().
void PlacementTest::Click(Vector2 at) {
    Press(at);
    Release(at);
}

// Down and up fall in separate frames, so the editor can see the key held before it is released.
void PlacementTest::Key(const char* name) {
    InputInjector::KeyDown(name);
    world.Step();
    InputInjector::KeyUp(name);
    world.Step();
}

// Selecting moves models between the two containers, so both are searched, placed ones first.
// Children without a Model are passed over.
std::vector<SceneObject*> PlacementTest::Placed() const {
    std::vector<SceneObject*> out;
    for (SceneObject* parent : {equip, select})
        for (const auto& c : parent->Children())
            if (!c->IsDestroying() && c->GetComponent<Model>()) out.push_back(c.get());
    return out;
}

std::vector<SceneObject*> PlacementTest::Selected() const {
    std::vector<SceneObject*> out;
    for (const auto& c : select->Children())
        if (!c->IsDestroying()) out.push_back(c.get());
    return out;
}

// Measures against "EquipParent" even when the model hangs under "SelectParent", so positions
// before and after a selection can be compared.
Vector3 PlacementTest::Local(SceneObject& o) const { return equip->transform().InverseTransformPoint(o.transform().Position()); }

}  // namespace placementtest
