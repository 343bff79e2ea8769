// Map 1's hired staff on the shipped content, with the scene's own population manager: the
// scene driver's staff counts put the front desk's receptionists, the power room's engineers,
// the storehouse's cleaners and the attendants of the slot hall and the chip room on duty at
// staff points of their own; more hires bring more,
// a dismissal sends the last ones walking out and off the map. The storehouse's cleaners clean
// the rooms guests leave dirty and come back. The manager and the general managers have looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "characters/Area.h"
#include "characters/NPCAction.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/Define.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/PollUntil.h"
#include "tests/characters/Map1PeopleFixture.h"
#include "tests/world/Map1CasinoSnapshot.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

constexpr int kStaffPoint = 16;

class Map1Staff : public map1test::Map1People {
protected:
    // The slot hall and the chip room are owned too, so that their staff come on duty.
    Map1Staff() { snapshot = map1test::Map1SnapshotWithCasino(); }
    bool Open() {
        // The server answers the heartbeat. Unanswered, each one ends the connection and the
        // client reconnects; a request made before the reconnection's connect is through stops
        // game time behind the reconnection box, so the run would hang on the peer's speed.
        server.Reply("9998", {{"a003", "{1}"}});
        NewAIAssetLoad::Init();
        if (!LoadMap1(bus)) return false;
        engine::SceneObject* object = engine::SceneObject::Find("NPCManager");
        manager = object ? object->GetComponent<NPCManager>() : nullptr;
        return manager != nullptr;
    }
    static std::vector<NewNPCBase*> OnDuty(const std::string& region) {
        std::vector<NewNPCBase*> out;
        if (Area::StaffList* list = Area::GetInstance().GetemployeeListByRegionName(region))
            for (const auto& s : *list)
                if (NewNPCBase* npc = s.Get()) out.push_back(npc);
        return out;
    }
    bool Alive(const NewNPCBase* npc) const {
        for (const auto& [id, live] : manager->newCustomList)
            if (live.Get() == npc) return true;
        return false;
    }
    static std::string Row(const NewNPCBase* npc) {
        return npc->npcData.CurActionRowData ? npc->npcData.CurActionRowData->id : "";
    }
    static float Flat(engine::Vector3 a, engine::Vector3 b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    }
    // How far the position is from the nearest point where people leave the map.
    static float ToLeavePoint(engine::Vector3 at) {
        float best = 1e9f;
        if (const auto* points = PointManager::GetRoomTransformMovePoints("leave_area"))
            for (const auto& p : *points)
                if (p && p->GetComponent<PointRecord>()->pointType == static_cast<int>(NPCPointType::LeavePoint))
                    best = std::min(best, Flat(at, p->transform().Position()));
        return best;
    }
    // Frames; a heartbeat that went out waits, on the wall clock and without a frame, for its
    // answer, so that it is taken in at the next frame whatever the peer's speed.
    void Step(int frames = 1) {
        for (int f = 0; f < frames; ++f) {
            world.Step();
            if (socket->m_requestHeart && !testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 10)) {
                ADD_FAILURE() << "the heartbeat went unanswered";
                return;
            }
        }
    }
    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds / world.FrameTime()))); }
    // Steps up to the game minutes given until the condition holds.
    bool Until(const std::function<bool()>& condition, int gameMinutes) {
        const int frames = static_cast<int>(gameMinutes * GlobalDataManater::MinuteInterval / world.FrameTime());
        for (int f = 0; f < frames && !condition(); ++f) Step();
        return condition();
    }
    // Game time ran throughout: the connection was never lost.
    void TearDown() override {
        EXPECT_FALSE(world.Log().Contains("Socket----:Disconnect"));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
    void ExpectNoLookOrKindErrors() {
        for (const char* line : {"Error! rows is null", "Error! npcType is none!", "no region on this map",
                                 "Error! npcName is null", "Error! ob is null", "Error! MoveTranBody is null"})
            EXPECT_FALSE(world.Log().Contains(line)) << line;
    }

    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish,
                                 GameEvents::Msg_LeaveSceneEvent};
    NPCManager* manager = nullptr;
};

struct Post {
    const char* region;
    NewNPCType kind;
    std::set<std::string> rows;  // the rows of its shift
    // The ground floor's posts have a walkable way to the road's end; the second floor's are
    // reached by the lift, which the leave step does not take.
    bool walksOut;
};

TEST_F(Map1Staff, HiredStaffComeOnDutyAtTheirOwnPostsAndTheDismissedWalkOut) {
    ASSERT_TRUE(Open());
    const Post posts[] = {
        {"front_desk", NewNPCType::waiter, {"2001"}, true},
        {"power_area", NewNPCType::waiter, {"2005"}, false},
        {"storehouse", NewNPCType::cleaner, {"2010", "2012", "2013", "2014", "2015"}, true},
        {"slot_machine", NewNPCType::waiter, {"2045"}, true},
        {"chip_room", NewNPCType::waiter, {"2046"}, true},
    };
    for (const Post& post : posts) {
        SCOPED_TRACE(post.region);
        // The login's day count: one on duty since the map opened.
        ASSERT_EQ(OnDuty(post.region).size(), 1u);
        const std::shared_ptr<RegionData> region = GlobalDataManater::Instance().GetRegion(post.region);
        ASSERT_NE(region, nullptr);
        region->UpdateEmloy(3, 0);
        const std::vector<NewNPCBase*> staff = OnDuty(post.region);
        ASSERT_EQ(staff.size(), 3u);
        std::set<const engine::SceneObject*> points;
        for (NewNPCBase* npc : staff) {
            SCOPED_TRACE(npc->gameObject().Name());
            EXPECT_EQ(npc->npcProperty.NewNpcType, post.kind);
            engine::SceneObject* point = npc->npcData.StartPoint.Get();
            ASSERT_NE(point, nullptr);
            const PointRecord& record = *point->GetComponent<PointRecord>();
            EXPECT_EQ(record.regionName, post.region);
            EXPECT_EQ(record.pointType, kStaffPoint);
            EXPECT_TRUE(record.useing);
            points.insert(point);
            EXPECT_LT(Flat(npc->transform().Position(), point->transform().Position()), 0.05f);
            EXPECT_FALSE(npc->npcData.BaseBody.empty());  // dressed in the look of its kind
            EXPECT_NE(npc->npcGameComponent.MoveTranHead.Get(), nullptr);
        }
        EXPECT_EQ(points.size(), 3u);

        // A while on duty: still listed, on the rows of their shift.
        Seconds(20);
        EXPECT_EQ(OnDuty(post.region), staff);
        for (NewNPCBase* npc : staff) EXPECT_TRUE(post.rows.count(Row(npc))) << Row(npc);

        // Down to one: the last two walk to the road's end and leave the map; their posts are free.
        const size_t left = bus.entries.size();
        const std::vector<int> ids = {staff[1]->npcProperty.NewID, staff[2]->npcProperty.NewID};
        // Held by handle from here: a character that has left is destroyed.
        const engine::Ref<NewNPCBase> walker(staff[2]);
        const engine::Vector3 from = staff[2]->transform().Position();
        region->UpdateEmloy(1, 0);
        EXPECT_EQ(OnDuty(post.region), std::vector<NewNPCBase*>{staff[0]});
        for (NewNPCBase* npc : {staff[1], staff[2]}) {
            EXPECT_TRUE(npc->npcGameState.IsFire);
            EXPECT_EQ(Row(npc), Define::EmployeeLeaveSceneID);
        }
        EXPECT_EQ(PointManager::GetOccupiedPointNum(post.region, kStaffPoint), 1);
        Step(32);
        if (post.walksOut) {
            ASSERT_NE(walker.Get(), nullptr);
            EXPECT_GT(Flat(walker.Get()->transform().Position(), from), 0.5f);  // on its way
        }
        engine::Vector3 last = from;
        const auto gone = [&] {
            if (const NewNPCBase* w = walker.Get()) last = w->transform().Position();
            for (int id : ids)
                if (manager->newCustomList.count(id)) return false;
            return true;
        };
        ASSERT_TRUE(Until(gone, 240));
        if (post.walksOut) EXPECT_LT(ToLeavePoint(last), 1.0f);  // it left there, not at its post
        size_t theirs = 0;
        for (size_t i = left; i < bus.entries.size(); ++i)
            if (bus.entries[i].name == GameEvents::Msg_LeaveSceneEvent)
                theirs += std::count(ids.begin(), ids.end(), std::any_cast<int>(bus.entries[i].args.at(0)));
        EXPECT_EQ(theirs, 2u);  // each left once, through its leave row
        EXPECT_TRUE(Alive(staff[0]));
        EXPECT_EQ(OnDuty(post.region), std::vector<NewNPCBase*>{staff[0]});
    }
    ExpectNoLookOrKindErrors();
}

TEST_F(Map1Staff, TheStorehousesCleanerCleansADirtyRoomAndComesBack) {
    ASSERT_TRUE(Open());
    const std::vector<NewNPCBase*> staff = OnDuty("storehouse");
    ASSERT_EQ(staff.size(), 1u);
    NewNPCBase& cleaner = *staff[0];
    engine::SceneObject* post = cleaner.npcData.StartPoint.Get();
    ASSERT_NE(post, nullptr);
    auto map = GlobalDataManater::Instance().GetCurMapData();
    const std::string room = "room_1";  // floor 1
    ASSERT_NE(GlobalDataManater::Instance().GetRegion(room), nullptr);
    map->DirtyRoom(room);
    ASSERT_EQ(map->GetDirtyRoomNameByFloorName(1), room);
    ASSERT_TRUE(Until([&] { return cleaner.npcData.CurCleaningRoomName == room; }, 30)) << Row(&cleaner);
    ASSERT_TRUE(Until([&] { return GlobalDataManater::Instance().GetRegion(room)->CurRoomState == RoomCleanState::Clean; },
                      120))
        << Row(&cleaner);
    ASSERT_TRUE(Until([&] { return Row(&cleaner) == "2010"; }, 60)) << Row(&cleaner);
    EXPECT_EQ(cleaner.npcData.StartPoint.Get(), post);
    EXPECT_LT(Flat(cleaner.transform().Position(), post->transform().Position()), 0.05f);
    EXPECT_EQ(OnDuty("storehouse"), staff);
    ExpectNoLookOrKindErrors();
}

TEST_F(Map1Staff, TheManagerAndEachGeneralManagerWearTheirOwnLook) {
    ASSERT_TRUE(Open());
    // The manager the scene driver placed at the map's opening.
    std::vector<NewNPCBase*> managers;
    for (const auto& [id, npc] : manager->newCustomList)
        if (npc && npc.Get()->npcProperty.NewNpcType == NewNPCType::manager) managers.push_back(npc.Get());
    ASSERT_FALSE(managers.empty());
    EXPECT_EQ(managers[0]->npcData.BaseBody, "M_jingli");
    EXPECT_EQ(managers[0]->npcData.BaseHead, "NPC_tou_yuangong");
    // The general managers as the recruiting page makes them: men, in a window.
    const std::pair<NewNPCType, const char*> looks[] = {{NewNPCType::buildmanager, "M_jianzaojingli"},
                                                        {NewNPCType::advertisingmanager, "M_guanggaojingli"},
                                                        {NewNPCType::earningsmanager, "M_shouyijingli"}};
    for (const auto& [kind, body] : looks) {
        SCOPED_TRACE(body);
        NewNPCBase* figure = NPCManager::GetInstance().NewEntrance(kind, nullptr, nullptr, "1", "1", 1, false, true, "");
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->npcData.BaseBody, body);
    }
    ExpectNoLookOrKindErrors();
}

}  // namespace
