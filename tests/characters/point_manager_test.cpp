// Way points: made per open region, held and given back through their flag, found at random,
// first, nearest and by count, added to as the layout grows, and gone with their map scene.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "characters/NPCPointType.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "tests/characters/CharactersFixture.h"

namespace {

// Checks how PointManager turns a map layout into way-point objects and hands them out. The tests
// describe regions and point records through the fixture's helpers, then call AddMovePathPoints,
// which has to come before the look-ups because they only see points already made. What a look-up
// returns depends on one piece of shared state, the useing flag in the PointRecord on the point's
// object: look-ups may set it, and the tests set or clear it directly to steer the next result.
// The last tests cover teardown, both by OnDispose and by a scene change, and building anew
// afterwards.
class PointManagerTest : public charactertest::CharactersTest {};
// The look-ups take the point type as a plain int, so the enum values are cast once here. Some
// tests pass bare numbers such as 12 or 13 in the same argument.
constexpr int kParking = static_cast<int>(NPCPointType::NormalCarPoint);
constexpr int kGetOff = static_cast<int>(NPCPointType::GetOffPoint);
constexpr int kBed = static_cast<int>(NPCPointType::BigBedPoint);

TEST_F(PointManagerTest, PointsOfOpenRegionsAreInvisibleSpheresUnderPointParentAtTheEquipParent) {
    auto& equip = engine::SceneObject::Create("EquipParent");
    equip.transform().SetPosition({5, 0, -3});
    Open("lobby");
    Lock("bar");
    // These three single-position records come first so that the record under test has index 3 in
    // the region. Its points are therefore all[3] to all[5], after one point from each earlier
    // record.
    for (int j = 0; j < 3; ++j) Points("lobby", kBed, {{1, 0, 0}});
    auto three = Points("lobby", kBed, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, "456");
    // Set after the record was added but before AddMovePathPoints, which reads it. A turn made
    // later would not be in the points built below.
    three->StartRotation = engine::Quaternion::Euler({0, 90, 0});
    Points("bar", kBed, {{0, 0, 0}});

    const auto& all = PointManager::AddMovePathPoints();
    ASSERT_EQ(all.size(), 6u);
    engine::SceneObject* parent = engine::SceneObject::Find("PointParent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->transform().Position(), (engine::Vector3{5, 0, -3}));
    // A name is the region, the record's index in that region, then the position's index in the
    // record: the fourth record's second position gives lobby, 3, 1.
    const char* names[] = {"lobby30", "lobby31", "lobby32"};
    for (int k = 0; k < 3; ++k) {
        engine::SceneObject* p = all[3 + k].Get();
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(p->Name(), names[k]);
        EXPECT_EQ(p->ParentObject(), parent);
        EXPECT_EQ(p->Layer(), engine::Layers::NameToLayer("Point"));
        EXPECT_FALSE(p->GetComponent<engine::Renderer>()->enabled());
        ASSERT_NE(p->GetComponent<engine::SphereCollider>(), nullptr);
        EXPECT_FALSE(p->GetComponent<engine::SphereCollider>()->isTrigger);
        // Points sit 0.7 above the layout position, and the sum is compared with the local
        // position, so the parent's offset of (5, 0, -3) must not be mixed in. For k = 0 the
        // result is (1, 2.7, 3).
        const engine::Vector3 want = three->StartPosition[k] + engine::Vector3{0, 0.7f, 0};
        EXPECT_EQ(p->transform().LocalPosition(), want);
        EXPECT_NEAR(p->transform().LocalEulerAngles().y, 90, 1e-3);
        const PointRecord& r = Record(p);
        EXPECT_EQ(r.regionName, "lobby");
        EXPECT_EQ(r.pointType, kBed);
        EXPECT_EQ(r.modelType, kBed);
        EXPECT_EQ(r.relationID, "456");
        EXPECT_FALSE(r.useing);
        // The id runs on across records instead of restarting at each one: three points precede
        // this record, so its own get 3, 4 and 5.
        EXPECT_EQ(r.pathId, 3 + k);
    }
    EXPECT_EQ(PointManager::GetRoomTransformMovePoints("bar"), nullptr);  // locked: no points
    // The list holds one entry per region with points, not one per point: lobby's six points count
    // once and the locked bar adds no entry.
    EXPECT_EQ(PointManager::GetMovePointsTransList().size(), 1u);
}

TEST_F(PointManagerTest, TwoParkingPointsOneHeld) {
    Open("parking_area");
    Points("parking_area", kParking, {{0, 0, 0}, {4, 0, 0}});
    Points("parking_area", kGetOff, {{2, 0, 0}});
    PointManager::AddMovePathPoints();
    auto all = *PointManager::GetAllMovePointTran("parking_area", kParking);
    ASSERT_EQ(all.size(), 2u);
    Record(all[0]).useing = true;

    // With all[0] held, only all[1] is free, so the random pick has a single possible outcome. The
    // third argument true also marks the returned point as held, which leaves nothing for the next
    // call.
    engine::SceneObject* got = PointManager::GetMovePointTran("parking_area", kParking, true);
    EXPECT_EQ(got, all[1]);
    EXPECT_TRUE(Record(got).useing);
    EXPECT_EQ(PointManager::GetMovePointTran("parking_area", kParking, true), nullptr);
    EXPECT_EQ(PointManager::GetOccupiedPointNum("parking_area", kParking), 2);
    // The full list and the occupied count answer different questions: both points are still
    // listed although both are held.
    EXPECT_EQ(PointManager::GetAllMovePointTran("parking_area", kParking)->size(), 2u);
    // Held points are still found by the look-up that ignores holding.
    EXPECT_NE(PointManager::GetMovePointTranWhetherOrNotUse("parking_area", kParking), nullptr);
    // Giving one back is clearing its flag.
    Record(all[0]).useing = false;
    EXPECT_EQ(PointManager::GetOccupiedPointNum("parking_area", kParking), 1);
    EXPECT_EQ(PointManager::GetMovePointTran("parking_area", kParking), all[0]);
    EXPECT_FALSE(Record(all[0]).useing);  // the two-argument form leaves it unmarked
}

TEST_F(PointManagerTest, MarkFalseReturnsAPointWithoutHoldingIt) {
    Open("r");
    Points("r", kBed, {{0, 0, 0}});
    PointManager::AddMovePathPoints();
    engine::SceneObject* p = PointManager::GetMovePointTran("r", kBed, false);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(Record(p).useing);
}

TEST_F(PointManagerTest, RandomChoiceCoversEveryFreePointAndTheFirstFormAlwaysTakesTheFirstFree) {
    Open("bar");
    Points("bar", 13, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    Points("bar", kBed, {{9, 0, 0}});
    PointManager::AddMovePathPoints();
    // Points of another type stand in the same region, so a draw that ignored the type would add a
    // fourth key to the map below.
    auto stools = *PointManager::GetAllMovePointTran("bar", 13);
    Record(stools[0]).useing = true;

    std::map<engine::SceneObject*, int> seen;
    // The draws must not hold what they return; with marking on, the three free points would be
    // used up after three calls and the rest would yield null.
    for (int i = 0; i < 600; ++i) ++seen[PointManager::GetMovePointTran("bar", 13, false)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(stools[0]), 0u);
    // With 600 draws over three points the expected count is 200 with a standard deviation of
    // about 11.5, so a bound of 130 lies some six deviations below. An even choice practically
    // never trips it, while a lopsided one does.
    for (const auto& [p, n] : seen) EXPECT_GT(n, 130) << p->Name();  // about 200 each

    // A false fourth argument replaces the random pick by the first free point in order. Nothing
    // is marked here, so all twenty calls give the same one; the two marking calls after it move
    // on from stools[1] to stools[2].
    for (int i = 0; i < 20; ++i) EXPECT_EQ(PointManager::GetMovePointTran("bar", 13, false, false), stools[1]);
    EXPECT_EQ(PointManager::GetMovePointTran("bar", 13, true, false), stools[1]);
    EXPECT_EQ(PointManager::GetMovePointTran("bar", 13, true, false), stools[2]);
}

TEST_F(PointManagerTest, EmptyOrUnknownRegionsAndMissingTypesYieldNothing) {
    Open("r");
    Points("r", kBed, {{0, 0, 0}});
    PointManager::AddMovePathPoints();
    EXPECT_EQ(PointManager::GetMovePointTran("", kBed, true), nullptr);
    EXPECT_EQ(PointManager::GetMovePointTran("nowhere", kBed, true), nullptr);
    EXPECT_EQ(PointManager::GetMovePointTran("nowhere", kBed), nullptr);
    EXPECT_EQ(PointManager::GetMovePointTran("r", kParking, true), nullptr);
    EXPECT_EQ(PointManager::GetMovePointTranWhetherOrNotUse("", kBed), nullptr);
    EXPECT_EQ(PointManager::GetMovePointTranWhetherOrNotUse("r", kParking), nullptr);
    // The optional separates two cases: an empty or unknown region has no value at all, while a
    // known region without points of the type gives an empty list. Callers must test for the value
    // before dereferencing.
    EXPECT_FALSE(PointManager::GetAllMovePointTran("", kBed).has_value());
    EXPECT_FALSE(PointManager::GetAllMovePointTran("nowhere", kBed).has_value());
    ASSERT_TRUE(PointManager::GetAllMovePointTran("r", kParking).has_value());
    EXPECT_TRUE(PointManager::GetAllMovePointTran("r", kParking)->empty());
    EXPECT_EQ(PointManager::GetOccupiedPointNum("nowhere", kBed), 0);
}

TEST_F(PointManagerTest, NearestPointOfTheTypeInThePointsOwnRegion) {
    Open("parking_area");
    Open("other");
    Points("parking_area", kParking, {{0, 0, 0}, {10, 0, 0}});
    Points("parking_area", kGetOff, {{3, 0, 0}, {-1, 0, 0}, {8, 0, 0}, {12, 0, 0}});
    // This point is only 0.5 away from the car at x 10, nearer than any in the car's own region,
    // so it would win if regions were mixed.
    Points("other", kGetOff, {{10.5f, 0, 0}});
    PointManager::AddMovePathPoints();
    auto cars = *PointManager::GetAllMovePointTran("parking_area", kParking);
    auto offs = *PointManager::GetAllMovePointTran("parking_area", kGetOff);

    // From x 10: 8 and 12 are equally near; the later one wins. The other region is not looked at.
    EXPECT_EQ(PointManager::GetNearPointByPointType(cars[1], kGetOff, true), offs[3]);
    // From x 0 the distances are 3, 1, 8 and 12, so offs[1] at -1 wins. Once that is held, the
    // free-only search falls back to offs[0] at distance 3, while the search with false still
    // returns offs[1].
    EXPECT_EQ(PointManager::GetNearPointByPointType(cars[0], kGetOff, true), offs[1]);
    Record(offs[1]).useing = true;
    EXPECT_EQ(PointManager::GetNearPointByPointType(cars[0], kGetOff, true), offs[0]);
    EXPECT_EQ(PointManager::GetNearPointByPointType(cars[0], kGetOff, false), offs[1]);
    for (auto* p : offs) Record(p).useing = true;
    // When no free point is left the answer is the starting point itself, not null, so a caller
    // has to compare the result with what it passed in.
    EXPECT_EQ(PointManager::GetNearPointByPointType(cars[0], kGetOff, true), cars[0]);
    // A point outside the registry's regions is its own answer.
    auto& loose = engine::SceneObject::Create("loose");
    loose.AddComponent<PointRecord>().regionName = "nowhere";
    EXPECT_EQ(PointManager::GetNearPointByPointType(&loose, kGetOff, false), &loose);
}

TEST_F(PointManagerTest, LaterCallsAddOnlyNewRecordsAndNewlyOpenedRegions) {
    Open("restaurant");
    Lock("bar");
    Points("restaurant", 12, {{0, 0, 0}, {1, 0, 0}});
    Points("restaurant", 12, {{2, 0, 0}, {3, 0, 0}});
    Points("bar", 13, {{0, 0, 0}});
    // Two records of two positions give four points; the locked bar adds none.
    EXPECT_EQ(PointManager::AddMovePathPoints().size(), 4u);
    EXPECT_EQ(PointManager::AddMovePathPoints().size(), 4u);  // nothing new: nothing made twice

    // A facility upgrade appends one single-position record.
    Points("restaurant", 12, {{5, 0, 0}});
    const auto& after = PointManager::AddMovePathPoints();
    ASSERT_EQ(after.size(), 5u);
    // The new record is the region's third, index 2, and has one position, index 0. Numbering goes
    // on from the records already built, which keeps names distinct.
    EXPECT_EQ(after.back()->Name(), "restaurant20");
    EXPECT_EQ(PointManager::GetRoomTransformMovePoints("restaurant")->size(), 5u);

    // The bar opens.
    Layout().UnlockRegionInfo.push_back(Layout().LockRegionInfo.front());
    // The bar's entry moves from the locked to the unlocked list. Its record was in the layout all
    // along, and the next call picks it up.
    Layout().LockRegionInfo.clear();
    EXPECT_EQ(PointManager::AddMovePathPoints().size(), 6u);
    EXPECT_EQ(PointManager::GetRoomTransformMovePoints("bar")->size(), 1u);
    std::set<std::string> names;
    for (const auto& p : PointManager::AddMovePathPoints()) names.insert(p->Name());
    EXPECT_EQ(names.size(), 6u);
}

TEST_F(PointManagerTest, OnDisposeDestroysThePointsAndForgetsTheLayout) {
    Open("r");
    Points("r", kBed, {{0, 0, 0}, {1, 0, 0}});
    // Kept as a copy, because OnDispose empties the registry and the handles are still needed to
    // see that their objects are gone.
    auto points = PointManager::AddMovePathPoints();
    PointManager::OnDispose();
    EXPECT_TRUE(PointManager::GetMovePointsTransList().empty());
    EXPECT_EQ(PointManager::GetMovePointTran("r", kBed, true), nullptr);
    world.Step();
    for (const auto& p : points) EXPECT_FALSE(p);
    EXPECT_EQ(engine::SceneObject::Find("PointParent"), nullptr);

    // The next map's layout is fetched afresh.
    DataManager::Instance().MapDetails = std::make_shared<MapDetails>();
    Open("other");
    Points("other", kBed, {{0, 0, 0}});
    ASSERT_EQ(PointManager::AddMovePathPoints().size(), 1u);
    // The region of the former layout must not come back with the new one.
    EXPECT_EQ(PointManager::GetRoomTransformMovePoints("r"), nullptr);
    EXPECT_NE(engine::SceneObject::Find("PointParent"), nullptr);
}

TEST_F(PointManagerTest, EndOfTheMapSceneEmptiesTheRegistry) {
    auto& scenes = world.Engine().Scenes();
    // The scenes get empty builders, so the points found later can only come from
    // AddMovePathPoints.
    scenes.Register("Level1", [](engine::Scene&) {});
    scenes.Register("ChangeScene", [](engine::Scene&) {});
    ASSERT_TRUE(scenes.LoadScene("Level1"));
    Open("r");
    Points("r", kBed, {{0, 0, 0}});
    PointManager::AddMovePathPoints();
    ASSERT_NE(PointManager::GetMovePointTran("r", kBed, false), nullptr);

    // OnDispose is not called by the test here: leaving the map scene has to be enough to empty
    // the registry.
    ASSERT_TRUE(scenes.LoadScene("ChangeScene"));
    world.Step();
    EXPECT_TRUE(PointManager::GetMovePointsTransList().empty());
    EXPECT_EQ(PointManager::GetMovePointTran("r", kBed, false), nullptr);

    // The next map scene makes its points afresh, each once.
    ASSERT_TRUE(scenes.LoadScene("Level1"));
    // The layout was not touched in between, so the same single record is built again. Size 1
    // shows that no entry of the former scene survived, and the scene check that the point belongs
    // to the newly loaded one.
    const auto& again = PointManager::AddMovePathPoints();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->Name(), "r00");
    EXPECT_EQ(again[0]->GetScene(), scenes.ActiveScene());
}

}  // namespace
