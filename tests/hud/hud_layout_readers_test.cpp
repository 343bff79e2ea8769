// The HUD's development readers of layout files: the items by region and a whole parsed
// layout, in UTF-8 or UTF-16 with a byte-order mark, and files they cannot use.
#include <gtest/gtest.h>

#include <string>

#include "tests/hud/HudFixture.h"
#include "world/FileSystemManager.h"

namespace {

// Each test starts with a HUD that has lived through its first frame. The log is cleared after
// that frame, so the lines a test finds come from the readers and not from the start-up.
struct LayoutReaders : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    void SetUp() override {
        hud = &MakeHud();
        world.Step();
        world.Log().Clear();
    }
    // Gives back the full path, because the readers are handed a path and not a name inside the
    // world's directory.
    std::string File(const std::string& name, const std::string& bytes) {
        world.Dir().Write(name, bytes);
        return world.Dir().Str() + "/" + name;
    }
};

// The second "bar" record carries text where an integer belongs, the first a null where text
// belongs, and "lobby" is an empty list. Each is a separate edge for the flat reader.
const char kItems[] = R"({"bar": [{"ModelType": 1201, "ItemID": 120101, "ModelKeyID": 1201, "ModelLevel": 2,
    "StartPosition": "12.5,0,3", "StartRotation": "0,0,0,1", "StartScale": "1,1,1", "RelationID": null,
    "RegionName": "bar"}, {"ModelType": "x"}], "lobby": []})";

// StartPosition is a list of points here and one text in kItems, so the two readers need different
// record types. The bare 7 among the unlocked regions is not an object, and the move point leaves
// out most fields to show the defaults.
const char kDetails[] = R"({
  "LockRegionInfo": [{"RegionName": "room_2", "RegionLevel": 3, "Look": true, "UnlockPrice": 250.5, "ShowLevel": 4}],
  "UnlockRegionInfo": [{"RegionName": "bar", "BeFullOf": true}, 7],
  "MapItemDetails": {"bar": [{"ModelType": 1201, "ItemID": 120101, "ModelKeyID": 1201, "ModelLevel": 2, "FullCount": 0,
      "StartPosition": [{"x": 12.5, "y": 0, "z": 3}], "StartRotation": {"x": 0, "y": 0.5, "z": 0, "w": 0.5},
      "StartScale": {"x": 2, "y": 2, "z": 2}, "RegionName": "bar", "isDirty": false, "FunctionType": 4,
      "RelationID": "1203", "ZoneAndFloor": []}]},
  "MovePointDetails": {"bar": [{"ModelType": 3, "StartPosition": [{"x": 1, "y": 0, "z": 1}, {"x": 2, "y": 0, "z": 1}],
      "ZoneAndFloor": [2, 1]}], "lobby": []},
  "NpcPointDetails": {}})";

}  // namespace

TEST_F(LayoutReaders, TheItemsByRegionInEitherEncoding) {
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "UTF-8");
        // Each encoding gets its own file name, so the second pass cannot pass by reading what the
        // first one wrote.
        const std::string path =
            File(utf16 ? "items16.json" : "items8.json", utf16 ? FileSystemManager::EncodeUtf16Le(kItems) : kItems);
        world.Log().Clear();
        auto items = hud->MapDataToObject(path);
        // The second region is the empty "lobby": a region without items keeps its key instead of
        // being dropped.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items.begin()->first, "bar");
        const auto* bar = items.get("bar");
        ASSERT_EQ(bar->size(), 2u);
        EXPECT_EQ((*bar)[0].ItemID, 120101);
        EXPECT_EQ((*bar)[0].ModelLevel, 2);
        EXPECT_EQ((*bar)[0].StartPosition, "12.5,0,3");
        // The JSON null becomes an empty text.
        EXPECT_EQ((*bar)[0].RelationID, "");
        EXPECT_EQ((*bar)[1].ModelType, 0);  // of another kind: the default, and a line
        EXPECT_TRUE(world.Log().Contains("'ModelType' is not an integer"));
        EXPECT_TRUE(items.get("lobby")->empty());
        EXPECT_TRUE(world.Log().Contains("\"RegionName\": \"bar\""));  // the text as read
    }
}

// Reads every section of kDetails through one call and checks each against the literal, including
// sections that are empty or partly unusable.
TEST_F(LayoutReaders, AWholeParsedLayout) {
    std::shared_ptr<MapDetails> layout = hud->MapAllData(File("details.json", kDetails));
    ASSERT_TRUE(layout);
    EXPECT_TRUE(world.Log().Contains("地图区域数据为：{"));
    ASSERT_EQ(layout->LockRegionInfo.size(), 1u);
    const RegionInfo& locked = *layout->LockRegionInfo[0];
    EXPECT_EQ(locked.RegionName, "room_2");
    EXPECT_EQ(locked.RegionLevel, 3);
    EXPECT_TRUE(locked.Look);
    EXPECT_FLOAT_EQ(locked.UnlockPrice, 250.5f);
    EXPECT_EQ(locked.ShowLevel, 4);
    ASSERT_EQ(layout->UnlockRegionInfo.size(), 1u);  // the stray number is no region
    EXPECT_TRUE(layout->UnlockRegionInfo[0]->BeFullOf);

    // The map hands out a pointer to the region's list and the list holds pointers to records,
    // hence the two dereferences around the index.
    const ItemDetails& item = *(*layout->MapItemDetails.get("bar"))[0];
    EXPECT_EQ(item.ItemID, 120101);
    EXPECT_EQ(item.FunctionType, 4);
    EXPECT_EQ(item.RelationID, "1203");
    ASSERT_EQ(item.StartPosition.size(), 1u);
    EXPECT_FLOAT_EQ(item.StartPosition[0].x, 12.5f);
    EXPECT_FLOAT_EQ(item.StartRotation.y, 0.5f);
    EXPECT_FLOAT_EQ(item.StartScale.x, 2);
    const ItemDetails& point = *(*layout->MovePointDetails.get("bar"))[0];
    // Both points survive in the list, while the item above has only one, so the length follows
    // the file.
    EXPECT_EQ(point.StartPosition.size(), 2u);
    EXPECT_EQ(point.ZoneAndFloor, (std::vector<int>{2, 1}));
    EXPECT_EQ(point.StartScale.x, 1);  // missing: the default
    EXPECT_TRUE(layout->MovePointDetails.get("lobby")->empty());
    EXPECT_TRUE(layout->NpcPointDetails.empty());
}

// Both readers meet the same three files. A failure shows as an empty result and a log line: the
// whole-layout reader still returns an object, so callers get no null for these inputs.
TEST_F(LayoutReaders, AFileThatCannotBeReadOrHoldsNoSuchRecordGivesAnEmptyOne) {
    struct Case {
        const char* file;
        const char* text;  // nullptr: no such file
        const char* logged;
    };
    // The first case has no file, the second stops inside an array, and the third is well-formed
    // JSON whose top level is a list, not an object. The last two log the same words.
    const Case cases[] = {
        {"missing.json", nullptr, "ServiceUpManage: cannot read"},
        {"broken.json", "{\"bar\": [", "holds no"},
        {"list.json", "[1, 2]", "holds no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = c.text ? File(c.file, c.text) : world.Dir().Str() + "/" + c.file;
        world.Log().Clear();
        EXPECT_TRUE(hud->MapDataToObject(path).empty());
        EXPECT_TRUE(world.Log().Contains(c.logged));
        // Cleared again between the readers; otherwise the first reader's line would satisfy the
        // check on the second.
        world.Log().Clear();
        std::shared_ptr<MapDetails> layout = hud->MapAllData(path);
        ASSERT_TRUE(layout);
        EXPECT_TRUE(layout->UnlockRegionInfo.empty() && layout->MapItemDetails.empty());
        EXPECT_TRUE(world.Log().Contains(c.logged));
    }
}
