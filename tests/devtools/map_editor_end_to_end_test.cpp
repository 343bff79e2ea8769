// The map editor end to end on the shipped content: in the editor scene two regions are drawn
// and saved, two models are taken into the model list, placed on the regions' cells and
// settled, and the grid file and the layout are written; that layout is then map 1's, a player
// logs in over the scripted game server and the map is built from it; with the debug switch on,
// the console's line goes out as "0000" and the server's cash push shows on the counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "devtools/ControlllManager.h"
#include "devtools/DrawMeshMain.h"
#include "devtools/SelectionObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "hud/ServiceUpManage.h"
#include "startup/platform/AdManager.h"
#include "support/TempDir.h"
#include "tests/devtools/Map1ConsoleFixture.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/MapData.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace {

using engine::InputInjector;
using engine::SceneObject;
using engine::Vector2;

class MapEditorEndToEnd : public consoletest::Map1ConsoleScreen {
protected:
    ~MapEditorEndToEnd() override { FileSystemManager::ProjectRoot.clear(); }

    Vector2 ScreenOf(const SceneObject& o) const {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(o.transform().Position());
        return {s.x, s.y};
    }
    // The grid editor's region cell or the ground cell at grid point (x, z).
    static SceneObject* CellAt(const char* container, int x, int z) {
        SceneObject* parent = SceneObject::Find(std::string("AllItem/") + container);
        if (!parent) return nullptr;
        for (const auto& c : parent->Children()) {
            const engine::Vector3 p = c->transform().LocalPosition();
            if (static_cast<int>(p.x) == x && static_cast<int>(p.z) == z) return c.get();
        }
        return nullptr;
    }
    void Click(Vector2 at) {
        InputInjector::PointerMove(at);
        InputInjector::PointerDown(at);
        world.Step();
        InputInjector::PointerUp(at);
        world.Step();
    }
    // Picks the cells, chooses the region in the drop-down and saves it from the grid panel.
    void DrawRegion(const std::string& name, const std::vector<std::pair<int, int>>& cells) {
        auto* dropdown = At<engine::Dropdown>("Canvas/DrawMesh/BG/ChoseRegionText/ChoseRegionDropdown");
        ASSERT_NE(dropdown, nullptr);
        const auto& options = ControlllManager::Instance()->regionOptions;
        const auto it = std::find(options.begin(), options.end(), name);
        ASSERT_NE(it, options.end()) << name;
        dropdown->SetValue(static_cast<int>(it - options.begin()));
        At<engine::InputField>("Canvas/DrawMesh/BG/RegionRankText/RegionRankInput")->SetText("1");
        for (auto [x, z] : cells) {
            SceneObject* cell = CellAt("MeshParent", x, z);
            ASSERT_NE(cell, nullptr);
            Click(ScreenOf(*cell));
        }
        ASSERT_EQ(SelectionObject::Selection()->Picked().size(), cells.size()) << name;
        ASSERT_TRUE(TapButton(ButtonAt("Canvas/DrawMesh/BG/Btn_saveRegion")));
    }
    // Takes the item's model into the model list, drags it onto the ground cell and lets it settle.
    void PlaceItem(const std::string& itemId, int x, int z) {
        At<engine::InputField>("Canvas/Edit/InputID")->SetText(itemId);
        ASSERT_TRUE(TapButton(ButtonAt("Canvas/Edit/Btn_getmodel")));
        SceneObject* content = SceneObject::Find("Canvas/GeneralFloder/ItemView/Viewport/Content");
        ASSERT_TRUE(content && content->transform().ChildCount() > 0);
        SceneObject& entry = content->transform().GetChild(content->transform().ChildCount() - 1)->gameObject();
        const Vector2 from = Centre(*entry.GetComponent<engine::RectTransform>());
        SceneObject* ground = CellAt("GridParent", x, z);
        ASSERT_NE(ground, nullptr);
        const Vector2 to = ScreenOf(*ground);
        InputInjector::PointerMove(from);
        InputInjector::PointerDown(from);
        world.Step();
        for (int i = 1; i <= 4; ++i) {
            InputInjector::PointerMove({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
            world.Step();
        }
        InputInjector::PointerUp(to);
        world.Step();
        ModelManager* builder = ModelManager::Instance.Get();
        ASSERT_EQ(builder->_selectSceneNodes.size(), 1u) << itemId;
    }

    testsupport::TempDir project;
};

TEST_F(MapEditorEndToEnd, RegionsAndModelsDrawnInTheEditorBecomeMap1) {
    FileSystemManager::ProjectRoot = project.Str();
    auto& store = DataManager::Instance();

    // --- the editor, opened as its switch opens it: the templates load while the scene starts
    store.InitConfiguration();
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("MapEditor"));
    ASSERT_TRUE(world.StepUntil([&] { return store.NowLoadCount == store.AllLoadCount; }, 10));
    world.Step(3);
    ControlllManager* controller = ControlllManager::Instance();
    ASSERT_NE(controller, nullptr);
    ModelManager* builder = ModelManager::Instance.Get();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(std::any_of(builder->Models.begin(), builder->Models.end(), [](const auto& m) { return bool(m); }));
    // The map-name field names map 1: its regions fill the drop-down.
    EXPECT_EQ(At<engine::InputField>("Canvas/Edit/InputMapName")->text, "1");
    ASSERT_FALSE(controller->regionOptions.empty());

    ASSERT_TRUE(TapButton(ButtonAt("Canvas/Edit/Btn_editmap")));
    ASSERT_TRUE(controller->isDrawMesh);
    ASSERT_TRUE(TapButton(ButtonAt("Canvas/DrawMesh/BG/Btn_creat")));
    DrawRegion("front_desk", {{1, 1}, {2, 1}});
    DrawRegion("bar", {{5, 5}, {6, 5}});
    DrawMeshMain* grid = DrawMeshMain::Instance();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->meshSaveData.meshDataList.size(), 2u);
    grid->meshSaveData.mapId = "1";
    ASSERT_TRUE(grid->Export());

    ASSERT_TRUE(TapButton(ButtonAt("Canvas/Edit/Btn_edit")));  // leaves grid mode, shows the browser
    ASSERT_FALSE(controller->isDrawMesh);
    ASSERT_TRUE(controller->isGeneralFloder);
    PlaceItem("1010101", 1, 1);
    PlaceItem("1030101", 5, 5);
    // A click on empty ground lets the selection fall back onto the ground and settle there.
    Click({5, 5});
    world.Seconds(3);
    std::vector<SceneObject*> placed;
    for (const auto& c : SceneObject::Find("AllItem/EquipParent")->Children())
        if (auto* m = c->GetComponent<Model>(); m && m->ItemID != 0) placed.push_back(c.get());
    ASSERT_EQ(placed.size(), 2u);
    for (SceneObject* o : placed) EXPECT_TRUE(o->GetComponent<engine::Rigidbody>()->isKinematic) << o->Name();

    ASSERT_TRUE(TapButton(ButtonAt("Canvas/Edit/Btn_save")));
    const std::string layoutPath = project.Str() + "/Assets/Resources/Stage/Map1.json";
    std::string layout;
    ASSERT_TRUE(engine::Files::ReadText(layoutPath, layout));
    std::string gridBytes, gridFile;
    ASSERT_TRUE(engine::Files::ReadBytes(project.Str() + "/Assets/Resources/Stage/1.json", gridBytes));
    EXPECT_EQ(gridBytes.substr(0, 2), std::string("\xFF\xFE")) << "UTF-16 LE with its mark";
    ASSERT_TRUE(engine::Files::ReadText(project.Str() + "/Assets/Resources/Stage/1.json", gridFile));
    EXPECT_NE(gridFile.find("\"front_desk\""), std::string::npos);
    EXPECT_NE(gridFile.find("\"bar\""), std::string::npos);
    const MapInfo saved = FileSystemManager::GetInstance().GetMapData(layoutPath);
    std::set<std::string> regions;
    size_t items = 0;
    for (const auto& r : saved.SaveRegionInfo) {
        regions.insert(r.RegionName);
        if (r.RegionName != "other") items += r.MapItemData.size();
    }
    EXPECT_EQ(regions, (std::set<std::string>{"front_desk", "bar", "other"}));
    EXPECT_EQ(items, 2u);

    // Loading the layout back in the editor replaces the placed models with the layout's and
    // the grid editor's region set with the layout's regions.
    grid->meshSaveData.meshDataList.clear();
    ASSERT_TRUE(TapButton(ButtonAt("Canvas/Edit/Btn_load")));
    world.Step(2);
    size_t loaded = 0;
    for (const auto& c : SceneObject::Find("AllItem/EquipParent")->Children())
        if (auto* m = c->GetComponent<Model>(); m && !c->IsDestroying() && (m->ItemID == 1010101 || m->ItemID == 1030101))
            ++loaded;
    EXPECT_EQ(loaded, 2u);
    std::set<std::string> reloaded;
    for (const auto& mesh : grid->meshSaveData.meshDataList) reloaded.insert(mesh.saveName);
    EXPECT_EQ(reloaded, (std::set<std::string>{"front_desk", "bar"}));

    // --- the layout as map 1
    GlobalDataManater::Instance().m_mapId = "1";
    store.NowLoadCount = 0;
    const auto asset = std::make_shared<engine::TextAsset>("Map1", layout);
    world.Engine().AddHook(engine::FramePhase::FrameStart, [asset] {
        auto& blueprints = DataManager::Instance().ConfigurationBlueprints;
        if (blueprints["Map1"] != asset) blueprints["Map1"] = asset;
    });
    auto& ads = SceneObject::Create("AdManager").AddComponent<AdManager>();
    ads.DebugMod = true;
    SceneObject::KeepAcrossLoads(&ads.gameObject());
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    engine::Transform* equip = ModelManager::Instance->EquipParent();
    ASSERT_NE(equip, nullptr);
    std::set<std::string> built;
    size_t models = 0;
    for (int i = 0; i < equip->ChildCount(); ++i) {
        SceneObject& o = equip->GetChild(i)->gameObject();
        if (o.Name() == "front_desk" || o.Name() == "bar") built.insert(o.Name());
        if (auto* m = o.GetComponent<Model>(); m && (m->ItemID / 100 == 10101 || m->ItemID / 100 == 10301)) ++models;
    }
    EXPECT_EQ(built, (std::set<std::string>{"front_desk", "bar"}));
    EXPECT_EQ(models, 2u);

    // --- the console of map 1
    AddCashThroughConsole(*hud);
}

}  // namespace
