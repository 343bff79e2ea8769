// The layout store's run-time operations: level changes, server levels, related pieces and
// their seats, interaction points and region unlock.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/world/LayoutFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using layouttest::DataManagerTest;
using layouttest::Item;
using layouttest::Json;
using layouttest::Region;

// Fixture for operations on a store that is already filled. Its helpers put facilities and server
// regions straight into the store and the current map data, so a test need not parse a layout
// unless it works on the saved layout entries themselves, as the one on related pieces does.
class LevelsTest : public DataManagerTest {
protected:
    LevelsTest() {
        // List 701 ends at level 3, which gives a facility with no next level. In list 801 the row
        // of level 2 has an empty model id, so a piece of that list gets a model from level 1
        // alone.
        tables.Row("SceneAreaItemLvModel", "30101", {{"list_id", "701"}, {"lv", "1"}, {"item_id", "30101"}, {"model_id", "71"}})
            .Row("SceneAreaItemLvModel", "30102", {{"list_id", "701"}, {"lv", "2"}, {"item_id", "30102"}, {"model_id", "72"}})
            .Row("SceneAreaItemLvModel", "30103", {{"list_id", "701"}, {"lv", "3"}, {"item_id", "30103"}, {"model_id", "73"}})
            .Row("SceneAreaItemLvModel", "80101", {{"list_id", "801"}, {"lv", "1"}, {"item_id", "80101"}, {"model_id", "81"}})
            .Row("SceneAreaItemLvModel", "80102", {{"list_id", "801"}, {"lv", "2"}, {"item_id", "80102"}, {"model_id", ""}})
            .Row("Model", "72", {{"name", "QW1_chuang"}});
        tables.Install();
    }

    // Levels 1 to 3 give item ids 30101 to 30103, the rows of list 701; another level would name
    // an item without a row. The store and the caller hold the same pointer, so a test can tell a
    // record that was kept from one that was replaced.
    std::shared_ptr<ItemDetails> Facility(const std::string& region, int level, int functionType = 1) {
        auto f = std::make_shared<ItemDetails>();
        f->ModelKeyID = 701;
        f->ModelLevel = level;
        f->ItemID = 30100 + level;
        f->RegionName = region;
        f->FunctionType = functionType;
        f->StartPosition.push_back({10.5f, 0, -2.2f});
        DataManager::Instance().MapDetails->MapItemDetails[region].push_back(f);
        // The bare index creates an empty way point list for the region, the state a loaded layout
        // also leaves for a region without points.
        DataManager::Instance().MapDetails->MovePointDetails[region];
        return f;
    }
    // The build time is what is still left, and 0 means finished. The caller shares the record
    // with the map data, so a later change to it is seen by the store.
    std::shared_ptr<RegionData> ServerRegion(const std::string& name, const std::string& id, double buildTime) {
        auto r = std::make_shared<RegionData>();
        r->RegionName = name;
        r->RegionId = id;
        r->SurplusBuildTime = buildTime;
        GlobalDataManater::Instance().GetCurMapData()->RegionDatas.push_back(r);
        return r;
    }
    DataManager& Store() { return DataManager::Instance(); }
};

TEST_F(LevelsTest, LevelChangesRecordTheNewLevelAtTheSameIndex) {
    auto top = Facility("a", 3);
    // Level 3 is the last row of list 701, so there is no next item: the result is empty and the
    // record stays in its place.
    EXPECT_EQ(Store().GetModelUpgradeID(top, false, 1, false), "");
    ASSERT_EQ(builder->upgrades.size(), 1u);  // only a highlight, of nothing
    EXPECT_FALSE(builder->upgrades[0].upgrade);
    EXPECT_EQ(builder->upgrades[0].itemId, 0);
    EXPECT_EQ(Store().MapDetails->MapItemDetails.get("a")->at(0), top);

    auto first = Facility("a", 1);
    EXPECT_EQ(Store().GetModelUpgradeID(first, true, 1, false), "30102");
    // Index 1, because the level 3 facility above holds index 0. The changed copy must take the
    // old record's place: server levels find a facility by its index, so appending it would shift
    // what the server's ids mean.
    const auto& now = Store().MapDetails->MapItemDetails.get("a")->at(1);
    EXPECT_NE(now, first);
    EXPECT_EQ(now->ModelLevel, 2);
    EXPECT_EQ(now->ItemID, 30102);
    EXPECT_EQ(now->ModelType, 72);
    EXPECT_EQ(now->StartPosition, first->StartPosition);
    EXPECT_EQ(first->ModelLevel, 1);  // the caller's record is left as it was
    EXPECT_EQ(builder->upgrades.back().modelType, 72);
    EXPECT_TRUE(builder->upgrades.back().upgrade);
    EXPECT_EQ(Store().GetModelName("72"), "QW1_chuang");

    // A related piece swaps its model in the scene but keeps its record.
    auto piece = Facility("b", 1, 5);
    EXPECT_EQ(Store().GetModelUpgradeID(piece, true, 1, false), "30102");
    EXPECT_TRUE(builder->upgrades.back().upgrade);
    EXPECT_EQ(Store().MapDetails->MapItemDetails.get("b")->at(0), piece);
}

TEST_F(LevelsTest, ServerLevelsRaiseTheFacilityAtTheirIndex) {
    for (int i = 0; i < 6; ++i) Facility("c", 1);
    auto region = ServerRegion("c", "3", 0);
    ItemData raised, outside, lower;
    // A server id is the region id followed by a two-digit index: "305" is region 3, index 5, the
    // last of the six facilities. "312" asks for index 12, which the list does not have, and "300"
    // repeats the level that index 0 already has.
    raised.Id = "305", raised.Level = 2;
    outside.Id = "312", outside.Level = 3;
    lower.Id = "300", lower.Level = 1;
    region->ItemDatas = {raised, outside, lower};
    Store().CheckRegionDateByServer("c");
    const auto& list = *Store().MapDetails->MapItemDetails.get("c");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i]->ModelLevel, i == 5 ? 2 : 1) << i;
    // One call for three server entries: the index outside the list and the unchanged level must
    // not reach the builder.
    EXPECT_EQ(builder->upgrades.size(), 1u);
}

TEST_F(LevelsTest, InteractionPointOnceAtItsShiftedPlace) {
    GlobalDataManater::Instance().m_mapId = "1";
    Store().MapDetails->MovePointDetails["d"];
    ItemInfo model;
    model.StartPosition = "10.5,0,-2.2";
    model.StartRotation = "0,0,0,1";
    model.RegionName = "d";
    Store().CreatPoint(model, NPCPointType::WatchTVPoint, 0, {0.5f, 0, 0}, {});
    // The repeated call finds a point already standing at the same place and adds nothing.
    Store().CreatPoint(model, NPCPointType::WatchTVPoint, 0, {0.5f, 0, 0}, {});
    const auto& points = *Store().MapDetails->MovePointDetails.get("d");
    ASSERT_EQ(points.size(), 1u);
    // x is 10.5 + 0.5 from the offset = 11, then 89.38 from the shift of map "1" gives 100.38. z
    // has no offset: -2.2 - 266.3 = -268.5.
    EXPECT_NEAR(points[0]->StartPosition[0].x, 100.38f, 1e-3);
    EXPECT_NEAR(points[0]->StartPosition[0].z, -268.5f, 1e-3);
    // The zone is judged after the shift: 100.38 lies just past the limit of 100, while the
    // layout's own 11 would give zone 1.
    EXPECT_EQ(points[0]->ZoneAndFloor, (std::vector<int>{2, 1}));
    // The key comes from the model's own position, before offset and shift: 10.5, 0, -2.2 cut to
    // whole numbers. With the offset it would read "110-2" and no longer match the model.
    EXPECT_EQ(points[0]->RelationID, "100-2");
    EXPECT_EQ(points[0]->ModelType, static_cast<int>(NPCPointType::WatchTVPoint));
    EXPECT_EQ(points[0]->ModelKeyID, 2001);
}

TEST_F(LevelsTest, RelatedPiecesFollowTheParentLevelAndGetSeats) {
    GlobalDataManater::Instance().m_mapId = "7";  // no shift
    // Two pieces around a parent at (12.7, 0.2, -3.4), key "120-3"; one of another parent.
    Json pieces = Json::array({Item(81, 80102, 801, 2, "13,0,-3", "120-3"), Item(81, 80101, 801, 1, "11,0,-3", "120-3"),
                               Item(81, 80101, 801, 1, "40,0,40", "404040")});
    Json points = Json::array({Item(900002, 0, 0, 0, "12,0,-5", "120-3")});
    Preload("Map7", Json{{"SaveRegionInfo", Json::array({Region("e", false, pieces, points)})}}.dump());
    Store().LoadMapItemData("Map7", false);
    // Forget what the load itself created, so that the counts below belong to the call under test.
    builder->items.clear();
    builder->objectName = "QW1_G_gaojiaodeng01";
    engine::LogCapture log;

    ItemInfo parent;
    parent.StartPosition = "12.7,0.2,-3.4";
    parent.RegionName = "e";
    parent.ModelLevel = 0;
    // The parent carries no relation key; it follows from its position, 12.7, 0.2, -3.4 giving
    // "120-3". The piece keyed "404040" is therefore left alone.
    Store().GetRelationItem(parent, true, true, true);

    ASSERT_EQ(builder->items.size(), 2u);
    // A parent at level 0: the pieces take the model of level 1 and level 0.
    for (const auto& entry : Store().mapInfo.SaveRegionInfo[0].MapItemData) {
        if (entry.RelationID != "120-3") continue;
        EXPECT_EQ(entry.ModelLevel, 0);
        EXPECT_EQ(entry.ModelType, 81);
    }
    // Created hidden (the region is locked), a bar-chair seat for each, and the tied way point.
    ASSERT_EQ(builder->made.size(), 2u);
    for (auto* go : builder->made) EXPECT_FALSE(go->ActiveSelf());
    // The file's way point, then the two seats; the tied way point is the file's own again
    // (within 0.1), so it is not added twice.
    const auto& seats = *Store().MapDetails->MovePointDetails.get("e");
    ASSERT_EQ(seats.size(), 3u);
    // 900002 less 900000.
    EXPECT_EQ(seats[0]->ModelType, 2);
    for (int i : {1, 2}) {
        EXPECT_EQ(seats[i]->ModelType, static_cast<int>(NPCPointType::BarChairPoint));
        EXPECT_EQ(seats[i]->ModelKeyID, 2001);
        EXPECT_EQ(seats[i]->RelationID, "120-3");
    }
    // Seats follow the order of the pieces in the layout, at 13 and then 11.
    EXPECT_FLOAT_EQ(seats[1]->StartPosition[0].x, 13);
    EXPECT_FLOAT_EQ(seats[2]->StartPosition[0].x, 11);
    EXPECT_TRUE(log.Contains("e  120-3Add New Move Point     Type = 5   120-3"));
}

TEST_F(LevelsTest, UnlockWaitsForTheBuildThenMovesTheRegionOnce) {
    Facility("f", 1);
    auto info = std::make_shared<RegionInfo>();
    info->RegionName = "f";
    info->Look = true;
    Store().MapDetails->LockRegionInfo.push_back(info);
    auto region = ServerRegion("f", "4", 30);
    ItemData level2;
    level2.Id = "400", level2.Level = 2;
    region->ItemDatas = {level2};

    // With 30 s left the region stays in the locked list and merely takes the look of a building
    // site. The server's level 2 is held back too, hence no upgrade.
    EXPECT_FALSE(Store().UnlockRegion("f"));
    EXPECT_EQ(Store().MapDetails->LockRegionInfo.size(), 1u);
    ASSERT_EQ(builder->looks.size(), 1u);
    EXPECT_EQ(builder->looks[0].second, RegionBuildType::Building);
    EXPECT_TRUE(builder->upgrades.empty());

    region->SurplusBuildTime = 0;
    // Opening moves the record to the unlocked list, shows the region, clears the building look
    // and applies the server levels: "400" is region 4, index 0.
    EXPECT_TRUE(Store().UnlockRegion("f"));
    EXPECT_TRUE(Store().MapDetails->LockRegionInfo.empty());
    ASSERT_EQ(Store().MapDetails->UnlockRegionInfo.size(), 1u);
    EXPECT_EQ(builder->shown, std::vector<std::string>{"f"});
    EXPECT_EQ(builder->looks.back().second, RegionBuildType::Null);
    EXPECT_EQ(Store().MapDetails->MapItemDetails.get("f")->at(0)->ModelLevel, 2);

    // Only a region in the locked list can be opened, so a second call and an unknown name both
    // give false.
    EXPECT_FALSE(Store().UnlockRegion("f"));  // already open
    EXPECT_FALSE(Store().UnlockRegion("nowhere"));
}

}  // namespace
