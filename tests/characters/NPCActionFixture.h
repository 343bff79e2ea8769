#pragma once
// Step machine tests: a floor to walk on, way points of a small map (born area, front desk,
// a triple room, a restaurant, the leave area), the regions with their "SceneArea" rows, the
// registry initialised and subscribed, and persons made and entered on a row.
#include <string>
#include <vector>

#include "characters/Area.h"
#include "characters/NPCAction.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/characters/CharactersFixture.h"
#include "tests/engine/nav/NavFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace npcactiontest {

// Records the rows it starts: every start of a row dresses the character once.
class Person : public NPCAction {
public:
    std::vector<std::string> starts;
    void SetSpecialStage(const RowData* rowData) override {
        if (rowData) starts.push_back(rowData->id);
        NPCAction::SetSpecialStage(rowData);
    }
    int Starts(const std::string& id) const { return static_cast<int>(std::count(starts.begin(), starts.end(), id)); }
    const std::string Row() const { return npcData.CurActionRowData ? npcData.CurActionRowData->id : ""; }
};

class NPCActionTest : public charactertest::CharactersTest {
protected:
    NPCActionTest() {
        Tutorial::TutorialManager::IsTutorial = false;
        Area::GetInstance().SubscribeQueueMsg();
        navtest::Floor();
        At(12, 0);
        tables.Row("Config", "3", {{"id", "3"}, {"deploy", "700"}});
        tables.Row("HotelAICondition", "10027",
                   {{"id", "10027"}, {"condition_type", "1"}, {"value1", "2200"}, {"value2", "600"}});
    }
    ~NPCActionTest() override {
        Area::GetInstance().UnSubscribeQueueMsg();
    }

    // A region of the current map and its "SceneArea" row.
    RegionData& Region(const std::string& name, const std::string& id, worldtest::Cells cells = {}) {
        auto region = std::make_shared<RegionData>();
        region->RegionName = name;
        region->RegionId = id;
        region->IsBuilded = true;
        GlobalDataManater::Instance().GetCurMapData()->RegionDatas.push_back(region);
        cells.insert(cells.begin(), {{"id", id}, {"scene_id", "1"}, {"area_id", name}});
        tables.Row("SceneArea", id, cells);
        Open(name);
        return *region;
    }
    // The small map: regions, their points and rows; then the tables go in and the registry and
    // the points are made.
    void Map() {
        Region("born_area", "119", {{"area_type", "0"}});
        Region("front_desk", "101", {{"area_type", "1"}, {"wait_per_num", "3"}, {"wait_time", "30"},
                                     {"openTime", "8_0|20_0"}});
        Region("restaurant", "104", {{"area_type", "1"}, {"wait_per_num", "2"}, {"wait_time", "30"},
                                     {"openTime", "7_0|21_30"}});
        Region("triple_room_1", "115", {{"area_type", "2"}, {"room_capacity", "3"}, {"room_floor", "1"}});
        Region("leave_area", "120", {{"area_type", "0"}});
        tables.Row("SceneAreaNumber", "104", {{"id", "104"}, {"customer_num", "1"}});
        Points("born_area", 1, {{-8, 0, -8}, {-7, 0, -8}, {-6, 0, -8}});
        Points("front_desk", 2, {{0, 0, -5}});
        Points("front_desk", 22, {{-1, 0, -2}, {1, 0, -2}});
        Points("front_desk", 16, {{0, 0, 0}, {2, 0, 0}});
        Points("restaurant", 12, {{-6, 0, 2}, {-5, 0, 2}});
        Points("restaurant", 16, {{-6, 0, 4}});
        Points("triple_room_1", 3, {{5, 0, 3}});
        Points("triple_room_1", 10, {{4, 0, 6}, {5, 0, 6}, {6, 0, 6}});
        Points("triple_room_1", 15, {{4, 0, 4}, {6, 0, 4}});
        Points("leave_area", 28, {{-8, 0, 8}});
        Install();
    }
    void Install() {
        tables.Install();
        PointManager::AddMovePathPoints();
        Area::InitAreaQueueList();
        Area::InitAreaEmployeeNumDic();
        Area::InitAreaPeopleDic();
    }

    // An action row: cells by column; "next" fills nextAction1.
    void Step(const std::string& id, worldtest::Cells cells) {
        cells.insert(cells.begin(), {"action_id", id});
        tables.Row("HotelAIAction", id, cells);
    }
    static const RowData* ActionRow(const std::string& id) {
        return Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", id);
    }

    // A person standing at a born point, not entered yet.
    Person& Make(const std::string& name, NewNPCType kind = NewNPCType::resident, engine::Vector3 at = {-8, 0, -8}) {
        auto& root = engine::SceneObject::Create(name);
        root.transform().SetLocalPosition(at);
        engine::SceneObject::Create("Body", &root.transform());
        Person& p = root.AddComponent<Person>();
        p.npcProperty.NewID = ++ids;
        p.npcProperty.NewNpcType = kind;
        p.npcProperty.CurNpcAge = "1";
        p.npcProperty.CurNpcSex = "1";
        p.SetCurNpcType(kind);
        p.npcGameState.IsLeader = true;
        p.npcData.PeopleNum = 1;
        return p;
    }
    void Enter(Person& p, const std::string& row) {
        p.Entrance(p.curNpcType, ActionRow(row), p.npcProperty.CurNpcSex, p.npcProperty.CurNpcAge);
    }
    // Leader first, members after, as the population manager forms a walking group.
    std::vector<Person*> Group(int size) {
        std::vector<Person*> group;
        for (int i = 0; i < size; ++i)
            group.push_back(&Make("resident" + std::to_string(ids + 1), NewNPCType::resident,
                                  {-8.f + static_cast<float>(i), 0, -8}));
        Person& leader = *group[0];
        for (Person* p : group) {
            p->npcData.PeopleNum = size;
            p->npcGameState.CurCompanyType = CompanyType::startCompany;
            if (p == &leader) continue;
            p->npcGameState.IsLeader = false;
            p->npcData.LeaderTran = engine::Ref<ActionBase>(leader);
            leader.AddMemberList(p);
        }
        return group;
    }

    static void At(int hour, int minute) {
        GlobalDataManater::Instance().m_curHour = hour;
        GlobalDataManater::Instance().m_curMinute = minute;
    }
    static std::shared_ptr<RegionData> Room(const std::string& name) {
        return GlobalDataManater::Instance().GetRegion(name);
    }
    // Way points held by anyone.
    static int Held() {
        int n = 0;
        for (const auto& [name, list] : PointManager::GetMovePointsTransList())
            for (const auto& point : list)
                if (point && point->GetComponent<PointRecord>()->useing) ++n;
        return n;
    }
    static int Held(const std::string& region, int type) { return PointManager::GetOccupiedPointNum(region, type); }
    static int Count(const std::string& area) { return Area::GetAreaPeopleNumByRegionName(area); }

    // Steps until the condition holds, at most the seconds of virtual time given.
    bool Until(const std::function<bool()>& condition, double seconds = 30) {
        for (int f = 0; f < static_cast<int>(seconds * 32); ++f) {
            if (condition()) return true;
            world.Step();
        }
        return condition();
    }

    int ids = 0;
};

}  // namespace npcactiontest
