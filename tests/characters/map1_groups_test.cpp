// Groups on the shipped map 1, made by the population manager on the map's own guest rows at
// each of its born points: leader and members start where a guest may walk, so each of them
// takes its destinations and none is left behind where it was made.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "characters/AIActionTable.h"
#include "characters/Area.h"
#include "characters/Commonmethod.h"
#include "characters/NPCAction.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "tests/characters/Map1PeopleFixture.h"

namespace {

constexpr int kGuestMask = 81;

class Map1Groups : public map1test::Map1People {
protected:
};

TEST_F(Map1Groups, GroupsMadeAtEveryBornPointStartOnTheMeshAndWalkOff) {
    server.Reply("9998", {{"a003", "39320"}});
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    NewAIAssetLoad::Init();
    ASSERT_TRUE(LoadMap1(bus));
    for (int i = 0; i < 2000 && NewAIAssetLoad::bodyList.empty(); ++i) world.Step();
    engine::SceneObject* holder = engine::SceneObject::Find("NPCManager");
    NPCManager* manager = holder ? holder->GetComponent<NPCManager>() : nullptr;
    ASSERT_NE(manager, nullptr);
    const auto born = PointManager::GetAllMovePointTran("born_area", static_cast<int>(NPCPointType::BornPoint));
    ASSERT_TRUE(born && !born->empty());

    // A born point and the places of a leader's two members beside it.
    for (engine::SceneObject* point : *born) {
        const engine::Vector3 at = point->transform().Position();
        SCOPED_TRACE("born point at " + std::to_string(at.x) + "," + std::to_string(at.z));
        EXPECT_TRUE(engine::NavMesh::SamplePosition(at, 1.0f, kGuestMask));
        for (int member : {1, 2})
            EXPECT_TRUE(engine::NavMesh::SamplePosition(
                Commonmethod::GetInstance().GetMemberPos(&point->transform(), member), 1.0f, kGuestMask));
    }

    // Every guest row of the map, as a group of its roles, at every born point.
    auto& tables = Manager::ExcelDataHelper::Instance();
    std::vector<std::pair<NewNPCType, const RowData*>> rows;
    for (const RowData* row : manager->curSceneFactoryList)
        if (tables.GetValue(row, "npc_type") == "tourist") rows.push_back({NewNPCType::tourist, row});
    for (const RowData* row : manager->curRefreshResidentList) rows.push_back({NewNPCType::resident, row});
    ASSERT_FALSE(rows.empty());
    GlobalDataManater::Instance().SetGameTime(9, 0);
    engine::Random::Seed(20261228);
    world.Log().Clear();
    std::set<int> before;
    for (const auto& [id, npc] : manager->newCustomList) before.insert(id);
    std::vector<std::pair<engine::Ref<NewNPCBase>, engine::Vector3>> made;
    for (engine::SceneObject* point : *born)
        for (const auto& [type, row] : rows) {
            const size_t before = manager->newCustomList.size();
            manager->NewFormTheCompany(type, point, AIActionTable::GetActionRow(tables.GetValue(row, "action_id")),
                                       NPCManager::GetRefreshNPCType(tables.GetValue(row, "role_type")), false, true, "");
            EXPECT_GT(manager->newCustomList.size(), before);
        }
    for (const auto& [id, npc] : manager->newCustomList)
        if (npc && !before.count(id))
            made.emplace_back(npc, npc->transform().Position());
    ASSERT_GT(made.size(), rows.size() * born->size());  // groups of two and three among them

    world.Seconds(20);
    EXPECT_EQ(world.Log().Count("is not on the navigation mesh"), 0u);
    for (const auto& [ref, start] : made) {
        const NewNPCBase* npc = ref.Get();
        if (!npc) continue;  // gone on its way
        SCOPED_TRACE(npc->gameObject().Name() + (npc->npcGameState.IsLeader ? " (leader)" : " (member)"));
        const engine::Vector3 at = npc->transform().Position();
        EXPECT_TRUE(engine::NavMesh::SamplePosition(at, 1.0f, kGuestMask));
        // A tourist's first row walks it off to an attraction.
        if (npc->curNpcType == NewNPCType::tourist)
            EXPECT_GT(engine::Vector3::Distance(at, start), 1.0f) << "still where it was made";
    }
}

}  // namespace
