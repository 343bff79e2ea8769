// The HUD's text look-ups, the language sprites found in its atlases and the map selection
// entries sorted by their scene order.
#include <gtest/gtest.h>

#include "core/ExcelDataHelper.h"
#include "core/LocalizationManager.h"
#include "engine/core/SceneObject.h"
#include "core/GlobalDataManater.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"
#include "support/World.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"

namespace {

struct HudTexts : ::testing::Test {
    testsupport::World world;
    worldtest::Tables tables;
    // Installs the rows gathered so far and then creates the HUD, so a test adds its rows before
    // calling this.
    ServiceUpManage& Make() {
        tables.Install();
        return engine::SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>();
    }
    // A map row of "Scene" with its star condition and texts.
    void Map(const std::string& id, const std::string& order, const std::string& stars) {
        // The name column ties the tables together: the "Scene" row holds "MapName2" and the text
        // row is found by that name, not by its key "m2". Map("2", "1", "0") thus gives map 2 the
        // order 1, the icon "map2", no stars needed and the title "Map 2".
        tables.Row("Scene", id, {{"id", id}, {"name", "MapName" + id}, {"scene_order", order}, {"map_icon", "map" + id}})
            .Row("SceneNumber", id, {{"id", id}, {"pre_scene_star", stars}})
            .Row("Launguage", "m" + id,
                 {{"name", "MapName" + id}, {"English", "Map " + id}, {"desc_English", "About map " + id}});
    }
    static std::vector<int> Ids(const ServiceUpManage& hud) {
        std::vector<int> ids;
        // Ids are taken in list order, so comparing the result checks both the content and the
        // sorting.
        for (const auto& entry : hud.selectMapDataList) ids.push_back(entry.mapId);
        return ids;
    }
};

// The row is found by its name column, and the column read is the prefix followed by the language:
// "" reads "English", "desc_" reads "desc_English". A missing column and a missing row both give
// an empty text instead of falling back to another language or to the key.
TEST_F(HudTexts, MaterialTextsReadTheColumnOfTheCallersPrefix) {
    tables.Row("Launguage", "1", {{"name", "wood"}, {"English", "Wood"}, {"desc_English", "Planks"}})
        .Row("Launguage", "2", {{"name", "stone"}, {"Chinese", "石头"}});
    ServiceUpManage& hud = Make();
    EXPECT_EQ(hud.GetLanguageMaterialsText("wood", ""), "Wood");
    EXPECT_EQ(hud.GetLanguageMaterialsText("wood", "desc_"), "Planks");
    EXPECT_EQ(hud.GetLanguageMaterialsText("stone", ""), "");  // no English column
    EXPECT_EQ(hud.GetLanguageMaterialsText("nothing", "desc_"), "");
    EXPECT_EQ(ServiceUpManage::SetAlignedT("Left as it is"), "Left as it is");
}

// The key leads to a "UILanguage" row, its ico_English column to a sprite name, and that name is
// looked for in one atlas after another until it is found.
TEST_F(HudTexts, LanguageSpritesComeFromTheMainThenTheActivityThenTheCardAtlas) {
    tables.Row("UILanguage", "1", {{"name", "shop"}, {"ico_English", "shop_en"}})
        .Row("UILanguage", "2", {{"name", "event"}, {"ico_English", "event_en"}})
        .Row("UILanguage", "3", {{"name", "card"}, {"ico_English", "card_en"}})
        .Row("UILanguage", "4", {{"name", "lost"}, {"ico_English", "lost_en"}})
        .Row("UILanguage", "5", {{"name", "blank"}, {"English", "Blank"}});
    ServiceUpManage& hud = Make();
    auto atlas = [](const std::string& name, std::vector<std::string> sprites) {
        auto a = std::make_shared<engine::SpriteAtlas>(name);
        for (const auto& sprite : sprites) a->Add(sprite, {10, 10});
        return a;
    };
    // The names overlap on purpose: "shop_en" is in the first two atlases and "event_en" in the
    // last two, so the atlas noted in the sprite shows which one was asked first.
    hud.CurSpAtlas = atlas("ui_goods", {"shop_en"});
    hud.activityAtlas = atlas("activity", {"shop_en", "event_en"});
    hud.KapaiSpAtlas = atlas("cards", {"event_en", "card_en"});
    const struct {
        const char* key;
        const char* atlas;  // of the sprite found; empty for none
    } cases[] = {{"shop", "ui_goods"}, {"event", "activity"}, {"card", "cards"},
                 {"lost", ""},         {"blank", ""},         {"missing", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The errors are counted exactly, so those of earlier keys have to go first.
        world.Log().Clear();
        std::optional<engine::Sprite> sprite = hud.GetLanguageSprite(c.key);
        const bool none = std::string(c.atlas).empty();
        // One error is logged for each way of finding nothing: "lost" names a sprite that no atlas
        // holds, "blank" has no icon column and "missing" has no row.
        EXPECT_EQ(world.Log().Count("Error! current Sprite Not Exist in Atlas"), none ? 1u : 0u);
        if (none) {
            EXPECT_FALSE(sprite.has_value());
        } else {
            // Stops the test here if nothing was found, as the next check reads through the
            // optional, which is undefined when it is empty.
            ASSERT_TRUE(sprite.has_value());
            EXPECT_EQ(sprite->atlas, c.atlas);
        }
    }
    // Without the activity and card atlases only the main atlas is searched.
    hud.activityAtlas = nullptr;
    // "card_en" is only in the card atlas, so with that gone the look-up has to come back empty
    // and must cope with null atlases on the way.
    hud.KapaiSpAtlas = nullptr;
    EXPECT_TRUE(hud.GetLanguageSprite("shop").has_value());
    EXPECT_FALSE(hud.GetLanguageSprite("card").has_value());
}

TEST_F(HudTexts, MapEntriesAreFilledFromTheSceneTablesAndSortedByOrder) {
    Map("1", "3", "10");
    Map("2", "1", "0");
    Map("3", "2", "5");
    // Map 4 has neither a star row, nor texts, nor an icon. It still gets an entry, with star
    // condition 0 and empty texts, and its order puts it last.
    tables.Row("Scene", "4", {{"id", "4"}, {"name", "Untranslated"}, {"scene_order", "4"}});
    ServiceUpManage& hud = Make();
    hud.LoadSelectMapData();
    // The orders 3, 1, 2, 4 of maps 1 to 4 put the ids in the sequence 2, 3, 1, 4. The positions
    // used below depend on it, hence the assert.
    ASSERT_EQ(Ids(hud), (std::vector<int>{2, 3, 1, 4}));
    const SelectMapData first = hud.GetSelectMapData(0);
    EXPECT_EQ(first.mapId, 2);
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.ico, "map2");
    EXPECT_EQ(first.mapName, "MapName2");
    EXPECT_EQ(first.titleName, "Map 2");
    EXPECT_EQ(first.describe, "About map 2");
    EXPECT_EQ(first.starCondition, 0);
    // Position 2 holds map 1, the one set up with 10 stars.
    EXPECT_EQ(hud.GetSelectMapData(2).starCondition, 10);
    // A map without texts loses the entry's placeholder texts.
    EXPECT_EQ(hud.GetSelectMapData(3).titleName, "");
    EXPECT_EQ(hud.GetSelectMapData(3).describe, "");
    EXPECT_EQ(hud.GetSelectMapData(3).starCondition, 0);
    // Asked again, the list is built anew and not doubled.
    hud.LoadSelectMapData();
    EXPECT_EQ(hud.selectMapDataList.size(), 4u);
    // A position beyond the list gives a blank entry with map id 0 rather than failing, so callers
    // can tell it by the id.
    EXPECT_EQ(hud.GetSelectMapData(4).mapId, 0);  // past the end
}

TEST_F(HudTexts, MapsOfOneOrderEndInTheOrderTheExchangesLeaveThem) {
    // Table order A(2), C(2), B(1): the pair exchanges put B first and swap A behind C,
    // where a stable sort would keep A before C.
    Map("10", "2", "0");
    // Rows are read in the order they are added, so moving these calls changes the result.
    Map("30", "2", "0");
    Map("20", "1", "0");
    ServiceUpManage& hud = Make();
    hud.LoadSelectMapData();
    // Each position is compared with all later ones and swapped when its order is greater. 10
    // against 30 is a tie and stays; 10 against 20 swaps, giving 20, 30, 10; 30 against 10 is a
    // tie again. Swapping neighbours only would give 20, 10, 30.
    EXPECT_EQ(Ids(hud), (std::vector<int>{20, 30, 10}));
}

// No rows are added, so the list stays empty, and asking for its first entry gives the same blank
// one as a position past the end.
TEST_F(HudTexts, NoSceneTableGivesNoMapEntries) {
    ServiceUpManage& hud = Make();
    hud.LoadSelectMapData();
    EXPECT_TRUE(hud.selectMapDataList.empty());
    EXPECT_EQ(hud.GetSelectMapData(0).mapId, 0);
}

}  // namespace

namespace {

// The maps a login snapshot sends ("1" with two regions, "2" with one) and their "Scene" rows,
// map 2 listed first by its order.
struct MapEntriesAfterLogin : ::testing::Test {
    testsupport::World world;
    GlobalDataManater& Player() { return GlobalDataManater::Instance(); }
};

TEST_F(MapEntriesAfterLogin, BothMapsOfTheSnapshotGetAnEntryInSceneOrder) {
    worldtest::Tables tables = coretest::SnapshotTables();
    // The orders run against the ids, so entries left in table order would fail the checks below.
    tables.Row("Scene", "1", {{"id", "1"}, {"name", "MapName1"}, {"scene_order", "2"}, {"map_icon", "zjm_facilities"}})
        .Row("Scene", "2", {{"id", "2"}, {"name", "MapName2"}, {"scene_order", "1"}, {"map_icon", "zjm_facilities"}})
        .Row("SceneNumber", "1", {{"id", "1"}, {"pre_scene_star", "0"}})
        .Row("SceneNumber", "2", {{"id", "2"}, {"pre_scene_star", "5"}})
        .Row("Launguage", "1", {{"name", "MapName1"}, {"English", "Sunny Bay"}, {"desc_English", "By the sea"}})
        .Row("Launguage", "2", {{"name", "MapName2"}, {"English", "Palm Lagoon"}, {"desc_English", "Under palms"}});
    tables.Install();
    Player().InitValue(coretest::Snapshot().Fields());
    ServiceUpManage& hud = engine::SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>();
    hud.LoadSelectMapData();
    // Asserted, because a shorter list would make the loop compare blank entries.
    ASSERT_EQ(hud.selectMapDataList.size(), 2u);
    const struct {
        int mapId;
        const char* title;
        const char* describe;
        int stars;
        size_t regions;  // of the map's record from the snapshot
    } expected[] = {{2, "Palm Lagoon", "Under palms", 5, 1}, {1, "Sunny Bay", "By the sea", 0, 2}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const SelectMapData entry = hud.GetSelectMapData(i);
        EXPECT_EQ(entry.mapId, expected[i].mapId);
        EXPECT_EQ(entry.titleName, expected[i].title);
        EXPECT_EQ(entry.describe, expected[i].describe);
        EXPECT_EQ(entry.starCondition, expected[i].stars);
        EXPECT_EQ(entry.ico, "zjm_facilities");
        // The entry's id, turned into text, must also be the key of the player's map record, which
        // ties the selection list to the data from the login. The region counts differ, 1 and 2,
        // so mixed-up maps would be noticed.
        EXPECT_EQ(Player().GetMapData(std::to_string(entry.mapId))->RegionDatas.size(), expected[i].regions);
    }
}

}  // namespace
