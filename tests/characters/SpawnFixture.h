#pragma once
// Population manager tests: a small map with a born point, three guest rooms of one, two and
// three beds, a bar and a lobby with staff points, bodies of every age and sex in the
// catalogue's pools, and a manager on the scene object "NPCManager" that loads its rows when
// the test fires "Msg_LoadingMapFinish". Steps do nothing (no action type, ended by no event),
// so characters stay where they were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "characters/Area.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewNPCBase.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/DocumentAsset.h"
#include "startup/assets/AssetManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/characters/CharactersFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace spawntest {

constexpr int kBorn = static_cast<int>(NPCPointType::BornPoint);
constexpr int kLuggage = static_cast<int>(NPCPointType::LuggagePoint);
constexpr int kStaff = static_cast<int>(NPCPointType::StaffPoint);
constexpr int kStand = static_cast<int>(NPCPointType::SpecialStaffPoint);
constexpr int kLineUp = static_cast<int>(NPCPointType::LineUpPoint);  // shared: never held

class SpawnTest : public charactertest::CharactersTest {
public:  // the case tables arrange through these
    SpawnTest() {
        Tutorial::TutorialManager::IsTutorial = false;
        Area::ResetForMapEnd();
        Body("1", "body_man", "1", "1");
        Body("2", "body_woman", "0", "1");
        Body("3", "body_boy", "1", "0");
        Body("4", "body_girl", "0", "0");
        Condition("always", "1", "0", "2359");
        Condition("never", "9");
        Condition("switch", "2", "switch_area");  // holds while "switch_area" is being built
        Stand("5001", "");
        Stand("5002", "");
        Stand("2001", "bar", kStaff);
        Stand("2002", "bar", kStand);
        Stand("2003", "bar", kStaff);
        Stand("2101", "lobby", kLineUp);
        Stand("2040", "manager_area", kStaff);
        tables.Row("HotelAIAction", "1100",
                   {{"id", "1100"}, {"action_id", "1100"}, {"action_type", "1"}, {"area_id", "leave_area"},
                    {"targetPoint_type", "28"}, {"end_type", "2"}});

        Region("born_area", "0");
        Region("bar", "1", "bartender");
        Region("lobby", "1", "waiter");
        Region("manager_area", "4", "manager");
        Region("room_a", "2", "", "1");
        Region("room_b", "2", "", "2");
        Region("room_c", "2", "", "3");
        Region("switch_area", "0");
        Points("born_area", kBorn, {{0, 0, 0}});
        Points("bar", kStaff, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
        Points("bar", kStand, {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}});
        Points("lobby", kLineUp, {{0, 0, 5}});
        Points("manager_area", kStaff, {{9, 0, 9}, {9, 0, 8}});
        Points("room_a", kLuggage, {{10, 0, 0}});
        Points("room_b", kLuggage, {{20, 0, 0}});
        Points("room_c", kLuggage, {{30, 0, 0}});
    }
    ~SpawnTest() override {
        Tutorial::TutorialManager::IsTutorial = false;
        Area::ResetForMapEnd();
    }

    // ---- Tables (before Start) ----
    void Body(const std::string& id, const std::string& name, const std::string& sex, const std::string& age) {
        tables.Row("NewNPCInfos", id,
                   {{"id", id}, {"des", "body"}, {"name", name}, {"type", "human"}, {"kind", "body"}, {"sex", sex},
                    {"age", age}});
        bodies.push_back(name);
    }
    void Condition(const std::string& id, const std::string& type, const std::string& v1 = "",
                   const std::string& v2 = "") {
        tables.Row("HotelAICondition", id,
                   {{"id", id}, {"condition_type", type}, {"value1", v1}, {"value2", v2}});
    }
    // A step of the area at a point of the type that does nothing and waits for no event.
    void Stand(const std::string& id, const std::string& area, int pointType = 0) {
        tables.Row("HotelAIAction", id,
                   {{"id", id}, {"action_id", id}, {"action_type", ""}, {"area_id", area},
                    {"targetPoint_type", pointType ? std::to_string(pointType) : ""}, {"end_type", "0"}});
    }
    void Region(const std::string& name, const std::string& areaType, const std::string& staffType = "",
                const std::string& capacity = "0") {
        const std::string id = std::to_string(101 + regionOrder.size());
        regionOrder.push_back(name);
        tables.Row("SceneArea", id,
                   {{"id", id}, {"scene_id", "1"}, {"area_id", name}, {"area_type", areaType},
                    {"staff_type", staffType}, {"room_capacity", capacity}, {"wait_per_num", "3"}});
        Open(name);
    }
    struct FactoryRow {
        std::string group = "0";
        std::string type = "";
        std::string region = "";
        std::string roles = "101";
        std::string action = "5001";
        std::string condition = "always";
        std::string interval = "0";
        std::string rate = "";
    };
    void Factory(const FactoryRow& r, const std::string& scene = "1") {
        const std::string id = std::to_string(++factoryCount);
        tables.Row("HotelAIFactory", id,
                   {{"id", id}, {"scene_id", scene}, {"group_type", r.group}, {"npc_type", r.type},
                    {"regionname", r.region}, {"role_type", r.roles}, {"action_id", r.action},
                    {"condition_id", r.condition}, {"time_interval", r.interval}, {"refresh_rate", r.rate}});
    }
    // A general row that never holds: the tick needs one to run at all.
    void IdleGeneralRow() { Factory({.type = "tourist", .condition = "never"}); }

    // ---- The map ----
    // Installs the tables, fills the catalogue, makes the regions and the manager, and loads the
    // map unless load is false.
    NPCManager& Start(bool load = true) {
        tables.Row("Config", "5", {{"id", "5"}, {"deploy", deploy}});
        tables.Install();
        for (const std::string& name : bodies) {
            using Json = nlohmann::ordered_json;
            auto doc = engine::DocumentAsset::Parse(
                name, Json{{"kind", "template"},
                           {"root", Json{{"name", name}, {"children", Json::array({Json{{"name", "Mesh"}}})}}}}
                          .dump());
            Brindle::Asset::AssetManager::Instance().pushCache(GameConfigs::GetUIPath(name), doc);
        }
        NewAIAssetLoad::Init();
        auto map = GlobalDataManater::Instance().GetCurMapData();
        map->RegionDatas.clear();
        for (size_t i = 0; i < regionOrder.size(); ++i) {
            auto region = std::make_shared<RegionData>();
            region->RegionName = regionOrder[i];
            region->RegionId = std::to_string(101 + i);
            region->IsBuilded = true;
            map->RegionDatas.push_back(region);
        }
        RegionOf("switch_area")->IsBuilded = false;
        Switch(true);
        manager = &engine::SceneObject::Create("NPCManager").AddComponent<NPCManager>();
        if (load) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("1")});
        return *manager;
    }
    static std::shared_ptr<RegionData> RegionOf(const std::string& name) {
        return GlobalDataManater::Instance().GetRegion(name);
    }
    // Makes conditions "switch" hold or not.
    static void Switch(bool on) { RegionOf("switch_area")->SurplusBuildTime = on ? 60 : 0; }

    // One spawn tick: 0.5 s of frames.
    void Ticks(int n) { world.Seconds(0.5 * n); }
    static void Fire(const char* msg, const std::vector<std::any>& args = {}) {
        MsgDispatcher::GetInstance().Fire(msg, args);
    }

    // The live characters of the manager in id order.
    std::vector<NewNPCBase*> Live() const {
        std::vector<NewNPCBase*> out;
        for (const auto& [id, npc] : manager->newCustomList)
            if (NewNPCBase* p = npc.Get()) out.push_back(p);
        return out;
    }
    std::vector<NewNPCBase*> OfKind(NewNPCType type) const {
        std::vector<NewNPCBase*> out;
        for (NewNPCBase* p : Live())
            if (p->npcProperty.NewNpcType == type) out.push_back(p);
        return out;
    }
    // The leaders in id order: one per group.
    std::vector<NewNPCBase*> Leaders() const {
        std::vector<NewNPCBase*> out;
        for (NewNPCBase* p : Live())
            if (p->npcGameState.IsLeader) out.push_back(p);
        return out;
    }
    static std::vector<std::string> Staff(const std::string& region) {
        std::vector<std::string> out;
        if (Area::StaffList* list = Area::GetInstance().GetemployeeListByRegionName(region))
            for (const auto& s : *list)
                if (s) out.push_back(s.Get()->gameObject().Name());
        return out;
    }
    static std::string Step(const ActionBase* npc) {
        return npc->npcData.CurActionRowData ? npc->npcData.CurActionRowData->id : "";
    }

    NPCManager* manager = nullptr;
    std::string deploy = "50";  // percent of the ready rooms filled at load
    std::vector<std::string> bodies;
    std::vector<std::string> regionOrder;
    int factoryCount = 0;
};

}  // namespace spawntest
