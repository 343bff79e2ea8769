// Map 1's shipped population, packed as the build packs it: the scene holds the population
// manager, and its rows fill half the ready rooms when the map opens, bring guests by day and
// none at night, and staff the bar and the restaurant as hired.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

#include "characters/Area.h"
#include "characters/NPCManager.h"
#include "characters/NewNPCBase.h"
#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/BuiltinResources.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "support/ShippedContent.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/characters/ShippedContentFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;

TEST(ShippedPopulationScene, Level1HoldsThePopulationManagerOnItsNamedObject) {
    const auto scene = nlohmann::json::parse(testsupport::ShippedContent("level1/Level1.scene"));
    int managers = 0;
    for (const auto& obj : scene["objects"]) {
        if (obj.value("name", "") != "NPCManager") continue;
        ++managers;
        ASSERT_EQ(obj["components"].size(), 1u);
        EXPECT_EQ(obj["components"][0]["type"], "NPCManager");
    }
    EXPECT_EQ(managers, 1);
}

class ShippedPopulation : public charactertest::ShippedContentTest {
protected:
    ShippedPopulation() {
        Tutorial::TutorialManager::IsTutorial = false;
        Area::ResetForMapEnd();
        NewAIAssetLoad::Init();
        const size_t bodies = Manager::ExcelDataHelper::Instance().GetRowList("NewNPCInfos", "kind", "body").size();
        EXPECT_TRUE(world.StepUntil([&] { return NewAIAssetLoad::bodyList.size() == bodies; }, 30, 20000));

        // Every region of map 1 built, the guest rooms clean and empty, a born point.
        auto map = GlobalDataManater::Instance().GetCurMapData();
        for (const RowData* row : Manager::ExcelDataHelper::Instance().GetRowList("SceneArea", "scene_id", "1")) {
            auto region = std::make_shared<RegionData>();
            region->RegionId = row->id;
            region->RegionName = Manager::ExcelDataHelper::Instance().GetValue(row, "area_id");
            region->IsBuilded = true;
            map->RegionDatas.push_back(region);
            Open(region->RegionName);
        }
        Points("born_area", 1, {{0, 0, 0}});
        Points("bar", 17, {{1, 0, 0}, {2, 0, 0}});
        Points("restaurant", 16, {{3, 0, 0}, {4, 0, 0}});
        Points("manager_area", 16, {{5, 0, 0}});
    }
    ~ShippedPopulation() override { Area::ResetForMapEnd(); }
    static void At(int hour) { GlobalDataManater::Instance().m_curHour = hour; }
    NPCManager& OpenMap() {
        manager = &engine::SceneObject::Create("NPCManager").AddComponent<NPCManager>();
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("1")});
        return *manager;
    }
    // Runs the seconds frame by frame and notes every character made, also those that have
    // left again by the end.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 32);
        for (int i = 0; i < frames; ++i) {
            world.Step(1);
            for (const auto& [id, npc] : manager->newCustomList)
                if (npc) made.emplace(id, npc.Get()->npcProperty.NewNpcType);
        }
    }
    int Made(NewNPCType type) const {
        int n = 0;
        for (const auto& [id, kind] : made) n += kind == type;
        return n;
    }
    int Count(NewNPCType type) const {
        int n = 0;
        for (const auto& [id, npc] : manager->newCustomList) n += npc && npc.Get()->npcProperty.NewNpcType == type;
        return n;
    }
    NPCManager* manager = nullptr;
    std::map<int, NewNPCType> made;
};

TEST_F(ShippedPopulation, AtMapOpenHalfTheReadyRoomsAreFilledWhateverTheHour) {
    for (int hour : {3, 7, 12, 23}) {
        SCOPED_TRACE(hour);
        for (const auto& region : GlobalDataManater::Instance().GetCurMapData()->RegionDatas) region->IsEmpty = true;
        At(hour);
        NPCManager& m = OpenMap();
        EXPECT_EQ(m.curRefreshResidentList.size(), 4u);
        EXPECT_EQ(m.curFirstRefreshResidentList.size(), 6u);
        // Nine rooms: five are filled, with one to three guests each.
        EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->GetReadyRoomNum(), 4);
        const int guests = Count(NewNPCType::resident);
        EXPECT_GE(guests, 5);
        EXPECT_LE(guests, 15);
        engine::SceneObject::Destroy(&m.gameObject());
        world.Step(1);
    }
    EXPECT_FALSE(world.Log().Contains("Error! roomPeopleNum is null"));
}

TEST_F(ShippedPopulation, GuestsArriveByDayAndNotAtNight) {
    // No room is ready, so the opening fills none: each waits for its cleaning.
    for (const auto& region : GlobalDataManater::Instance().GetCurMapData()->RegionDatas)
        region->CurRoomState = RoomCleanState::Dirty;
    At(23);
    OpenMap();
    Run(60);
    EXPECT_TRUE(made.empty());
    At(12);
    Run(60);
    // Residents every 20 s in groups of one to three, tourists in pairs every 15 s.
    EXPECT_EQ(Made(NewNPCType::tourist), 8);
    EXPECT_GE(Made(NewNPCType::resident), 3);
    EXPECT_LE(Made(NewNPCType::resident), 9);
}

TEST_F(ShippedPopulation, TheBarAndTheRestaurantAreStaffedAsHiredAndTheManagerIsPlaced) {
    OpenMap();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateEmployNum, {std::string("bar"), 2, 0, 0});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateEmployNum, {std::string("restaurant"), 1, 0, 0});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_SpecialEmploy, {std::string("manager_area")});
    EXPECT_EQ(Count(NewNPCType::bartender), 2);
    EXPECT_EQ(Count(NewNPCType::chef), 1);
    EXPECT_EQ(Count(NewNPCType::manager), 1);
    EXPECT_EQ(Area::GetInstance().GetemployeeListByRegionName("bar")->size(), 2u);
    EXPECT_FALSE(world.Log().Contains("Error! npcName is null"));
}

}  // namespace
