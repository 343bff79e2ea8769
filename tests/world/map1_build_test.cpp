// Map 1 end to end on the shipped content: the packed bundles, the login snapshot of the
// scripted game server, the layout store's preloads, and the scene "Level1" built from the
// layout "Map1" at the server's levels.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "world/CameraController.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/world/Map1Fixture.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/MapData.h"
#include "world/MapDetails.h"
#include "world/MapInfo.h"
#include "world/Model.h"
#include "world/ModelManager.h"
#include "world/RegionData.h"

namespace {

using Json = nlohmann::ordered_json;
using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;
using map1test::kNow;
using map1test::kServerRegions;

class Map1Build : public map1test::Map1World {
protected:
    static std::vector<Model*> PlacedModels() {
        std::vector<Model*> out;
        for (const auto& child : ModelManager::Instance->EquipParent()->gameObject().Children())
            if (Model* m = child->GetComponent<Model>()) out.push_back(m);
        return out;
    }
    static const RegionSaveInfo* LayoutRegion(const std::string& name) {
        for (const auto& r : DataManager::Instance().mapInfo.SaveRegionInfo)
            if (r.RegionName == name) return &r;
        return nullptr;
    }
    static bool Unlocked(const std::string& name) {
        const auto& list = DataManager::Instance().MapDetails->UnlockRegionInfo;
        return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r->RegionName == name; });
    }
    static engine::SceneObject* Roof(const std::string& path) {
        engine::Transform* t = ModelManager::Instance->RoofNode()->Find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(Map1Build, BuildsEveryRegionAndModelOfTheLayoutAtTheServersLevels) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    ASSERT_EQ(bus.Count(GameEvents::Msg_LoadingMapFinish), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.First(GameEvents::Msg_LoadingMapFinish)->args.at(0)), "Map1");

    // The scene's looks found what they work on: the water's material, the shadow's camera.
    for (const auto& e : world.Log().Entries())
        if (e.text.find("WaterColor") != std::string::npos || e.text.find("MobileShadow") != std::string::npos ||
            e.text.find("CameraController") != std::string::npos)
            ADD_FAILURE() << e.text;
    engine::SceneObject* water = engine::SceneObject::Find("Water");
    ASSERT_TRUE(water);
    auto* waterRenderer = water->GetComponent<engine::Renderer>();
    ASSERT_TRUE(waterRenderer && waterRenderer->sharedMaterial());
    EXPECT_EQ(waterRenderer->sharedMaterial()->name, "WaterMat");

    // The preloads came from the packed bundles; only map 1 ships a layout.
    auto& store = DataManager::Instance();
    EXPECT_EQ(store.NowLoadCount, 10);
    for (const char* key : {"itemblueprints0", "tips", "yanwu", "tandong", "Map1"})
        EXPECT_TRUE(store.ConfigurationBlueprints.contains(key)) << key;

    // Every template of the "Model" table sits in its slot (shared set and map 1's own).
    ModelManager& builder = *ModelManager::Instance;
    auto& tables = Manager::ExcelDataHelper::Instance();
    ASSERT_NE(tables.excelData(), nullptr);
    const TableData* modelTable = nullptr;
    for (const auto& t : tables.excelData()->DataArray)
        if (t.filename == "Model") modelTable = &t;
    ASSERT_NE(modelTable, nullptr);
    for (const auto& row : modelTable->rowList) {
        const int slot = ExtensionString::ToInt(tables.GetValue(&row, "index"));
        ASSERT_LT(slot, static_cast<int>(builder.Models.size()));
        engine::SceneObject* tmpl = builder.Models[static_cast<size_t>(slot)].Get();
        ASSERT_NE(tmpl, nullptr) << tables.GetValue(&row, "model");
        EXPECT_EQ(tmpl->Name(), tables.GetValue(&row, "model"));
    }

    // Regions: all of the layout parsed; one object each except "other" and the areas the
    // interface never shows (but the manager's and the storehouse); active exactly when open.
    const auto& layout = store.mapInfo.SaveRegionInfo;
    const auto& details = *store.MapDetails;
    EXPECT_EQ(details.LockRegionInfo.size() + details.UnlockRegionInfo.size(), layout.size());
    std::map<std::string, std::vector<engine::SceneObject*>> regionObjects;
    for (const auto& child : builder.EquipParent()->gameObject().Children())
        if (!child->GetComponent<Model>()) regionObjects[child->Name()].push_back(child.get());
    for (const auto& region : layout) {
        SCOPED_TRACE(region.RegionName);
        const RowData* area =
            tables.GetRow("SceneArea", std::vector<std::string>{"scene_id", "1", "area_id", region.RegionName});
        const bool hidden = region.RegionName == "other" ||
                            (area && tables.GetValue(area, "showInUI") == "0" && region.RegionName != "manager_area" &&
                             region.RegionName != "storehouse");
        ASSERT_EQ(regionObjects[region.RegionName].size(), hidden ? 0u : 1u);
        if (!hidden) {
            EXPECT_EQ(regionObjects[region.RegionName][0]->ActiveSelf(), Unlocked(region.RegionName));
        }
    }
    std::vector<std::string> locked;
    for (const auto& r : details.LockRegionInfo) locked.push_back(r->RegionName);
    EXPECT_EQ(locked, (std::vector<std::string>{"triple_room_3", "triple_room_4", "slot_machine", "chip_room"}));

    // The facilities stand at the levels the server holds.
    for (const auto& region : GlobalDataManater::Instance().GetCurMapData()->RegionDatas) {
        if (!Unlocked(region->RegionName)) continue;
        const auto& list = *details.MapItemDetails.get(region->RegionName);
        for (const ItemData& item : region->ItemDatas) {
            const int slot = ExtensionString::ToInt(item.Id) - 100 * ExtensionString::ToInt(region->RegionId);
            ASSERT_LT(slot, static_cast<int>(list.size())) << item.Id;
            EXPECT_EQ(list[static_cast<size_t>(slot)]->ModelLevel, item.Level) << item.Id;
        }
    }

    // Models: one per built facility, found by region, item and position, shown when its
    // region is open; and the pieces of each built host.
    const std::vector<Model*> models = PlacedModels();
    size_t facilities = 0, pieces = 0;
    for (const auto& [region, list] : details.MapItemDetails) {
        SCOPED_TRACE(region);
        for (const auto& f : list) {
            if (f->ModelLevel == 0) continue;
            ++facilities;
            std::vector<Model*> found;
            for (Model* m : models)
                if (m->RelationID.empty() && m->RegionName == region && m->ItemID == f->ItemID &&
                    m->StartPosition == f->StartPosition.front())
                    found.push_back(m);
            ASSERT_EQ(found.size(), 1u) << "item " << f->ItemID;
            EXPECT_EQ(found[0]->gameObject().ActiveSelf(), Unlocked(region)) << "item " << f->ItemID;
            if (f->FunctionType != 4) continue;
            const std::string key = DataManager::RelationKey(f->StartPosition.front());
            size_t inLayout = 0, built = 0;
            for (const auto& entry : LayoutRegion(region)->MapItemData) inLayout += entry.RelationID == key;
            for (Model* m : models) built += m->RelationID == key && m->RegionName == region;
            EXPECT_GT(inLayout, 0u) << "host " << f->ItemID;
            EXPECT_EQ(built, inLayout) << "host " << f->ItemID;
            pieces += built;
        }
    }
    EXPECT_EQ(models.size(), facilities + pieces);
    EXPECT_EQ(facilities, 79u);  // of 89 facilities in the layout (map 1 as shipped)
    EXPECT_EQ(pieces, 13u);

    // Way points: the file's and those the models add, of every type the characters and
    // vehicles use.
    std::set<int> types;
    std::map<std::pair<std::string, int>, int> perRegion;
    for (const auto& [region, list] : details.MovePointDetails)
        for (const auto& p : list) types.insert(p->ModelType), ++perRegion[{region, p->ModelType}];
    const std::set<int> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                    1003, 1006};  // where vehicles appear and where they drive off
    EXPECT_EQ(types, expected);
    EXPECT_EQ((perRegion[{"parking_area", 18}]), 5);  // one car point per parking slot
    EXPECT_EQ((perRegion[{"bar", 13}]), 3);           // a seat per stool
    EXPECT_EQ((perRegion[{"restaurant", 12}]), 10);   // four chairs per table and a file point each

    // Region looks: open rooms have lost their roof; the bar shows its open piece; the room
    // being built shows its building site; cable cars queue at the station.
    EXPECT_FALSE(Roof("QW_K_wudingqiang001")->ActiveSelf());           // room_1
    EXPECT_TRUE(Roof("QW_K_wudingqiang007")->ActiveSelf());            // triple_room_3
    EXPECT_TRUE(Roof("QW_JB_kaifang")->ActiveSelf());
    EXPECT_TRUE(Roof("BuildTips/triple_room_4|Building")->ActiveSelf());
    EXPECT_FALSE(Roof("BuildTips/room_1|Building")->ActiveSelf());
    ASSERT_EQ(builder.CableCarList.size(), 2u);
    EXPECT_EQ(builder.CableCarList[0]->GetComponent<Model>()->cableCarType, CableCarType::Ready);
    EXPECT_EQ(builder.CableCarList[1]->GetComponent<Model>()->cableCarType, CableCarType::Wait);
}

TEST_F(Map1Build, TheFirstViewFramesTheHotelWithinTheCamerasBounds) {
    engine::Screen::SetSize(1080, 1920);
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    CameraController* c = CameraController::Instance.Get();
    ASSERT_NE(c, nullptr);
    engine::Camera* cam = c->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_GE(cam->orthographicSize, c->m_ScaleMin);
    EXPECT_LE(cam->orthographicSize, c->m_ScaleMax);
    // The frame of positions holds the first view at every zoom the player can reach.
    const engine::Vector3 at = c->transform().Position();
    for (float size : {c->m_ScaleMin, cam->orthographicSize, c->m_ScaleMax}) {
        SCOPED_TRACE(size);
        c->UpdateFrame(size);
        EXPECT_LT(c->m_Left, c->m_Right);
        EXPECT_LT(c->m_Back, c->m_Front);
    }
    c->UpdateFrame(cam->orthographicSize);
    EXPECT_GE(at.x, c->m_Left);
    EXPECT_LE(at.x, c->m_Right);
    EXPECT_GE(at.z, c->m_Back);
    EXPECT_LE(at.z, c->m_Front);
    // The hotel's first rooms show on the screen.
    ModelManager& builder = *ModelManager::Instance;
    for (const char* region : {"front_desk", "bar", "restaurant", "rest_area", "room_1", "storehouse"}) {
        SCOPED_TRACE(region);
        const engine::Vector3 centre = builder.GetRegionCentreByName(region);
        ASSERT_NE(centre, engine::Vector3{});
        const engine::Vector3 p = cam->WorldToScreenPoint(centre);
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, 1080);
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, 1920);
    }
}

TEST_F(Map1Build, TheGroundCarriesTheAreasOfTheCharactersMasks) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    auto* ground = engine::SceneObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_GT(ground->GetComponent<engine::NavSurface>()->PolygonCount(), 0);

    constexpr int kCleaner = 49, kGuest = 81, kTruck = 136;
    struct Case {
        const char* where;
        engine::Vector3 at;
        int mask;
        bool reached;
    };
    // Places given from the map's south-west corner, which lies at world (90, 0, -266).
    const engine::Vector3 corner{90, 0, -266};
    const Case cases[] = {
        {"road", {2, 0, 40}, kTruck, true},           {"road", {2, 0, 40}, kGuest, false},
        {"delivery road", {30, 0, 6}, kTruck, true},  {"pavement", {8, 0, 2}, kGuest, true},
        {"pavement", {8, 0, 2}, kCleaner, true},      {"lobby", {18, 0, 20}, kGuest, true},
        {"lobby", {18, 0, 20}, kCleaner, true},       {"lobby", {18, 0, 20}, kTruck, false},
        {"service corridor", {52, 0, 20}, kCleaner, true}, {"service corridor", {52, 0, 20}, kGuest, false},
        {"attractions", {29, 0, 20}, kGuest, true},  {"attractions", {29, 0, 20}, kCleaner, false},
        {"guest floor", {16, 4.1f, 12}, kCleaner, true}, {"top floor", {16, 7.8f, 12}, kGuest, true},
        {"parking", {7, 0, 45}, kTruck, true},        {"parking", {7, 0, 45}, kGuest, false},
        {"slot hall", {19, 0, 37}, kGuest, true},     {"slot hall", {19, 0, 37}, kCleaner, false},
        {"chip room", {29, 0, 38}, kGuest, true},     {"chip room", {29, 0, 38}, kTruck, false},
        {"pavement west of the slot hall", {13, 0, 38}, kCleaner, true},
        {"pavement south of the chip room", {29, 0, 31}, kCleaner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " mask " + std::to_string(c.mask));
        EXPECT_EQ(engine::NavMesh::SamplePosition(corner + c.at, 0.5f, c.mask).has_value(), c.reached);
    }
}

// The shipped rows agree with each other and with the layout: every item names a model row and
// a level row of its own list; every facility slot of a region has its facility row; every
// level row names a model and has its item, cost and figures rows.
TEST_F(Map1Build, TheShippedTablesAgreeWithTheLayout) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    ASSERT_NE(tables.excelData(), nullptr);
    const auto rows = [&](const std::string& name) {
        for (const auto& t : tables.excelData()->DataArray)
            if (t.filename == name) return &t.rowList;
        return static_cast<const std::vector<RowData>*>(nullptr);
    };
    for (const char* table : {"Model", "SceneArea", "SceneAreaNumber", "SceneAreaFacility", "SceneAreaItem",
                              "SceneAreaItemLvModel", "SceneAreaItemLvCost", "SceneAreaItemLvNum"})
        ASSERT_NE(rows(table), nullptr) << table;

    for (const auto& level : *rows("SceneAreaItemLvModel")) {
        SCOPED_TRACE("level row " + level.id);
        EXPECT_EQ(tables.GetValue(&level, "item_id"), level.id);
        EXPECT_NE(tables.GetRow("Model", tables.GetValue(&level, "model_id")), nullptr);
        const RowData* item = tables.GetRow("SceneAreaItem", level.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(tables.GetValue(item, "list_id"), tables.GetValue(&level, "list_id"));
        EXPECT_NE(tables.GetRow("SceneAreaItemLvCost", level.id), nullptr);
        EXPECT_FALSE(tables.GetRowList("SceneAreaItemLvNum", {"group", tables.GetValue(item, "level_value"), "lv",
                                                              tables.GetValue(&level, "lv")})
                         .empty());
    }

    DataManager::Instance().ConfigurationBlueprints["Map1"] =
        std::make_shared<engine::TextAsset>("Map1", testsupport::ShippedContent("Json/Map1.json"));
    const MapInfo layout = FileSystemManager::GetInstance().GetMapData("Map1");
    ASSERT_FALSE(layout.SaveRegionInfo.empty());
    for (const auto& region : layout.SaveRegionInfo) {
        SCOPED_TRACE(region.RegionName);
        const RowData* area = tables.GetRow("SceneArea", std::vector<std::string>{"scene_id", "1", "area_id", region.RegionName});
        if (region.RegionName != "other") {
            ASSERT_NE(area, nullptr);
        }
        size_t slots = 0;
        for (const auto& item : region.MapItemData) {
            SCOPED_TRACE("item at " + item.StartPosition);
            EXPECT_EQ(item.RegionName, region.RegionName);
            EXPECT_NE(tables.GetRow("Model", std::to_string(item.ModelType)), nullptr);
            const RowData* level = tables.GetRow(
                "SceneAreaItemLvModel",
                std::vector<std::string>{"list_id", std::to_string(item.ModelKeyID), "lv", std::to_string(std::max(item.ModelLevel, 1))});
            ASSERT_NE(level, nullptr);
            if (item.ModelLevel > 0) {
                EXPECT_EQ(std::to_string(item.ItemID), level->id);
            }
            slots += item.RelationID.empty();
        }
        for (const auto& point : region.MovePointData) EXPECT_GT(point.ModelType, 900000) << point.StartPosition;
        if (!area || region.MapItemData.empty()) continue;
        for (size_t i = 0; i < slots; ++i)
            EXPECT_NE(tables.GetRow("SceneAreaFacility", std::to_string(ExtensionString::ToInt(area->id) * 100 + static_cast<int>(i))),
                      nullptr)
                << "slot " << i;
    }
}

}  // namespace

namespace {

// A game day on "Level1" after the login over the scripted server: the scene driver's clock
// runs 24 game hours (720 s of frames), the areas send their income and shift requests at
// their minutes, and a push of cash makes an area the player lacks buildable.
TEST_F(Map1Build, AGameDayOnTheBuiltMap) {
    server.Reply("9998", {{"a003", "39320"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish, GameEvents::Msg_DayNightChange,
                                 GameEvents::Msg_updateMapValue};
    ASSERT_TRUE(LoadMap1(bus));
    // The map's day, not the HUD's: its screen is laid out anew every frame, which would be
    // most of the cost of these 23,000 frames.
    if (engine::SceneObject* hud = engine::SceneObject::Find("Canvas")) hud->SetActive(false);
    const int start = Player().TotalMinutes();
    ASSERT_TRUE(Roof("BuildTips/triple_room_3|CanNotBuild") && Roof("BuildTips/triple_room_3|CanBuild"));
    EXPECT_FALSE(Roof("BuildTips/triple_room_3|CanBuild")->ActiveSelf());  // 1000 cash, the room costs 7500

    std::vector<std::pair<int, int>> dayNight;
    size_t seen = 0;
    for (int tick = 0; tick < 1440; ++tick) {
        world.Seconds(0.5);
        for (; seen < bus.entries.size(); ++seen)
            if (bus.entries[seen].name == GameEvents::Msg_DayNightChange)
                dayNight.emplace_back(Player().TotalMinutes(), std::any_cast<int>(bus.entries[seen].args.at(0)));
        if (socket->m_requestHeart) {
            // A heartbeat that went out waits, on the wall clock and without stepping, for its answer.
            ASSERT_TRUE(testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 10)) << "tick " << tick;
        }
    }
    EXPECT_EQ(Player().TotalMinutes(), start);
    std::sort(dayNight.begin(), dayNight.end());
    EXPECT_EQ(dayNight, (std::vector<std::pair<int, int>>{{360, 0}, {1080, 1}}));

    // Income and shift requests of the areas that have them, once each at each of their minutes.
    world.StepUntil([&] { return !socket->m_requestHeart; }, 10);
    std::map<std::string, int> requests;
    const auto received = [&] {
        std::map<std::string, int> out;
        for (const auto& r : server.Received())
            if (r.size() > 1 && (r[0] == "7024" || r[0] == "7028")) ++out[r[0] + " " + r[1]];
        return out;
    };
    const std::map<std::string, int> expected = {{"7024 101", 2}, {"7024 103", 2}, {"7024 104", 2},
                                                 {"7028 101", 2}, {"7028 103", 2}, {"7028 104", 2}};
    testsupport::PollUntil([&] { return received() == expected; }, 10);
    EXPECT_EQ(received(), expected);

    // With power to spare, the server pushes cash enough for the room: its roof shows it can
    // be built.
    Player().GetCurMapData()->MaxOxygenNum = 1000;
    server.Push({"a020", "0", "1", "9000", "0"});
    ASSERT_TRUE(world.StepUntil([&] { return bus.Count(GameEvents::Msg_updateMapValue) > 0; }, 10));
    world.Step(2);
    EXPECT_DOUBLE_EQ(Player().GetCurMapData()->CashNum, 9000);
    EXPECT_TRUE(Roof("BuildTips/triple_room_3|CanBuild")->ActiveSelf());
    EXPECT_FALSE(Roof("BuildTips/triple_room_3|CanNotBuild")->ActiveSelf());
    EXPECT_TRUE(socket->Connected());
}

}  // namespace
