// The shipped behaviour rows on the shipped map 1: a family of three queues at the desk, checks
// in, splits in its room, sleeps until the wake-up time, gathers, checks out and leaves; the
// receptionist keeps the desk; a cleaner cleans the room they left dirty. Tourists ride the
// cable car and ski, rest, drink and eat, and leave. Every point anyone held is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/ObjectPoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "tests/characters/Map1PeopleFixture.h"
#include "world/MapData.h"

namespace {

class Map1Steps : public map1test::Map1People {
protected:
    Map1Steps() { population = false; }  // the test makes its own characters
    // Map 1 logged in without its own population, its way points and area registries ready, and
    // a parent for the test's people where the scene keeps its characters.
    bool Open(testsupport::BusRecorder& bus) {
        NewAIAssetLoad::Init();
        if (!LoadMap1(bus)) return false;
        PointManager::AddMovePathPoints();
        Area::InitAreaQueueList();
        Area::InitAreaPeopleDic();
        Area::InitAreaEmployeeNumDic();
        Area::GetInstance().SubscribeQueueMsg();
        parent = &engine::SceneObject::Create("PersonParent");
        if (engine::SceneObject* equip = engine::SceneObject::Find("EquipParent"))
            parent->transform().SetPosition(equip->transform().Position());
        return true;
    }
    // A person as the population manager makes one: a pooled body of its age and sex under a
    // new root standing on a free point of the type in the region.
    NPCAction* Make(NewNPCType kind, const std::string& region, NPCPointType type, const std::string& age = "1",
                    const std::string& sex = "1") {
        const NewNPCInfos* body = nullptr;
        for (const auto& entry : NewAIAssetLoad::bodyList)
            if (entry.age == age && entry.sex == sex) body = body ? body : &entry;
        engine::SceneObject* point = PointManager::GetMovePointTran(region, static_cast<int>(type));
        engine::SceneObject* model = body ? ObjectPoolManager::Instance().GetObject(body->name) : nullptr;
        if (!point || !model) return nullptr;
        const int id = ++ids;
        engine::SceneObject& root = engine::SceneObject::Create("person" + std::to_string(id));
        root.transform().SetParent(&parent->transform(), false);
        model->transform().SetParent(&root.transform(), false);
        model->transform().SetLocalPosition({});
        root.transform().SetLocalPosition(point->transform().LocalPosition());
        root.SetActive(true);
        NPCAction& npc = root.AddComponent<NPCAction>();
        npc.SetCurNpcType(kind);
        npc.npcProperty.NewID = id;
        npc.npcProperty.NewNpcType = kind;
        npc.npcProperty.CurNpcAge = age;
        npc.npcProperty.CurNpcSex = sex;
        npc.npcGameState.IsLeader = true;
        npc.npcData.PeopleNum = 1;
        npc.npcData.StartPoint = engine::Ref<engine::SceneObject>(*point);
        return &npc;
    }
    static void Enter(NPCAction& npc, const std::string& row) {
        npc.Entrance(npc.curNpcType, Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", row),
                     npc.npcProperty.CurNpcSex, npc.npcProperty.CurNpcAge);
    }
    static std::string Row(const NPCAction& npc) {
        return npc.npcData.CurActionRowData ? npc.npcData.CurActionRowData->id : "";
    }
    static int Held() {
        int n = 0;
        for (const auto& [name, list] : PointManager::GetMovePointsTransList())
            for (const auto& point : list)
                if (point && point->GetComponent<PointRecord>()->useing) ++n;
        return n;
    }
    // Steps until the condition holds or the game clock has gone on by the minutes given.
    bool Until(const std::function<bool()>& condition, int gameMinutes) {
        auto& clock = GlobalDataManater::Instance();
        const int start = clock.TotalMinutes();
        // A clock that stops (time scale 0) ends the wait too.
        const int frames = static_cast<int>(3 * gameMinutes * GlobalDataManater::MinuteInterval / world.FrameTime());
        for (int f = 0; f < frames; ++f) {
            if (condition()) return true;
            if ((clock.TotalMinutes() - start + 24 * 60) % (24 * 60) >= gameMinutes) return false;
            world.Step();
        }
        return condition();
    }

    engine::SceneObject* parent = nullptr;
    int ids = 0;
};

TEST_F(Map1Steps, AFamilyStaysTheNightAndACleanerCleansTheirRoom) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish,
                                 GameEvents::Msg_LeaveSceneEvent, GameEvents::Msg_CreateEventProgressBar};
    engine::Random::Seed(5);
    ASSERT_TRUE(Open(bus));
    ASSERT_FALSE(NewAIAssetLoad::bodyList.empty());
    GlobalDataManater::Instance().SetGameTime(5, 20);

    NPCAction* receptionist = Make(NewNPCType::waiter, "front_desk", NPCPointType::StaffPoint);
    NPCAction* cleaner = Make(NewNPCType::cleaner, "rest_area", NPCPointType::CleanPoint, "1", "0");
    std::vector<NPCAction*> family = {Make(NewNPCType::resident, "born_area", NPCPointType::BornPoint),
                                      Make(NewNPCType::resident, "born_area", NPCPointType::BornPoint, "1", "0"),
                                      Make(NewNPCType::resident, "born_area", NPCPointType::BornPoint, "0", "1")};
    ASSERT_TRUE(receptionist && cleaner);
    for (NPCAction* p : family) ASSERT_NE(p, nullptr);
    NPCAction& leader = *family[0];
    for (NPCAction* p : family) {
        p->npcData.PeopleNum = 3;
        p->npcGameState.CurCompanyType = CompanyType::startCompany;
        if (p == &leader) continue;
        p->npcGameState.IsLeader = false;
        p->npcData.LeaderTran = engine::Ref<ActionBase>(leader);
        leader.AddMemberList(p);
    }
    Enter(*receptionist, "2001");
    Enter(*cleaner, "2010");
    for (NPCAction* member : {family[1], family[2]}) Enter(*member, "1001");
    Enter(leader, "1001");
    EXPECT_EQ(Area::GetInstance().GetEmployeeNumByRegionName("front_desk"), 1);

    // In line, served at a check-in point, into a room that holds all three.
    ASSERT_TRUE(Until([&] {
        return std::all_of(family.begin(), family.end(), [](NPCAction* p) { return Row(*p) == "1008"; });
    }, 40)) << Row(*family[0]) << " " << Row(*family[1]) << " " << Row(*family[2]);
    const std::string room = leader.npcData.LiveRoomName;
    ASSERT_FALSE(room.empty());
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName(room), 3);
    EXPECT_FALSE(GlobalDataManater::Instance().GetRegion(room)->IsEmpty);
    for (NPCAction* p : family) {
        EXPECT_EQ(p->npcData.LiveRoomName, room);
        EXPECT_TRUE(p->isWaitTime);
    }
    EXPECT_GE(bus.Count(GameEvents::Msg_CreateEventProgressBar), 1u);  // the check-in bar

    // Up at six: the room is dirty, the family gathers, checks out and walks out to the road's end.
    ASSERT_TRUE(Until([&] { return bus.Count(GameEvents::Msg_LeaveSceneEvent) > 0; }, 240))
        << Row(*family[0]) << " " << Row(*family[1]) << " " << Row(*family[2]) << " stay "
        << leader.npcData.BeginStayWaitSwit << " " << leader.npcData.StayWaitStartTime << "/" << leader.npcData.StayWaitEndTime
        << " delay " << leader.npcData.BeginEndDelayWaitSwit << " " << leader.npcData.EndDelayWaitStartTime << "/"
        << leader.npcData.EndDelayWaitEndTime << " begin " << leader.npcGameState.begin << " clock "
        << GlobalDataManater::Instance().CurHour() << ":" << GlobalDataManater::Instance().CurMinute();
    EXPECT_EQ(std::any_cast<int>(bus.First(GameEvents::Msg_LeaveSceneEvent)->args[0]), leader.npcProperty.NewID);
    EXPECT_TRUE(GlobalDataManater::Instance().GetRegion(room)->IsEmpty);
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName(room), 0);
    for (NPCAction* p : family) EXPECT_EQ(p->npcGameState.CurCompanyType, CompanyType::startCompany);

    // The cleaner goes round the room and it is clean again; it comes back and holds nothing.
    ASSERT_TRUE(Until([&] {
        return GlobalDataManater::Instance().GetRegion(room)->CurRoomState == RoomCleanState::Clean &&
               Row(*cleaner) == "2010";
    }, 120)) << Row(*cleaner);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Area::GetInstance().GetEmployeeNumByRegionName("front_desk"), 1);
    Area::GetInstance().UnSubscribeQueueMsg();
}

TEST_F(Map1Steps, TouristsTakeEveryAttractionAndLeave) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish,
                                 GameEvents::Msg_LeaveSceneEvent, GameEvents::Msg_MakeVehicleWorking};
    engine::Random::Seed(11);
    ASSERT_TRUE(Open(bus));
    GlobalDataManater::Instance().SetGameTime(5, 0);  // night: the bar is open too
    std::vector<NPCAction*> tourists;
    std::map<std::string, int> visited;
    for (int i = 0; i < 16; ++i) {
        NPCAction* t = Make(NewNPCType::tourist, "born_area", NPCPointType::BornPoint, i % 2 ? "1" : "0");
        ASSERT_NE(t, nullptr);
        Enter(*t, "1020");
        tourists.push_back(t);
    }
    const auto gone = [&] { return bus.Count(GameEvents::Msg_LeaveSceneEvent) == tourists.size(); };
    ASSERT_TRUE(Until([&] {
        for (NPCAction* t : tourists) ++visited[Row(*t)];
        return gone();
    }, 360)) << bus.Count(GameEvents::Msg_LeaveSceneEvent) << " left" << [&] {
        std::string rows;
        for (NPCAction* t : tourists)
            rows += " " + Row(*t) + (t->npcGameState.WaitCableCar ? "w" : "") + (t->npcGameState.InCableCar ? "c" : "") +
                    (t->npcGameState.begin ? "b" : "");
        return rows;
    }();
    // Skiing (after the cable car), the deck chairs, the bar, the restaurant.
    for (const char* row : {"1026", "1031", "1041", "1013"}) EXPECT_GT(visited[row], 0) << row;
    EXPECT_GE(bus.Count(GameEvents::Msg_MakeVehicleWorking), 1u);
    EXPECT_EQ(Held(), 0);
    EXPECT_TRUE(Area::GetAreaQueueDic().get("ski_resort") == nullptr || Area::GetAreaQueueCount("ski_resort") == 0);
    Area::GetInstance().UnSubscribeQueueMsg();
}

}  // namespace
