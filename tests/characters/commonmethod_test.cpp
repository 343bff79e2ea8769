// The placement and staffing helpers: held point types, duty times, kinds by name, member and
// queue places in the one orientation convention, customers per region, effect restart.
#include <gtest/gtest.h>

#include "characters/Commonmethod.h"
#include "characters/NPCPointType.h"
#include "engine/anim/ParticleSystem.h"
#include "tests/characters/CharactersFixture.h"

namespace {

// Rows go in through the inherited tables and log lines are read back through the inherited world,
// while the helper is a single shared object held by reference.
class CommonmethodTest : public charactertest::CharactersTest {
protected:
    Commonmethod& helper = Commonmethod::GetInstance();
};
// Length of a member's offset to the side and, for the second member, also to the back. The second
// one thus stands 2 from the leader, the square root of 2 + 2.
constexpr float kRoot2 = 1.4142135f;

// Compares axis by axis with a tolerance, because the places come out of float rotations. A
// failure is reported at these lines and not at the caller's, so the yaw loop below adds a trace.
void ExpectNear(engine::Vector3 got, engine::Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// True means that a point of this type is held by the one who takes it, so the result reads the
// other way round from the name. The sweep from 0 to 40 pins the seven shared numbers as well as
// the gaps between them, such as 26 and 27.
TEST_F(CommonmethodTest, SharedPointTypesAreNeverHeld) {
    EXPECT_EQ(&Commonmethod::GetInstance(), &helper);
    for (int type = 0; type <= 40; ++type) {
        const bool shared = type == 1 || type == 2 || type == 3 || type == 23 || type == 24 || type == 25 || type == 28;
        EXPECT_EQ(helper.IsNotOccupy(type), !shared) << type;
    }
    // Ties the bare numbers to the enum: a luggage point must fall on the shared side and a staff
    // point on the held side.
    EXPECT_FALSE(helper.IsNotOccupy(static_cast<int>(NPCPointType::LuggagePoint)));
    EXPECT_TRUE(helper.IsNotOccupy(static_cast<int>(NPCPointType::StaffPoint)));
}

// The bar has rows on two maps, and the one written first, 201 of scene 2, supplies both times.
// "8_0|20_30" splits at '|', then hour and minute are joined with the minute padded to two digits,
// giving "800" and "2030". A single entry such as "1800" serves as start and end alike.
TEST_F(CommonmethodTest, DutyTimesComeFromTheFirstRowOfTheRegionOnAnyMap) {
    tables.Row("SceneArea", "201", {{"id", "201"}, {"scene_id", "2"}, {"area_id", "bar"}, {"openTime", "8_0|20_30"}})
        .Row("SceneArea", "103", {{"id", "103"}, {"scene_id", "1"}, {"area_id", "bar"}, {"openTime", "9_0|21_0"}})
        .Row("SceneArea", "104", {{"id", "104"}, {"scene_id", "1"}, {"area_id", "restaurant"}, {"openTime", "1800"}})
        .Row("SceneArea", "105", {{"id", "105"}, {"scene_id", "1"}, {"area_id", "rest"}, {"openTime", "700|x"}})
        .Row("SceneArea", "106", {{"id", "106"}, {"scene_id", "1"}, {"area_id", "lobby"}, {"openTime", ""}});
    tables.Install();
    EXPECT_EQ(helper.GetDutyTime("bar", DutyType::OnDuty), "800");
    EXPECT_EQ(helper.GetDutyTime("bar", DutyType::OffDuty), "2030");
    EXPECT_EQ(helper.GetDutyTime("restaurant", DutyType::OnDuty), "1800");
    EXPECT_EQ(helper.GetDutyTime("restaurant", DutyType::OffDuty), "1800");
    // "rest" is also the beginning of "restaurant", whose row comes earlier; getting 700 and not
    // 1800 shows that the region is matched by its whole name.
    EXPECT_EQ(helper.GetDutyTime("rest", DutyType::OnDuty), "700");  // no '_': as written
    EXPECT_EQ(helper.GetDutyTime("rest", DutyType::OffDuty), "x");
    // Has to come before the next two lookups, which do log. The empty openTime and the unknown
    // region add one line apiece, hence the count of 2.
    EXPECT_FALSE(world.Log().Contains("finalTime is null"));
    EXPECT_EQ(helper.GetDutyTime("lobby", DutyType::OnDuty), "");
    EXPECT_EQ(helper.GetDutyTime("nowhere", DutyType::OffDuty), "");
    EXPECT_EQ(world.Log().Count("Error! finalTime is null"), 2u);
}

TEST_F(CommonmethodTest, StaffNamesAndManagerNumbersGiveKinds) {
    // Matching is exact and case-sensitive. Names like tourist or swimcoach give none without a
    // log line, so a caller has to check the result itself.
    const std::pair<const char*, NewNPCType> names[] = {
        {"cleaner", NewNPCType::cleaner},       {"chef", NewNPCType::chef},
        {"waiter", NewNPCType::waiter},         {"bartender", NewNPCType::bartender},
        {"skicoach", NewNPCType::skicoach},     {"sponsor", NewNPCType::sponsor},
        {"vip", NewNPCType::vip},               {"manager", NewNPCType::manager},
        {"buildmanager", NewNPCType::buildmanager}, {"advertisingmanager", NewNPCType::advertisingmanager},
        {"earningsmanager", NewNPCType::earningsmanager},
        {"tourist", NewNPCType::none},          {"resident", NewNPCType::none},
        {"swimcoach", NewNPCType::none},        {"sales", NewNPCType::none},
        {"Cleaner", NewNPCType::none},
    };
    for (const auto& [name, kind] : names) EXPECT_EQ(helper.GetNewEmployeeType(name), kind) << name;
    EXPECT_FALSE(world.Log().Contains("Error!"));
    // An empty name also gives none but is logged, which is why the check for a clean log stands
    // before this call.
    EXPECT_EQ(helper.GetNewEmployeeType(""), NewNPCType::none);
    EXPECT_TRUE(world.Log().Contains("Error! employeeTypeStr is null"));

    // Manager numbers run from 0 to 3. A number on either side of that range gives none and logs
    // the number.
    EXPECT_EQ(helper.GetNewManagerType(0), NewNPCType::manager);
    EXPECT_EQ(helper.GetNewManagerType(1), NewNPCType::buildmanager);
    EXPECT_EQ(helper.GetNewManagerType(2), NewNPCType::advertisingmanager);
    EXPECT_EQ(helper.GetNewManagerType(3), NewNPCType::earningsmanager);
    EXPECT_EQ(helper.GetNewManagerType(4), NewNPCType::none);
    EXPECT_EQ(helper.GetNewManagerType(-1), NewNPCType::none);
    EXPECT_TRUE(world.Log().Contains("Error! type is NewNPCType.none ind is: 4"));
    EXPECT_TRUE(world.Log().Contains("Error! type is NewNPCType.none ind is: -1"));
}

// The expected values fit (z, 0, -x) divided by the length: forward (1, 0, 0) gives (0, 0, -1),
// and (0, 0, 3) is scaled down to (1, 0, 0).
TEST_F(CommonmethodTest, RightOfForwardFollowsOneConvention) {
    ExpectNear(Commonmethod::RightOf({0, 0, 1}), {1, 0, 0});
    ExpectNear(Commonmethod::RightOf({1, 0, 0}), {0, 0, -1});
    ExpectNear(Commonmethod::RightOf({0, 0, -1}), {-1, 0, 0});
    ExpectNear(Commonmethod::RightOf({0, 0, 3}), {1, 0, 0});  // unit length
    // The engine's own right of a turned object agrees.
    auto& o = engine::SceneObject::Create("o");
    // The quarter turns catch swapped axes or signs; 33 degrees also checks a direction with both
    // x and z parts.
    for (float yaw : {0.f, 90.f, 180.f, 270.f, 33.f}) {
        o.transform().SetEulerAngles({0, yaw, 0});
        SCOPED_TRACE(yaw);
        ExpectNear(Commonmethod::RightOf(o.transform().Forward()), o.transform().Right());
    }
}

// Member 1 stands to the leader's right, member 2 to the right and behind. After the turn to +x,
// right is -z and behind is -x, so from (2, 0, 5) member 2 lands at (2 - root 2, 0, 5 - root 2).
TEST_F(CommonmethodTest, MembersStandBesideTheLeader) {
    auto& parent = engine::SceneObject::Create("NPCParent");
    auto& leader = engine::SceneObject::Create("leader", &parent.transform());
    ExpectNear(helper.GetMemberPos(&leader.transform(), 1), {kRoot2, 0, 0});
    ExpectNear(helper.GetMemberPos(&leader.transform(), 2), {kRoot2, 0, -kRoot2});

    leader.transform().SetLocalPosition({2, 0, 5});
    leader.transform().SetEulerAngles({0, 90, 0});  // facing +x: right is -z
    ExpectNear(helper.GetMemberPos(&leader.transform(), 1), {2, 0, 5 - kRoot2});
    ExpectNear(helper.GetMemberPos(&leader.transform(), 2), {2 - kRoot2, 0, 5 - kRoot2});

    // Members count from 1, so 0 and 3 are both refused. The zero vector returned then looks like
    // a real place at the origin; the log line is what tells them apart.
    ExpectNear(helper.GetMemberPos(&leader.transform(), 3), {0, 0, 0});
    EXPECT_TRUE(world.Log().Contains("Error! memberListIndex is wrong! memberListIndex is:3"));
    ExpectNear(helper.GetMemberPos(&leader.transform(), 0), {0, 0, 0});
    EXPECT_TRUE(world.Log().Contains("Error! memberListIndex is wrong! memberListIndex is:0"));
}

// The place is found first, 1.5 per queue index along the given direction: index 2 gives z = -3,
// index 0 the point itself. The member's offset is then added, to the right of the point's facing
// and, for member 2, further back.
TEST_F(CommonmethodTest, MembersStandBesideTheirQueuePlace) {
    auto& point = engine::SceneObject::Create("queue");
    ExpectNear(helper.GetMemberPosByQueue(&point.transform(), {0, 0, -1}, 2, 1), {kRoot2, 0, -3});
    ExpectNear(helper.GetMemberPosByQueue(&point.transform(), {0, 0, -1}, 2, 2), {kRoot2, 0, -3 - kRoot2});
    ExpectNear(helper.GetMemberPosByQueue(&point.transform(), {0, 0, -1}, 0, 1), {kRoot2, 0, 0});
    point.transform().SetLocalPosition({1, 0, 1});
    point.transform().SetEulerAngles({0, 90, 0});
    // Place 1 lies at x = 1 - 1.5 = -0.5. The turned point's right is -z, which gives z = 1 - root
    // 2.
    ExpectNear(helper.GetMemberPosByQueue(&point.transform(), {-1, 0, 0}, 1, 1), {-0.5f, 0, 1 - kRoot2});
    // The zero vector of a wrong index is not relative to the point, which stands at (1, 0, 1) by
    // now.
    ExpectNear(helper.GetMemberPosByQueue(&point.transform(), {0, 0, -1}, 2, 5), {0, 0, 0});
    EXPECT_TRUE(world.Log().Contains("Error! memberListIndex is wrong! memberListIndex is:5"));
}

// The region and the current map pick a SceneArea row, whose id then picks the SceneAreaNumber
// row. On map 1 the bar leads to 103 and 3, although 201 comes first in the table; duty times
// above ignore the map.
TEST_F(CommonmethodTest, CustomersPerRegionOnTheCurrentMap) {
    tables.Row("SceneArea", "201", {{"id", "201"}, {"scene_id", "2"}, {"area_id", "bar"}})
        .Row("SceneArea", "103", {{"id", "103"}, {"scene_id", "1"}, {"area_id", "bar"}})
        .Row("SceneArea", "104", {{"id", "104"}, {"scene_id", "1"}, {"area_id", "restaurant"}})
        .Row("SceneArea", "105", {{"id", "105"}, {"scene_id", "1"}, {"area_id", "lobby"}})
        .Row("SceneAreaNumber", "201", {{"id", "201"}, {"customer_num", "9"}})
        .Row("SceneAreaNumber", "103", {{"id", "103"}, {"customer_num", "3"}})
        .Row("SceneAreaNumber", "104", {{"id", "104"}, {"customer_num", "many"}});
    tables.Install();
    EXPECT_EQ(helper.GetCustomNumByRegionName("bar"), 3);
    EXPECT_EQ(helper.GetCustomNumByRegionName("restaurant"), 0);  // not a number
    EXPECT_EQ(helper.GetCustomNumByRegionName("lobby"), 0);       // no number row
    // A bad or absent number gives 0 silently. The log line is kept for a region without a row on
    // the current map, as with the restaurant on map 2 below.
    EXPECT_FALSE(world.Log().Contains("Error! rd is null"));
    GlobalDataManater::Instance().m_mapId = "2";
    EXPECT_EQ(helper.GetCustomNumByRegionName("bar"), 9);
    EXPECT_EQ(helper.GetCustomNumByRegionName("restaurant"), 0);
    EXPECT_TRUE(world.Log().Contains("Error! rd is null"));
}

// Root and child are put into different states, stopped and paused, so that one restart has to
// bring both back to playing.
TEST_F(CommonmethodTest, RestartEffPlaysEverySystemOfTheEffectFromPausedOrStopped) {
    auto& eff = engine::SceneObject::Create("EFF_shuijiao_daren");
    auto& root = eff.AddComponent<engine::ParticleSystem>();
    auto& child = engine::SceneObject::Create("spark", &eff.transform()).AddComponent<engine::ParticleSystem>();
    auto& off = engine::SceneObject::Create("off", &eff.transform());
    auto& hidden = off.AddComponent<engine::ParticleSystem>();
    // Switched off before the first frame, so this system has not started when the restart runs,
    // and the restart must leave it that way.
    off.SetActive(false);
    world.Step();
    root.Stop(false);
    child.Pause(false);
    helper.RestartEff(&eff.transform());
    EXPECT_TRUE(root.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());  // inactive children are not listed
    // A null effect must be accepted; there is nothing to compare afterwards, so the check is that
    // the call returns.
    helper.RestartEff(nullptr);
}

}  // namespace
