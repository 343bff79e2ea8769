/*
 * Checks the map selection panel and its tiles on objects instantiated from the shipped templates.
 * A test first registers the player's maps, then makes the panel, which sums their stars, and then
 * tiles, whose MapInit weighs that sum, the maps held and the router's entries to choose pictures,
 * buttons and texts. That order matters, because maps added later do not reach a panel or tile
 * already made in these tests. Stepping the world afterwards runs the countdowns and the clicks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/CostConfirmationPage.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "support/ShippedContent.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/SelectMapItem.h"
#include "world/SelectMapProperty.h"

namespace {

using namespace worldtest;

// A document that does not parse is reported here with the parser's own message, and null is
// returned.
std::shared_ptr<engine::DocumentAsset> Shipped(const std::string& name) {
    std::string error;
    auto doc = engine::DocumentAsset::Parse(name, testsupport::ShippedContent("Blueprints/" + name + ".blueprint"), &error);
    EXPECT_TRUE(doc) << name << ": " << error;
    return doc;
}

// A missing component counts as inactive. ActiveSelf reads the object's own switch and ignores its
// parents, so a part of a tile can be checked whatever the state of the objects above it.
bool Active(const engine::Component* c) { return c && c->gameObject().ActiveSelf(); }
// Lets references be passed directly; one whose target is gone or was never set reads as inactive.
template <class T>
bool Active(const engine::Ref<T>& r) {
    return Active(r.Get());
}

// The panel and tiles as the shipped templates make them, with the router's entries and atlas.
class SelectMapTest : public PlayerStateTest {
protected:
    SelectMapTest() {
        // The offline allowance in seconds: 28800 is 8 hours, the "08:00:00" that the countdown
        // tests start from.
        tables.Row("Cost", "201", {{"numValue", "28800"}}).Install();
        router = &engine::SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>();
        router->CurSpAtlas = std::make_shared<engine::SpriteAtlas>("main");
        // A tile that lacks stars takes its map's picture with "02" added to the name, so "map102"
        // here is the second picture of map 1.
        for (const char* s : {"qw2_qhdt_icon_012_shuo01", "qw2_qhdt_icon_012_shuo02", "qw2_common_frame_017_jiemianxuanzhong",
                              "qw2_common_frame_017_wupindikuang01", "map1", "map102", "map2", "map202", "map3", "map302",
                              "goldreserve_switch_frame_huodongchangjingqiehuan",
                              "goldreserve_switch_frame_huodongqianbidikuang"})
            router->CurSpAtlas->Add(s, {64, 32});
        // Entries count from 1 while tiles count from 0, so the tile at index 0 shows "Resort 1".
        for (int i = 1; i <= 5; ++i) {
            SelectMapData entry;
            entry.mapId = i;
            entry.index = i;
            entry.ico = "map" + std::to_string(i);
            entry.titleName = "Resort " + std::to_string(i);
            entry.describe = "About " + std::to_string(i);
            router->selectMapDataList.push_back(entry);
        }
        panelDoc = Shipped("selectmapproperty");
        tileDoc = Shipped("SelectMapItem");
        gray = std::make_shared<engine::Material>("UI/Default", "ui-gray");
    }

    // Adds a map the player holds, replacing one with the same id. The map is shared with the
    // player's data, so a test can still set its cash or offline seconds through the returned
    // pointer, as long as it does so before making the tile.
    std::shared_ptr<MapData> AddMap(const std::string& id, int stars, bool activity = false) {
        auto map = std::make_shared<MapData>();
        map->MapId = id;
        map->StarNum = stars;
        map->IsUnLock = true;
        map->IsActivityScene = activity;
        Player().m_mapDataDic[id] = map;
        return map;
    }
    // Each call makes a new panel, which counts the stars held at that moment. A test that adds
    // maps afterwards has to ask for another panel.
    SelectMapProperty& Panel() {
        auto* obj = panelDoc->Instantiate();
        auto* p = obj->GetComponent<SelectMapProperty>();
        EXPECT_TRUE(p);
        return *p;
    }
    // Puts a new tile under the panel's list and initialises it at once, so its state can be
    // checked without a frame. Being a child of the panel, it also goes when the panel is
    // destroyed.
    SelectMapItem& Tile(SelectMapProperty& panel, int index, int current, int mapId, int starCondition) {
        auto* obj = tileDoc->Instantiate(&panel.initParent.Get()->gameObject().transform());
        auto* tile = obj->GetComponent<SelectMapItem>();
        EXPECT_TRUE(tile);
        tile->MapInit(index, current, engine::Sprite{"map" + std::to_string(mapId), {64, 32}, "main"}, gray, &panel,
                      router, mapId, starCondition);
        return *tile;
    }
    // Gives the name of the frame around the tile, not of the map's picture, which is in mapIco.
    // Without a sprite it is empty, so a comparison fails instead of crashing.
    static std::string Frame(SelectMapItem& t) {
        auto* f = t.mapItemIco.Get();
        return f && f->sprite ? f->sprite->name : "";
    }
    static int StarsShown(SelectMapItem& t) {
        int n = 0;
        for (auto& s : t.starTf) n += Active(s);
        return n;
    }

    Tables tables;
    ServiceUpManage* router = nullptr;
    std::shared_ptr<engine::DocumentAsset> panelDoc, tileDoc;
    std::shared_ptr<engine::Material> gray;
};

// Maps 1 and 2 give 5 + 3 = 8. The maximum is five stars for each of maps 1, 2 and 6, so 15: map 6
// raises it although its own stars are not summed.
TEST_F(SelectMapTest, ThePanelCountsTheStarsOfMapsOneToFive) {
    AddMap("1", 5);
    AddMap("2", 3);
    AddMap("101", 4, true);  // the activity map counts for nothing
    AddMap("6", 5);          // beyond map 5
    SelectMapProperty& panel = Panel();
    EXPECT_EQ(panel.curStarSum, 8);
    EXPECT_EQ(panel.curMaxStarSum, 15);  // three maps that are not the activity map
    EXPECT_EQ(panel.starRatioText.Get()->text, "8/15");
    // The sum split into full rows of five: 8 = 1 * 5 + 3.
    EXPECT_EQ(panel.GetRenderStarIndex(), 1);
    EXPECT_EQ(panel.GetRenderStarSurplus(), 3);
    // The router sets the number of entries afterwards; the total stays.
    panel.mapSum = 6;
    world.Step();
    EXPECT_EQ(panel.curStarSum, 8);
    EXPECT_FALSE(Player().m_mapDataDic.contains("3"));  // looked up, not registered
}

// The four states a tile takes by its place against the current map, the player's stars and
// whether the player has the map.
TEST_F(SelectMapTest, TilesAreCurrentOpenOpenableOrNeedStars) {
    AddMap("1", 4);
    AddMap("3", 2);
    Player().m_mapId = "1";
    SelectMapProperty& panel = Panel();  // 6 stars
    ASSERT_EQ(panel.CurStarSum(), 6);
    // A tile at the current index is Current. Any other is NeedStars if the player neither holds
    // the map nor has enough stars; otherwise it is Select before the current index and Open after
    // it.
    enum State { Current, Select, Open, NeedStars };
    struct Case {
        const char* name;
        int index, current, mapId, condition;
        State state;
        // The stars asked for are the condition plus 5 for each place after index 1: index 2 with
        // condition 15 gives 15 + 5 = 20, and index 0 with condition 0 gives -5, which any player
        // meets.
        int need;
        // The open padlock goes to Select tiles and to an Open tile whose map the player already
        // holds. An Open tile with enough stars but no map keeps the closed one.
        bool openPadlock;
    };
    // The third case shows that holding a map outweighs missing stars, 6 against 20. The last has
    // exactly the 6 stars it needs, so an equal number is enough.
    const Case cases[] = {
        {"current", 0, 0, 1, 0, Current, -5, false},
        {"second needs 10, has 6", 1, 0, 2, 10, NeedStars, 10, false},
        {"second needs 5, has 6", 1, 0, 2, 5, Open, 5, false},
        {"third needs 20 but is the player's", 2, 0, 3, 15, Open, 20, true},
        {"before the current, the player's", 0, 1, 1, 0, Select, -5, true},
        {"before the current, needs 10", 1, 2, 2, 10, NeedStars, 10, false},
        {"before the current, enough stars", 1, 2, 2, 6, Select, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectMapItem& t = Tile(panel, c.index, c.current, c.mapId, c.condition);
        EXPECT_EQ(t.curMapAskStarSum, c.need);
        EXPECT_EQ(Active(t.sceleImage), c.state == Current);
        EXPECT_EQ(Active(t.selectButton), c.state == Select);
        EXPECT_EQ(Active(t.openUpButton), c.state == Open);
        EXPECT_EQ(Active(t.askTextParent), c.state == NeedStars);
        EXPECT_EQ(Active(t.starLevel), c.state != NeedStars);
        if (c.state == NeedStars) {
            EXPECT_EQ(t.askSumText.Get()->text, std::to_string(c.need));
            EXPECT_EQ(Frame(t), "qw2_common_frame_017_wupindikuang01");
            EXPECT_EQ(t.mapIco.Get()->sprite->name, "map" + std::to_string(c.mapId) + "02");
            EXPECT_EQ(t.titleText.Get()->color, (engine::Color{135 / 255.f, 154 / 255.f, 253 / 255.f, 1}));
            EXPECT_EQ(StarsShown(t), 0);
        }
        if (c.state == Current) {
            EXPECT_EQ(Frame(t), "qw2_common_frame_017_jiemianxuanzhong");
            EXPECT_FLOAT_EQ(t.starLevel.Get()->anchoredPosition.y, -114.5f);
            EXPECT_TRUE(Active(t.dispatchBut));  // the player has two maps: 1 and 3
            EXPECT_EQ(t.describeText.Get()->color, (engine::Color{1, 222 / 255.f, 91 / 255.f, 1}));
        }
        if (c.state == Open) {
            EXPECT_EQ(Active(t.lockAndTimeTf), true);
        }
        const auto& lock = t.lockIco.Get()->sprite;
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->name, c.openPadlock ? "qw2_qhdt_icon_012_shuo02" : "qw2_qhdt_icon_012_shuo01");
        EXPECT_EQ(t.titleText.Get()->text, "Resort " + std::to_string(c.index + 1));
    }
}

TEST_F(SelectMapTest, TheCurrentTileShowsItsStarsAndDispatchWithTwoMaps) {
    AddMap("1", 3);
    AddMap("101", 0, true);
    SelectMapItem& alone = Tile(Panel(), 0, 0, 1, 0);
    EXPECT_FALSE(Active(alone.dispatchBut));  // one map besides the activity map
    AddMap("2", 0);
    AddMap("3", 0);
    // Made anew because the dispatch button is settled while a tile is initialised; the earlier
    // tile knew only one ordinary map.
    SelectMapProperty& panel = Panel();
    SelectMapItem& t = Tile(panel, 0, 0, 1, 0);
    EXPECT_EQ(StarsShown(t), 3);
    EXPECT_TRUE(Active(t.dispatchBut));
    std::vector<std::string> asked;
    t.CreateDispatchOnClick([&](const std::string& b) { asked.push_back(b); });
    world.Step();
    t.dispatchBut.Get()->Click();
    // One click must ask exactly once, and by this interface name.
    EXPECT_EQ(asked, std::vector<std::string>{"DispatchInterface"});
}

TEST_F(SelectMapTest, TheActivityTileIsNeverGreyAndHasNoStarRow) {
    AddMap("1", 0);
    AddMap("102", 0, true)->CashNum = 12345.678;
    SelectMapProperty& panel = Panel();
    SelectMapItem& t = Tile(panel, 3, 0, 102, 99);
    world.Step();
    EXPECT_EQ(Frame(t), "goldreserve_switch_frame_huodongchangjingqiehuan");
    EXPECT_EQ(t.greenBackImage.Get()->sprite->name, "goldreserve_switch_frame_huodongqianbidikuang");
    EXPECT_FALSE(Active(t.starLevel));
    EXPECT_TRUE(Active(t.openUpButton));
    EXPECT_EQ(t.greenBackText.Get()->text, "12,345.68");
}

// The time left is the allowance less the offline seconds: 28800 - 100 = 28700 s, which is 7 h 58
// min 20 s. With 28800 used up nothing is left, so that tile starts no countdown and its text is
// never written.
TEST_F(SelectMapTest, TheOfflineTimeLeftCountsDownOnOpenMaps) {
    AddMap("1", 0)->OfflineSeconds = 100;
    AddMap("2", 0)->OfflineSeconds = 28800;
    SelectMapProperty& panel = Panel();
    SelectMapItem& open = Tile(panel, 0, 0, 1, 0);
    SelectMapItem& spent = Tile(panel, 1, 0, 2, 0);
    SelectMapItem& notHeld = Tile(panel, 2, 0, 3, 0);  // not the player's: 28800 s left, no countdown
    world.Step();
    EXPECT_EQ(open.timeText.Get()->text, "07:58:20");
    EXPECT_EQ(spent.timeText.Get()->text, "00:00:00");  // the template's text
    EXPECT_FALSE(spent.isTimeCount);
    EXPECT_EQ(notHeld.timeText.Get()->text, "08:00:00");
    EXPECT_FALSE(notHeld.isTimeCount);
    world.Seconds(1);
    EXPECT_EQ(open.timeText.Get()->text, "07:58:19");
    world.Seconds(2.5);
    // Together 3.5 seconds have passed, and the display has gone down by 3: it moves in whole
    // seconds and the half waits for the next one.
    EXPECT_EQ(open.timeText.Get()->text, "07:58:17");
    EXPECT_EQ(notHeld.timeText.Get()->text, "08:00:00");
}

// Starts with 28800 - 28798 = 2 seconds, so the end of the countdown is reached within the test.
TEST_F(SelectMapTest, ACountdownStopsAtZeroAndLongSpansShowAllTheirHours) {
    AddMap("1", 0)->OfflineSeconds = 28798;
    SelectMapProperty& panel = Panel();
    SelectMapItem& t = Tile(panel, 0, 0, 1, 0);
    world.Step();
    EXPECT_EQ(t.timeText.Get()->text, "00:00:02");
    world.Seconds(2);
    EXPECT_EQ(t.timeText.Get()->text, "00:00:00");
    EXPECT_FALSE(t.isTimeCount);
    // Runs on past the end to show that the time left stays at 0 and does not turn negative.
    world.Seconds(2);
    EXPECT_EQ(t.remainingOfflineTime, 0);
    // 360000 s are 100 hours: hours are neither wrapped into days nor cut to two digits.
    EXPECT_EQ(SelectMapItem::FormatSpan(360000 + 59), "100:00:59");
    EXPECT_EQ(SelectMapItem::FormatSpan(3599), "00:59:59");
}

// Halves round away from zero: 7.25 is exact in binary, and rounding to even would give 7.2, not
// 7.3. The negative value mirrors it. Trailing zeros are dropped along with a bare decimal point,
// so 7 stays "7", 0.04 becomes "0" and 9.96, rounded to 10.0, becomes "10".
TEST_F(SelectMapTest, CashShowsOneDecimalBelowTenAndTwoWithSeparatorsAbove) {
    const std::pair<double, const char*> cases[] = {{7.25, "7.3"}, {7, "7"},           {123.456, "123.46"},
                                                    {0.04, "0"},   {0.05, "0.1"},      {9.96, "10"},
                                                    {10, "10"},    {1234567.891, "1,234,567.89"},
                                                    {1000.5, "1,000.5"}, {-7.25, "-7.3"}};
    for (auto [value, shown] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(SelectMapItem::FormatCash(value), shown);
    }
}

TEST_F(SelectMapTest, TappingAMapShowsOneNoticeThatConfirmHides) {
    tables.Row("UILanguage", "1", {{"name", "tipsTex"}, {"English", "Tip"}})
        .Row("UILanguage", "2", {{"name", "noOpenScene"}, {"English", "This resort is not open yet"}})
        .Install();
    std::string error;
    auto notice = engine::DocumentAsset::Parse(
        "costConfirmationPage",
        R"({"kind": "template", "root": {"name": "costConfirmationPage", "components": [{"type": "CostConfirmationPage"}]}})",
        &error);
    ASSERT_TRUE(notice) << error;
    // Put into the cache under the path the tile asks for, so the tap finds this small template.
    // It has to be there before the first click.
    Brindle::Asset::AssetManager::Instance().pushCache(GameConfigs::GetUIPath("costConfirmationPage"), notice);
    auto& pages = engine::SceneObject::Create("Pages").AddComponent<engine::RectTransform>();
    // The page is expected under this child and not directly under the object the router points
    // to.
    auto& dialogs = engine::SceneObject::Create("Dialogs", &pages.gameObject().transform());
    router->FunctionInterfaceTf = &pages;

    AddMap("1", 0);
    AddMap("2", 0);
    SelectMapProperty& panel = Panel();
    SelectMapItem& t = Tile(panel, 0, 1, 1, 0);  // before the current one: a select button
    world.Step();
    ASSERT_TRUE(Active(t.selectButton));
    engine::Button* select = t.selectButton.Get()->gameObject().GetComponent<engine::Button>();
    ASSERT_TRUE(select->Click());
    auto* page = t.costConfirmationPage.Get();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->gameObject().transform().Parent(), &dialogs.transform());
    EXPECT_TRUE(page->IsRender());
    EXPECT_EQ(page->Type(), 1);
    EXPECT_EQ(page->Title(), "Tip");
    EXPECT_EQ(page->Text0(), "This resort is not open yet");
    EXPECT_TRUE(page->IsSingleButton());
    // Confirming only hides the page. The second tap must bring back the same one, which the equal
    // pointer and the single child under the dialogs object confirm.
    page->confirmOnClick();
    EXPECT_FALSE(Active(page));
    ASSERT_TRUE(select->Click());
    EXPECT_EQ(t.costConfirmationPage.Get(), page);
    EXPECT_TRUE(Active(page));
    EXPECT_EQ(dialogs.transform().ChildCount(), 1);
    EXPECT_EQ(Player().GetCurMapData()->MapId, "1");  // the map does not change
    EXPECT_TRUE(Sent("702d").empty());
}

TEST_F(SelectMapTest, WithoutTheNoticeTemplateATapIsLogged) {
    AddMap("1", 0);
    SelectMapProperty& panel = Panel();
    SelectMapItem& t = Tile(panel, 0, 1, 1, 0);
    // Called directly, without the button, and with no template put in the cache beforehand: the
    // tap must end in a log line and not in a crash.
    t.OnClickLoadMap(1);
    EXPECT_TRUE(world.Log().Contains("costConfirmationPage is missing"));
    EXPECT_FALSE(t.gb);
}

TEST_F(SelectMapTest, CloseDestroysThePanelWithItsTiles) {
    AddMap("1", 0);
    SelectMapProperty& panel = Panel();
    Tile(panel, 0, 0, 1, 0);
    // Turns empty once the panel is destroyed. The plain reference must not be used after the step
    // that follows the click.
    engine::Ref<SelectMapProperty> ref = &panel;
    world.Step();
    panel.closeButtle.Get()->Click();
    world.Step();
    EXPECT_FALSE(ref);
    // The tile carries the name given to instances of its template. Finding none shows that it
    // went with the panel and was not left behind in the scene.
    EXPECT_EQ(engine::SceneObject::Find("SelectMapItem(Clone)"), nullptr);
}

}  // namespace
