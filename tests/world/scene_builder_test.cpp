// The scene builder: template slots, region objects, placed models with their points, the
// finish of the load, region visuals, the cable cars and facility level swaps.
#include <gtest/gtest.h>

#include "characters/PointRecord.h"
#include "core/GameEvents.h"
#include "core/SceneHelper.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "tests/world/SceneBuilderFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using buildertest::Json;
using buildertest::SceneBuilderTest;
using layouttest::Item;

// Takes a layout region from the shared helper and adds the floor cells it is built on. A region
// with look set is locked: its object is built but stays inactive.
Json RegionAt(const std::string& name, bool look, Json cells, Json items, Json points = Json::array()) {
    Json r = layouttest::Region(name, look, std::move(items), std::move(points));
    r["AreaMeshData"] = std::move(cells);
    return r;
}
Json Cells(std::initializer_list<std::pair<int, int>> xz) {
    Json out = Json::array();
    for (auto [x, z] : xz) out.push_back(layouttest::Cell(x, z, "r"));
    return out;
}

TEST_F(SceneBuilderTest, SlotCountGrowsInStepsOfFiftyWhileTheIndexExists) {
    const struct {
        std::vector<const char*> indices;
        size_t slots;
    } cases[] = {{{"200", "250", "300"}, 350}, {{"250", "300"}, 200}, {{"200", "300"}, 250}, {{}, 200}};
    for (const auto& c : cases) {
        // The count starts at 200 and grows by 50 as long as the table has a row whose index
        // equals the current count. With 200, 250 and 300 it ends at 350. With 250 and 300 it
        // stops at once, because 200 is missing.
        worldtest::Tables t;
        int id = 1;
        // Row ids simply count up from 1, so the lookup has to go by the index cell and not by the
        // row id.
        for (const char* index : c.indices) t.Row("Model", std::to_string(id++), {{"index", index}});
        t.Install();
        auto& b = engine::SceneObject::Create("B").AddComponent<ModelManager>();
        b.SortItems();
        EXPECT_EQ(b.Models.size(), c.slots) << c.indices.size();
    }
}

TEST_F(SceneBuilderTest, BuildsRegionsAndModelsThenReportsTheMapOnceLoaded) {
    // The cells are given out of order, at x 3, 5 and 4, so the trigger box must come from their
    // extremes and not from the first and last entry.
    Json room = RegionAt("room_1", false, Cells({{3, 7}, {5, 7}, {4, 7}}),
                         Json::array({Item(100, 1000, 99, 1, "4,0,7"),
                                      Item(101, 1010, 10, 1, "12.7,0.2,-3.4"),
                                      Item(102, 1020, 20, 1, "13,0,-3", "120-3"), Item(102, 1020, 20, 1, "11,0,-3", "120-3")}));
    Json parking = RegionAt("parking_area", false, Cells({{0, 0}}), Json::array({Item(104, 1020105, 30, 1, "7,0,30")}));
    Json locked = RegionAt("bar", true, Cells({{0, 0}, {2, 3}}), Json::array({Item(100, 1001, 98, 1, "1,0,1")}));
    // This region and the manager's area below differ in nothing but their name, so the name alone
    // decides which of them gets an object.
    Json hidden = RegionAt("hidden", false, Cells({{0, 0}}), Json::array());
    Json manager = RegionAt("manager_area", false, Cells({{0, 0}}), Json::array());
    Json other = RegionAt("other", false, Json::array(), Json::array({Item(999, 5, 0, 1, "0,0,0")}));
    Layout(Json::array({room, parking, locked, hidden, manager, other}));
    // The recorder is set up before the builder exists, so a report sent too early would be caught
    // as well.
    testsupport::BusRecorder bus({GameEvents::Msg_LoadingMapFinish});

    ModelManager& builder = Builder();
    world.Step();  // the first frame builds
    const engine::Vector3 shift = ModelManager::GetMapShiftPos();

    // Regions: "other" and a hidden area get no object, the manager's area does.
    ASSERT_TRUE(Child("room_1"));
    EXPECT_FALSE(Child("other"));
    EXPECT_FALSE(Child("hidden"));
    EXPECT_TRUE(Child("manager_area"));
    auto* box = Child("room_1")->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    // Each cell is one unit wide: from x 3 to 5 the box is 5 - 3 + 1 = 3 long, and a single row in
    // z makes it 1 deep.
    EXPECT_EQ(box->size, (engine::Vector3{3, 1, 1}));
    EXPECT_EQ(Child("room_1")->transform().LocalPosition(), (engine::Vector3{4, 4.6f, 7} - shift));
    EXPECT_EQ(Child("room_1")->Layer(), engine::Layers::NameToLayer("Region"));
    // A locked region already has its object, only switched off, so unlocking can show it without
    // building it.
    EXPECT_FALSE(Child("bar")->ActiveSelf());

    // The lavatory has its point and no mesh collider; the table brought its two chairs, each
    // with a bar-chair seat; the item without a template slot was logged and skipped.
    engine::SceneObject* lavatory = Child("QW1_K_matong01(Clone)");
    ASSERT_TRUE(lavatory);
    EXPECT_EQ(lavatory->Tag(), "Model");
    EXPECT_FALSE(lavatory->GetComponent<engine::MeshCollider>());
    EXPECT_TRUE(Child("QW1_G_zhuozi01(Clone)")->GetComponent<engine::MeshCollider>());
    const auto& points = *DataManager::Instance().MapDetails->MovePointDetails.get("room_1");
    std::vector<int> types;
    for (const auto& p : points) types.push_back(p->ModelType);
    // The lavatory contributes the 5 and each of the two chairs a 13, in the order in which the
    // models were placed.
    EXPECT_EQ(types, (std::vector<int>{5, 13, 13}));
    size_t chairs = 0;
    for (auto* c : Children()) chairs += c->Name() == "QW1_G_gaojiaodeng01(Clone)";
    EXPECT_EQ(chairs, 2u);
    EXPECT_TRUE(world.Log().Contains("Creat Model Error >>>> "));

    // Parking slot 1020105 brought the car points of the slots 1020102 to 1020105: the table's
    // places less the map shift, as every layout point; its smoke stands at its own point.
    const auto& cars = *DataManager::Instance().MapDetails->MovePointDetails.get("parking_area");
    ASSERT_EQ(cars.size(), 4u);
    EXPECT_NEAR(cars[0]->StartPosition[0].z, 26.64f - shift.z, 1e-3);
    EXPECT_NEAR(cars[0]->StartPosition[0].x, 7.65f - shift.x, 1e-3);
    EXPECT_NEAR(cars[0]->StartPosition[0].y, 0.38f, 1e-3);
    EXPECT_NEAR(cars[3]->StartPosition[0].z, 33.55f - shift.z, 1e-3);
    engine::SceneObject* slot = Child("QW1_TCW01(Clone)");
    EXPECT_EQ(slot->Layer(), engine::Layers::NameToLayer("Outdoor"));
    EXPECT_FALSE(slot->GetComponent<Model>()->YanwuEff);
    engine::SceneObject* smoke = Child("EFF_wupinyanwu");
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->ActiveSelf());
    EXPECT_NEAR(smoke->transform().LocalPosition().x, 7.65f - shift.x, 1e-3);
    EXPECT_NEAR(smoke->transform().LocalPosition().z, 33.55f - shift.z, 1e-3);
    ItemInfo again;
    again.RegionName = "parking_area";
    // Asking again for a parking slot that already has its points must add none. The list is held
    // by reference, so the check below sees the live one.
    builder.CreatParkingPoint(again, 1020105, false, nullptr);
    EXPECT_EQ(cars.size(), 4u);

    // Models keep their layout position until their first frame, which moves them by the shift.
    EXPECT_EQ(lavatory->GetComponent<Model>()->StartPosition, (engine::Vector3{4, 0, 7}));
    // This has to be read before the next step, while the model still carries the position from
    // the layout.
    world.Step();
    EXPECT_EQ(lavatory->transform().LocalPosition(), (engine::Vector3{4, 0, 7} - shift));

    // The map is reported after 0.1 s and two more frames, once.
    EXPECT_EQ(bus.Count(GameEvents::Msg_LoadingMapFinish), 0u);
    world.Seconds(0.1);
    world.Step(2);
    ASSERT_EQ(bus.Count(GameEvents::Msg_LoadingMapFinish), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.First(GameEvents::Msg_LoadingMapFinish)->args.at(0)), "Map1");
    // Ten more frames show that the report is not repeated.
    world.Step(10);
    EXPECT_EQ(bus.Count(GameEvents::Msg_LoadingMapFinish), 1u);
}

// A layout that does not parse stops the build: the error is logged and the map is never
// reported loaded, so the rest of the scene does not start on a map without regions.
TEST_F(SceneBuilderTest, ALayoutThatDoesNotParseStopsTheBuildAndTheMapIsNeverReportedLoaded) {
    const struct {
        const char* layout;
        const char* logged;
    } cases[] = {
        {"{\"SaveRegionInfo\": [", "load map 1 error: layout Map1: the layout is not valid JSON"},
        {"[]", "load map 1 error: layout Map1: the layout is not a JSON object"},
        {nullptr, "load map 1 error: layout Map1: no such layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        auto& blueprints = DataManager::Instance().ConfigurationBlueprints;
        // A null layout stands for a map that has no entry at all, so the entry is removed instead
        // of being filled with empty text.
        if (c.layout)
            blueprints["Map1"] = std::make_shared<engine::TextAsset>("Map1", c.layout);
        else
            blueprints.erase("Map1");
        testsupport::BusRecorder bus({GameEvents::Msg_LoadingMapFinish});
        engine::LogCapture log;
        ModelManager& builder = Builder();
        world.Step();
        // Waits far longer than the 0.1 s and two frames after which a good layout reports its
        // map, so the missing message is not just a late one.
        world.Seconds(1);
        world.Step(4);
        EXPECT_EQ(log.Count(c.logged), 1u);
        EXPECT_EQ(bus.Count(GameEvents::Msg_LoadingMapFinish), 0u);
        EXPECT_TRUE(Children().empty());
        // The builder goes at once, not at the end of a frame, so that it is no longer there when
        // the next case creates its own.
        engine::SceneObject::DestroyImmediate(&builder.gameObject());
    }
}

TEST_F(SceneBuilderTest, OnAMapWithoutShiftRegionsStayWhereTheCellsAre) {
    // The map id is set before the builder is made, and the layout is stored under the matching
    // name "Map7".
    GlobalDataManater::Instance().m_mapId = "7";
    Layout(Json::array({RegionAt("pool", false, Cells({{10, 2}, {14, 2}}), Json::array())}), "Map7");
    Builder();
    world.Step();
    ASSERT_TRUE(Child("pool"));
    // The centre lies halfway between the outermost cells, (10 + 14) / 2 = 12, even though no cell
    // stands there. No shift is subtracted on this map.
    EXPECT_EQ(Child("pool")->transform().LocalPosition(), (engine::Vector3{12, 0.5f, 2}));
}

TEST_F(SceneBuilderTest, ServerLevelsAndOwnedRegionsAreAppliedAtTheEndOfTheLoad) {
    // Both facilities are at level 1 in the layout, so the level 2 checked at the end can only
    // come from the server data added below.
    Json room = RegionAt("room_1", false, Cells({{0, 0}}), Json::array({Item(105, 1050, 50, 1, "2,0,2")}));
    Json ski = RegionAt("ski_resort", true, Cells({{0, 0}}), Json::array({Item(105, 1050, 50, 1, "6,0,6")}));
    Layout(Json::array({room, ski}));
    auto map = GlobalDataManater::Instance().GetCurMapData();
    // A remaining build time of 0 makes both regions finished and owned. That is what unlocks
    // "ski_resort", which the layout marks as locked.
    for (auto [name, id, buildTime] : {std::tuple{"room_1", "3", 0.0}, {"ski_resort", "4", 0.0}}) {
        auto r = std::make_shared<RegionData>();
        r->RegionName = name, r->RegionId = id, r->SurplusBuildTime = buildTime;
        ItemData level2;
        // The facility id is the region id followed by "00", giving "300" and "400", the first
        // slot of each region.
        level2.Id = std::string(id) + "00", level2.Level = 2;
        r->ItemDatas = {level2};
        map->RegionDatas.push_back(r);
    }
    Builder();
    // The first step builds from the layout. The server's levels follow only when the load
    // finishes, hence the wait of 0.1 s and the further frames.
    world.Step();
    world.Seconds(0.1);
    world.Step(3);
    // Both facilities stand at level 2 with the level's model; the owned region was unlocked.
    const auto& store = DataManager::Instance();
    EXPECT_EQ(store.MapDetails->MapItemDetails.get("room_1")->at(0)->ModelLevel, 2);
    EXPECT_EQ(store.MapDetails->MapItemDetails.get("ski_resort")->at(0)->ModelLevel, 2);
    EXPECT_TRUE(store.MapDetails->LockRegionInfo.empty());
    // Counting both model names shows that the level 1 models were replaced and not left standing
    // beside the new ones.
    size_t level2 = 0, level1 = 0;
    for (auto* c : Children()) {
        level2 += c->Name() == "QW1_K_chuang02(Clone)";
        level1 += c->Name() == "QW1_K_chuang01(Clone)";
    }
    EXPECT_EQ(level2, 2u);
    EXPECT_EQ(level1, 0u);
    EXPECT_TRUE(Child("ski_resort")->ActiveSelf());
}

TEST_F(SceneBuilderTest, MarkersRoofsTipsAndLamps) {
    Layout(Json::array({RegionAt("bar", true, Cells({{0, 0}}), Json::array()),
                        RegionAt("room_1", false, Cells({{0, 0}}), Json::array())}));
    ModelManager& b = Builder();
    world.Step();

    // A region shows one build marker at a time: choosing a type switches on its marker and leaves
    // the others off.
    b.ChangeRegionBuildType("bar", RegionBuildType::CanBuild);
    EXPECT_TRUE(Marker("bar|CanBuild")->ActiveSelf());
    EXPECT_FALSE(Marker("bar|Building")->ActiveSelf());
    EXPECT_EQ(b.GetRegionBuildTypeSceneNode("bar", RegionBuildType::CanBuild), Marker("bar|CanBuild"));
    EXPECT_EQ(b.GetRegionBuildTypeSceneNode("bar", RegionBuildType::Null), nullptr);
    // Null has no marker of its own. It clears whatever the region shows, the open and closed
    // signs included.
    b.ChangeRegionBuildType("bar", RegionBuildType::Null);
    for (const char* m : {"bar|CanBuild", "bar|CanNotBuild", "bar|Building", "RegionOpenTips/bar|Open", "RegionOpenTips/bar|Close"})
        EXPECT_FALSE(Marker(m)->ActiveSelf()) << m;
    EXPECT_FALSE(Marker("room_1|CanBuild")->ActiveSelf());

    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_RegionOpenState, {std::string("bar"), false});
    EXPECT_TRUE(Marker("RegionOpenTips/bar|Close")->ActiveSelf());
    EXPECT_FALSE(Marker("RegionOpenTips/bar|Open")->ActiveSelf());
    // The builder remembers the bar's state as text. The bar is still locked here, and the
    // remembered "Close" is what brings the right sign back when it is unlocked below.
    EXPECT_EQ(b.isBarRegionOpen, "Close");

    // A locked region is marked by its roof; unlocking shows the region and the open bar.
    EXPECT_EQ(b.GetRegionColliderByName("bar"), Marker("QW_JB_wudingqiang"));
    b.ShowRegionColliderAndItem("bar");
    EXPECT_FALSE(Marker("QW_JB_wudingqiang")->ActiveSelf());
    EXPECT_TRUE(Marker("QW_JB_kaifang")->ActiveSelf());
    EXPECT_TRUE(Marker("RegionOpenTips/bar|Close")->ActiveSelf());
    EXPECT_EQ(b.GetRegionColliderByName("bar"), Child("bar"));
    // An unknown region gives the zero vector, so a caller cannot tell it from a region centred on
    // the origin.
    EXPECT_EQ(b.GetRegionCentreByName("nowhere"), engine::Vector3{});

    // Occupancy and dirt markers; another map has none.
    b.ChangeRegionCheckInType("room_1", true);
    EXPECT_TRUE(Marker("RegionCheckInType/room_1")->ActiveSelf());
    // The result says whether there was a marker to switch: true for room_1, false for a region
    // that has none.
    EXPECT_TRUE(b.ChangeRegionCleanType("room_1", true));
    EXPECT_FALSE(b.ChangeRegionCleanType("room_9", true));

    // One tips icon a region: a second type is not added; removing takes whatever is shown.
    b.CreatTips("room_1", TipsType::Build, true);
    b.CreatTips("room_1", TipsType::Hire, true);
    engine::Transform* tips = Child("room_1")->transform().Find("Tips");
    ASSERT_TRUE(tips);
    EXPECT_EQ(Child("room_1")->transform().ChildCount(), 1);
    EXPECT_TRUE(tips->Find("QW_UI_xiujian")->gameObject().ActiveSelf());
    EXPECT_FALSE(tips->Find("QW_UI_zhaoping")->gameObject().ActiveSelf());
    EXPECT_EQ(tips->LocalPosition(), (engine::Vector3{0, 3, 0}));
    // Removal ignores the type. Drinks is passed here although the Build icon is the one on show.
    b.CreatTips("room_1", TipsType::Drinks, false);
    // The icon is gone only after a frame has passed, so the children are counted after this step.
    world.Step();
    EXPECT_EQ(Child("room_1")->transform().ChildCount(), 0);
    // Danger has no icon here, so asking for it must not leave an empty object under the region.
    b.CreatTips("room_1", TipsType::Danger, true);
    EXPECT_EQ(Child("room_1")->transform().ChildCount(), 0);

    // Lamps, inactive ones too, follow the day.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::night)});
    EXPECT_TRUE(engine::SceneObject::Find("AllItem")->transform().Find("DG_lamp01")->gameObject().ActiveSelf());
    b.DayNightChange(WorkType::daytime);
    EXPECT_FALSE(engine::SceneObject::Find("AllItem")->transform().Find("DG_lamp01")->gameObject().ActiveSelf());

    // The same region and call that succeeded on the first map must now report false.
    GlobalDataManater::Instance().m_mapId = "3";
    EXPECT_FALSE(b.ChangeRegionCleanType("room_1", false));
}

TEST_F(SceneBuilderTest, WayPointsPlayEffectsAndReverseAMovingBarrier) {
    Layout(Json::array({RegionAt("parking_area", false, Cells({{0, 0}}), Json::array({Item(104, 7, 0, 1, "5,0,5")}))}));
    ModelManager& b = Builder();
    world.Step();
    engine::SceneObject* slot = Child("QW1_TCW01(Clone)");
    ASSERT_TRUE(slot);
    engine::SceneObject& effect = slot->transform().Find("EFF_light")->gameObject();
    // The effect is switched off first, so finding it active afterwards proves that the call
    // turned it on.
    effect.SetActive(false);
    b.FindHaveEffOrAnimatorModel("505", "parking_area", 15, 1.0f);
    EXPECT_TRUE(effect.ActiveSelf());
    // Just past the 1.0 s passed in as the duration, after which the effect has to be off again.
    world.Seconds(1.1);
    EXPECT_FALSE(effect.ActiveSelf());

    auto* barrier = slot->transform().Find("Barrier")->gameObject().GetComponent<engine::Animator>();
    // The barrier is stopped a quarter of the way through. Reversing mirrors the position, 1 -
    // 0.25 = 0.75, so the arm turns round where it stands and does not jump. The call must also
    // switch the animator on again.
    barrier->Play("QW1_tingchegan", 0, 0.25f);
    barrier->SetEnabled(false);
    b.FindHaveEffOrAnimatorModel("505", "parking_area", 30, 0);
    EXPECT_TRUE(barrier->enabled());
    EXPECT_NEAR(barrier->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5);
    // A position beyond the end counts as fully played. Mirroring it as it is would give 1 - 1.5 =
    // -0.5, so the result has to stop at 0.
    barrier->Play("QW1_tingchegan", 0, 1.5f);
    b.FindHaveEffOrAnimatorModel("505", "parking_area", 30, 0);
    EXPECT_NEAR(barrier->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-5);

    // A way point without a relation id plays nothing and says so.
    auto& point = engine::SceneObject::Create("p").AddComponent<PointRecord>();
    point.regionName = "parking_area";
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_InteractWithModel,
                                      {engine::Ref<PointRecord>(&point), engine::Ref<engine::SceneObject>(), 2.0});
    EXPECT_TRUE(world.Log().Contains("未找到关联ID"));
}

TEST_F(SceneBuilderTest, CableCarsQueueRideAndLetTheirRiderOffOnce) {
    Layout(Json::array({RegionAt("ski_resort", false, Cells({{0, 0}}),
                                 Json::array({Item(103, 1, 0, 1, "1,0,1"), Item(103, 2, 0, 1, "2,0,2"),
                                              Item(103, 3, 0, 1, "3,0,3")}))}));
    testsupport::BusRecorder bus({GameEvents::Msg_CanEnterOrLeaveVehicle});
    ModelManager& b = Builder();
    world.Step();
    ASSERT_EQ(b.CableCarList.size(), 3u);
    // Looks the model up by its place in the list, so the checks below read each car's current
    // state. Cars keep their place; only their state moves on.
    auto car = [&](int i) { return b.CableCarList[static_cast<size_t>(i)]->GetComponent<Model>(); };
    EXPECT_EQ(car(0)->cableCarType, CableCarType::Ready);
    EXPECT_EQ(car(1)->cableCarType, CableCarType::Wait);
    EXPECT_EQ(car(2)->cableCarType, CableCarType::Finish);

    // Two riders, one ready car: the first gets it, the second waits.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_MoveToVehicle, {std::string("guest1")});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_MoveToVehicle, {std::string("guest2")});
    world.Step();
    EXPECT_EQ(car(0)->cableCarType, CableCarType::WaitGetIn);
    EXPECT_EQ(car(0)->LancheUserName, "guest1");
    EXPECT_EQ(b.LancheUserName, std::vector<std::string>{"guest2"});
    ASSERT_EQ(bus.Count(GameEvents::Msg_CanEnterOrLeaveVehicle), 1u);
    // The first argument is the kind of message: 0 lets a rider get in and 1 lets one off.
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args.at(0)), 0);

    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_MakeVehicleWorking, {std::string("guest1")});
    // When the car leaves, those behind it move up one state each: car 1 from Wait to Ready and
    // car 2 from Finish to Wait.
    EXPECT_EQ(car(0)->cableCarType, CableCarType::Moving);
    EXPECT_EQ(car(1)->cableCarType, CableCarType::Ready);
    EXPECT_EQ(car(2)->cableCarType, CableCarType::Wait);

    // Half the course (10 s) lets the rider off, once.
    world.Seconds(6);
    ASSERT_EQ(bus.Count(GameEvents::Msg_CanEnterOrLeaveVehicle), 3u);  // the second rider got car 1 meanwhile
    const auto* off = bus.Last(GameEvents::Msg_CanEnterOrLeaveVehicle);
    std::vector<int> kinds;
    for (const auto& e : bus.entries) kinds.push_back(std::any_cast<int>(e.args.at(0)));
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(std::any_cast<std::string>(off->args.at(2)), "guest1");
    // The name is cleared when the rider gets off, although the car has not finished its course.
    EXPECT_TRUE(car(0)->LancheUserName.empty());
    // The car is still past the halfway point during this second, so a check repeated in each
    // frame without a guard would let the rider off again.
    world.Seconds(1);
    EXPECT_EQ(bus.Count(GameEvents::Msg_CanEnterOrLeaveVehicle), 3u);
}

TEST_F(SceneBuilderTest, LevelChangeSwapsTheModelAndItsPiecesAndPreviewsAnEmptySlot) {
    Json room = RegionAt("room_1", false, Cells({{0, 0}}),
                         Json::array({Item(101, 1010, 10, 1, "12.7,0.2,-3.4"), Item(102, 1020, 20, 1, "13,0,-3", "120-3"),
                                      Item(105, 1050, 50, 0, "8,0,8")}));
    Layout(Json::array({room}));
    Builder();
    world.Step();
    // Lets the load finish first, so that it cannot interfere with the level change under test.
    world.Seconds(0.2);
    auto& store = DataManager::Instance();
    auto table = store.MapDetails->MapItemDetails.get("room_1")->at(0);
    ASSERT_EQ(table->ItemID, 1010);
    // The tables of both levels have the same object name, so a lookup by name cannot tell old
    // from new. These references turn false when their object is destroyed, which is what the
    // checks below rely on.
    engine::Ref<engine::SceneObject> oldTable(Child("QW1_G_zhuozi01(Clone)"));
    engine::Ref<engine::SceneObject> oldChair(Child("QW1_G_gaojiaodeng01(Clone)"));
    ASSERT_TRUE(oldTable && oldChair);

    // The call returns the item id of the new level as text, 1010 becoming 1011, and swaps the
    // model in the scene as well.
    EXPECT_EQ(store.GetModelUpgradeID(table, true, 1, false), "1011");
    // The old objects are checked after a frame, when their removal has taken effect.
    world.Step();
    EXPECT_FALSE(oldTable);
    EXPECT_FALSE(oldChair);
    ASSERT_TRUE(Child("QW1_G_zhuozi01(Clone)"));
    EXPECT_EQ(Child("QW1_G_zhuozi01(Clone)")->GetComponent<Model>()->ItemID, 1011);
    ASSERT_TRUE(Child("QW1_G_gaojiaodeng01(Clone)"));  // the new host made its pieces again
    // The entry is fetched again from the store, which must now hold the new level.
    EXPECT_EQ(store.MapDetails->MapItemDetails.get("room_1")->at(0)->ModelLevel, 2);

    // Previewing the first level of the empty slot shows a model without points; ending the
    // highlight removes it.
    auto empty = store.MapDetails->MapItemDetails.get("room_1")->at(1);
    // The chair stands between the table and this slot in the layout but has no entry in the list,
    // so the empty slot is number 1 and not 2.
    ASSERT_EQ(empty->ModelLevel, 0);
    const size_t pointsBefore = store.MapDetails->MovePointDetails.get("room_1")->size();
    // The second argument is false here, which asks for a preview. An empty slot starts at its
    // first level, so the id stays 1050 and is not raised to 1051 as the table's was.
    EXPECT_EQ(store.GetModelUpgradeID(empty, false, 1, false), "1050");
    engine::Ref<engine::SceneObject> preview(Child("QW1_K_chuang01(Clone)"));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->GetComponent<engine::MeshCollider>());
    // A preview must not add way points; otherwise guests could be sent to a facility that has not
    // been bought.
    EXPECT_EQ(store.MapDetails->MovePointDetails.get("room_1")->size(), pointsBefore);
    Brindle::Utils::SceneHelper::Instance().DisableHightLight();
    world.Step(2);
    EXPECT_FALSE(preview);
}

}  // namespace
