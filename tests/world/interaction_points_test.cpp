// The interaction points a placed model adds by its name stem, read from the builder's table
// after that table was built (its stems once dangled).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/MapDetails.h"
#include "world/MapInfo.h"
#include "world/ModelManager.h"

namespace {

// Places copies of two template models through the builder and checks which points each one adds
// to its region. The fixture installs the model table first, then builds the parent objects, the
// builder and its template slots, and last an empty point list for each region used. The test
// passes an Item to CreatItem and reads the result through Points, so the two meet in the shared
// DataManager instance.
class InteractionPoints : public ::testing::Test {
protected:
    InteractionPoints() {
        worldtest::Tables()
            .Row("Model", "1", {{"index", "1"}, {"type", "1"}, {"model", "QW1_K_shuangrenchuang01"}})
            .Row("Model", "2", {{"index", "2"}, {"type", "1"}, {"model", "QW1_K_xishutaii01"}})
            .Install();
        auto& all = engine::SceneObject::Create("AllItem");
        engine::SceneObject::Create("EquipParent", &all.transform());
        builder = &engine::SceneObject::Create("ModelManager").AddComponent<ModelManager>();
        // Slots are numbered by the table's "index" column, here 1 and 2, so three entries are
        // needed and slot 0 stays empty.
        builder->Models.resize(3);
        for (auto [slot, name] : {std::pair{1, "QW1_K_shuangrenchuang01"}, std::pair{2, "QW1_K_xishutaii01"}}) {
            auto& t = engine::SceneObject::Create(name);
            t.SetActive(false);
            builder->Models[static_cast<size_t>(slot)] = engine::Ref<engine::SceneObject>(&t);
        }
        // Points dereferences what get returns, so both regions need an entry, even an empty one,
        // before they are read.
        for (const char* region : {"room_1", "triple_room_2"})
            DataManager::Instance().MapDetails->MovePointDetails[region] = {};
    }
    // Identity rotation and unit scale keep the expected coordinates down to the position plus
    // fixed shifts.
    static ItemInfo Item(int type, const std::string& region, const std::string& pos) {
        ItemInfo i;
        i.ModelType = type;
        i.ItemID = 7;
        i.ModelLevel = 1;
        i.StartPosition = pos;
        i.StartRotation = "0,0,0,1";
        i.StartScale = "1,1,1";
        i.RegionName = region;
        return i;
    }
    static const ItemDetailsList& Points(const std::string& region) {
        return *DataManager::Instance().MapDetails->MovePointDetails.get(region);
    }

    // Members are built before the constructor body runs, so the world is there when the body
    // installs tables and creates objects.
    coretest::CoreWorld world;
    ModelManager* builder = nullptr;
};

TEST_F(InteractionPoints, StemsChooseTheTypeAndTheShifts) {
    // A double bed on map 1: two bed points 0.3 either side, in world coordinates.
    ASSERT_NE(builder->CreatItem(Item(1, "room_1", "10,0,-2"), true, "room_1", false, true), nullptr);
    const auto& beds = Points("room_1");
    ASSERT_EQ(beds.size(), 2u);
    for (const auto& p : beds) EXPECT_EQ(p->ModelType, static_cast<int>(NPCPointType::BigBedPoint));
    // Layout x 10 plus 90.38 gives 100.38, so the points lie at 100.08 and 100.68, the lower x
    // first in the list.
    EXPECT_NEAR(beds[0]->StartPosition[0].x, 10 + 90.38f - 0.3f, 1e-3);
    EXPECT_NEAR(beds[1]->StartPosition[0].x, 10 + 90.38f + 0.3f, 1e-3);

    // A washbasin in a triple room: its point lies along z.
    ASSERT_NE(builder->CreatItem(Item(2, "triple_room_2", "20,0,5"), true, "triple_room_2", false, true), nullptr);
    const auto& wash = Points("triple_room_2");
    ASSERT_EQ(wash.size(), 1u);
    EXPECT_EQ(wash[0]->ModelType, static_cast<int>(NPCPointType::WashPoint));
    EXPECT_NEAR(wash[0]->StartPosition[0].x, 20 + 90.38f, 1e-3);
    // 5 - 266.3 gives -261.3, and the further 0.5 puts the point at -261.8, while x stays at the
    // model's own 110.38.
    EXPECT_NEAR(wash[0]->StartPosition[0].z, 5 - 266.3f - 0.5f, 1e-3);
}

}  // namespace
