// The material market over its shipped templates on a map's HUD, opened by the main screen's
// button, with tables and market records the test writes: the offers and their pages, page
// flips by arrows and drags, the countdown, free and paid refreshes ("703d") with the daily
// limit, purchases ("703e") and the HUD routing the server's answers back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GlobalDataManater.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/CostConfirmationPage.h"
#include "production/MaterialInformationDetails.h"
#include "shop/AlpsMallData.h"
#include "shop/SpecialShopInterface.h"
#include "shop/SpecialShopItem.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using MarketJson = nlohmann::ordered_json;
using MarketFields = std::vector<std::string>;

// The clock below is set to noon, a whole number of days plus 43200 s, so a time one minute back
// is still the same day and one 13 hours back falls at 23:00 the day before. The daily limit cases
// depend on this.
constexpr int64_t kMarketDay = 86400;
// Noon of a server day.
constexpr int64_t kMarketNow = 6000 * kMarketDay + 12 * 3600;

// One market as a test describes it; Records turns it into the JSON the game reads. The defaults
// give five offers, which is two pages, none bought, and an hour until the free refresh.
struct MarketRecord {
    std::vector<int> offers = {1, 2, 3, 4, 5};
    // Positions in offers counted from 0, not offer ids: {1} marks the second offer as bought.
    std::vector<int> bought;
    // Seconds from the server's current time; 0 means that a free refresh is due.
    int64_t refreshIn = 3600;
    // A full server time stamp, unlike refreshIn, which is relative.
    int64_t lastPaid = 0;
    // Feeds both the price and the limit of paid refreshes. With the costs of this fixture the
    // price is 10 + 5 × paidCount.
    int paidCount = 0;
    // Matches the map id "1" set in SetUp; a record with another scene is no offer for this map.
    int scene = 1;
};

// Starts the HUD with the shipped market templates and small tables, and gives the tests ways to
// open the market, drag it and play the server's part.
struct SpecialMarketTest : hudtest::HudPagesTest {
    void SetUp() override {
        assettest::Files files;
        for (const char* t : {"Blueprints/SpecialShopInterface.blueprint", "Blueprints/SpecialShopItem.blueprint",
                              "Blueprints/costConfirmationPage.blueprint", "Blueprints/ItemDetails.blueprint"})
            files[t] = testsupport::ShippedContent(t);
        files["Atlas/ui_goods.atlas"] = testsupport::ShippedContent("Atlas/ui_goods.atlas");
        // The icon named by material 101 below has to exist in an atlas before Start, or the first
        // tile would have no goods sprite to compare.
        hudtest::AddAtlasSprites(files, R"([{"name": "icon_test_flour", "size": [64, 64]}])");
        Start(files);
        worldtest::Tables t;
        // The refresh costs: a base price of 10, 5 more for each paid refresh already made, and a
        // limit of 3 a day.
        t.Row("Cost", "2103", {{"numValue", "10"}}).Row("Cost", "2104", {{"numValue", "5"}}).Row("Cost", "2105", {{"numValue", "3"}});
        // Odd offers for cash (price 100 × id), even ones for diamonds (price 10 × id).
        for (int id = 1; id <= 9; ++id) {
            // Cash offers have a diamond price of 7 as well, so the tests also show that a
            // non-zero gold price decides the kind of offer. Offer 1 costs 100 in cash, offer 2
            // costs 20 diamonds.
            const bool cash = id % 2 == 1;
            t.Row("SceneStore", std::to_string(id),
                  {{"material", std::to_string(100 + id)}, {"gold", cash ? std::to_string(100 * id) : "0"},
                   {"zuan", cash ? "7" : std::to_string(10 * id)}, {"count", std::to_string(id + 1)}});
        }
        t.Row("MaterialFacade", "101", {{"icon_normal", "icon_test_flour"}});
        // Each text is its own key in brackets, so a dialog's wording shows which key it looked
        // up.
        for (const char* key : {"tipsTex", "refreshIsFull", "refreshMarketTex", "sureToSpend", "refreshMarket", "buyingDiamond",
                                "gotoTex", "purchaseTitleTex", "onPurchase"}) {
            // Static, so it runs on from one test to the next: a row's name is fixed here, its
            // number is not.
            static int row = 1;
            t.Row("UILanguage", std::to_string(row++), {{"name", key}, {"English", std::string("[") + key + "]"}});
        }
        t.Install();
        GlobalDataManater::Instance().UpdateServerTime(kMarketNow);
        GlobalDataManater::Instance().m_mapId = "1";
        world.Step();
    }

    // Replaces whatever records were there. The refresh time is computed from the clock at this
    // moment, so the server time has to be set first.
    static void Records(const std::vector<MarketRecord>& records) {
        auto& player = GlobalDataManater::Instance();
        player.curAlpsMallData.emplace();
        for (const MarketRecord& r : records) {
            MarketJson j = {{"c", r.offers}, {"g", r.bought}, {"t", player.GetCurServerTimeStamp() + r.refreshIn},
                            {"rt", r.lastPaid}, {"d", r.paidCount}, {"s", r.scene}};
            AlpsMallData m;
            m.Init(j);
            player.curAlpsMallData->push_back(m);
        }
    }
    // The live record, for playing a push from the server. It needs a Records call with at least
    // one record before it, and a later call makes the reference invalid.
    static AlpsMallData& Record() { return GlobalDataManater::Instance().curAlpsMallData->front(); }

    // Sets the balances before opening, because the price box and the buttons depend on them.
    // Returns null if no page came up, which the callers assert.
    SpecialShopInterface* OpenMarket(double diamonds = 0, double cash = 0) {
        hud->curDiamondSum = diamonds;
        hud->curGreenBackSum = cash;
        hud->isKeyDown = true;
        hud->SelectMapAction("SpecialShopButton");
        world.Step(2);
        // Past the first page move.
        world.Seconds(0.5);
        return hud->specialShopInterface.Get();
    }
    // The tiles in child order, which is the order of the offers. A child without the component
    // would appear as a null entry.
    static std::vector<SpecialShopItem*> Tiles(const SpecialShopInterface& page) {
        std::vector<SpecialShopItem*> out;
        engine::Transform& row = page.contentRt.Get()->transform();
        for (int i = 0; i < row.ChildCount(); ++i) out.push_back(row.GetChild(i)->gameObject().GetComponent<SpecialShopItem>());
        return out;
    }
    // True only if the object exists and is visible through all its parents.
    static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o.Get()->ActiveInHierarchy(); }
    // Reads each part's own flag, whatever its parents do, so the markers can be checked even
    // while their bar is hidden.
    static std::vector<bool> Shown(const std::vector<engine::Ref<engine::SceneObject>>& parts) {
        std::vector<bool> out;
        for (const auto& p : parts) out.push_back(p.Get()->ActiveSelf());
        return out;
    }
    static CostConfirmationPage& Dialog(SpecialShopInterface& page) { return *page.costConfirmationPage.Get(); }
    static float X(const SpecialShopInterface& page) { return page.contentRt.Get()->anchoredPosition.x; }
    // Moves the content itself by dx, as a finger would, then gives the page a frame to notice and
    // half a second to flip or spring back.
    void Drag(SpecialShopInterface& page, float dx) {
        engine::RectTransform& c = *page.contentRt.Get();
        c.anchoredPosition = {c.anchoredPosition.x + dx, c.anchoredPosition.y};
        world.Step();
        world.Seconds(0.5);
    }
    // The server's answer to a request, after the push that it carries has been applied.
    void Answer(const char* requestHex) {
        const std::string request = std::string("70") + requestHex;
        socket->HandleMsg(std::string("a0") + requestHex + "\r" + std::to_string(std::stoi(request, nullptr, 16)));
        world.Step();
    }
};

TEST_F(SpecialMarketTest, OffersFillPagesOfFour) {
    // Four offers to a page, rounded up: 4 make one page, 5 two, 9 three. The bar, the marker
    // slots and dragging appear from the second page on.
    struct Case {
        int offers;
        int pages;
        bool bar, dragging;
        std::vector<bool> slots;
    } cases[] = {
        {1, 1, false, false, {false, false, false}}, {4, 1, false, false, {false, false, false}},
        {5, 2, true, true, {true, true, false}},     {8, 2, true, true, {true, true, false}},
        {9, 3, true, true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offers);
        MarketRecord r;
        r.offers.clear();
        for (int i = 1; i <= c.offers; ++i) r.offers.push_back(i);
        Records({r});
        SpecialShopInterface* page = OpenMarket();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(static_cast<int>(Tiles(*page).size()), c.offers);
        EXPECT_EQ(page->maxPageSum, c.pages);
        EXPECT_EQ(page->curIndex, 0);
        EXPECT_EQ(On(page->pageMarkerBar), c.bar);
        EXPECT_EQ(Shown(page->markerSlots), c.slots);
        EXPECT_EQ(page->scrollRect.Get()->horizontal, c.dragging);
        // Closed in each case, so that the next record is shown by a newly opened page.
        page->CloseOnClick();
        world.Step();
    }
}

TEST_F(SpecialMarketTest, EachTileShowsItsOfferPriceAndState) {
    MarketRecord r;
    r.offers = {1, 2, 3};
    // Position 1 is the second offer, id 2. Offer id 1 stays for sale, which tells positions and
    // ids apart.
    r.bought = {1};
    Records({r});
    SpecialShopInterface* page = OpenMarket();
    ASSERT_NE(page, nullptr);
    // The page lists material ids (100 + offer id), not the offers' own ids.
    EXPECT_EQ(page->id, (std::vector<std::string>{"101", "102", "103"}));
    struct Want {
        const char* material;
        int type;
        const char* price;
        const char* priceIcon;
        const char* count;
        bool soldOut;
    } want[] = {
        {"101", 0, "100", "qw2_zjm_icon_001_meichao", "×2", false},
        {"102", 1, "20", "qw2_zjm_icon_001_zuanshi", "×3", true},
        {"103", 0, "300", "qw2_zjm_icon_001_meichao", "×4", false},
    };
    std::vector<SpecialShopItem*> tiles = Tiles(*page);
    ASSERT_EQ(tiles.size(), 3u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        SpecialShopItem& t = *tiles[i];
        EXPECT_EQ(t.curItemId, want[i].material);
        EXPECT_EQ(t.index, std::to_string(i));
        EXPECT_EQ(t.type, want[i].type);
        EXPECT_EQ(t.priceText.Get()->text, want[i].price);
        // Asserted first, because the name is read through the sprite on the next line.
        ASSERT_TRUE(t.costIco.Get()->sprite);
        EXPECT_EQ(t.costIco.Get()->sprite->name, want[i].priceIcon);
        EXPECT_EQ(t.countText.Get()->text, want[i].count);
        EXPECT_EQ(t.isSellOut, want[i].soldOut);
        // The mark and the price take turns: a sold-out tile hides its price row, though its price
        // text is still filled in.
        EXPECT_EQ(On(t.sellOutMark), want[i].soldOut);
        EXPECT_EQ(On(t.priceRow), !want[i].soldOut);
    }
    ASSERT_TRUE(tiles[0]->goodsIco.Get()->sprite);
    EXPECT_EQ(tiles[0]->goodsIco.Get()->sprite->name, "icon_test_flour");
    // The tiles pop up to full size.
    EXPECT_FLOAT_EQ(tiles[0]->goodsIco.Get()->transform().LocalScale().x, 1.0f);
}

TEST_F(SpecialMarketTest, ADragFlipsOnePageOrSpringsBack) {
    Records({MarketRecord{}});
    SpecialShopInterface* page = OpenMarket();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(page->pageMarkers), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(page->leftBtn.Get()->interactable);
    EXPECT_TRUE(page->rightBtn.Get()->interactable);
    // The steps build on one another, each starting on the page the last one left. A page is 880
    // wide, so the second page rests at x -880. Three units to the left are enough to flip.
    struct Step {
        const char* name;
        float drag;
        int page;
        float x;
        bool left, right;
    } steps[] = {
        {"right on the first page springs back", 300, 0, 0, false, true},
        {"any drag to the left flips", -3, 1, -880, true, false},
        {"left on the last page springs back", -500, 1, -880, true, false},
        {"right flips back", 40, 0, 0, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Drag(*page, s.drag);
        EXPECT_EQ(page->curIndex, s.page);
        EXPECT_FLOAT_EQ(X(*page), s.x);
        // The page's own note of its resting place has to follow the content, also after a drag
        // that springs back.
        EXPECT_FLOAT_EQ(page->curMovef, s.x);
        EXPECT_EQ(page->leftBtn.Get()->interactable, s.left);
        EXPECT_EQ(page->rightBtn.Get()->interactable, s.right);
        EXPECT_EQ(page->pageMarkers[static_cast<size_t>(s.page)].Get()->ActiveSelf(), true);
        // 1 - page names the other page only because there are exactly two.
        EXPECT_EQ(page->pageMarkers[static_cast<size_t>(1 - s.page)].Get()->ActiveSelf(), false);
        // Dragging must be possible again once the move is over, or the next step would have
        // nothing to act on.
        EXPECT_TRUE(page->scrollRect.Get()->horizontal);
    }
    // The greyed arrow wears the HUD's grey material.
    EXPECT_EQ(page->leftBtn.Get()->gameObject().GetComponent<engine::Image>()->material, hud->curUiGray);
    EXPECT_EQ(page->rightBtn.Get()->gameObject().GetComponent<engine::Image>()->material, nullptr);
}

TEST_F(SpecialMarketTest, OnOnePageAnArrowSwapsWhichArrowIsGreyed) {
    MarketRecord r;
    r.offers = {1, 2};
    Records({r});
    SpecialShopInterface* page = OpenMarket();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->leftBtn.Get()->interactable);
    // There is no second page to go to, so the index and x stay at 0, yet the greying moves from
    // the left arrow to the right one.
    page->rightBtn.Get()->onClick.Invoke();
    world.Seconds(0.5);
    EXPECT_EQ(page->curIndex, 0);
    EXPECT_FLOAT_EQ(X(*page), 0);
    EXPECT_FALSE(page->rightBtn.Get()->interactable);
    EXPECT_TRUE(page->leftBtn.Get()->interactable);
    // A drag does nothing on one page.
    Drag(*page, -200);
    EXPECT_EQ(page->curIndex, 0);
}

TEST_F(SpecialMarketTest, TheCountdownReadsHoursMinutesAndSeconds) {
    struct Case {
        // Hours do not wrap at a day (30 hours read as 30), fractions are cut off (59.5 reads as
        // 59), and negative times read as zero. 6000 s is 1 hour and 40 minutes.
        float seconds;
        const char* text;
    } cases[] = {{6000, "01:40:00"}, {30 * 3600, "30:00:00"}, {0, "00:00:00"}, {59.5f, "00:00:59"}, {-3, "00:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SpecialShopInterface::CountDownText(c.seconds), c.text);
    }
    MarketRecord r;
    r.refreshIn = 1;
    Records({r});
    // With 1000 diamonds a paid refresh is affordable, so the price box is there to disappear when
    // the free one falls due.
    SpecialShopInterface* page = OpenMarket(1000);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(On(page->refreshPriceBox));
    // The game clock's tick brings the record to 0; within half a second the box is gone.
    Record().refreshTime = 0;
    world.Seconds(0.5);
    EXPECT_EQ(page->countDownText.Get()->text, "00:00:00");
    EXPECT_FALSE(On(page->refreshPriceBox));
}

TEST_F(SpecialMarketTest, TheRefreshButtonRefreshesFreeOrAsksForDiamonds) {
    // The cases follow the order of the decisions: a due refresh is free regardless of diamonds
    // and limit, then the daily limit counts, then the balance.
    struct Case {
        const char* name;
        int64_t refreshIn;
        int paidCount;
        int64_t lastPaidBefore;  // seconds before now
        double diamonds;
        bool dialog;
        std::string title, text, cost;
        bool cancelShown;
        int state;
        bool priceBox;
    } cases[] = {
        {"due: free, whatever the diamonds", 0, 3, 60, 0, false, "", "", "", true, -1, false},
        {"enough diamonds", 600, 2, 60, 20, true, "[refreshMarketTex]", "[sureToSpend]", "20", true, 0, true},
        {"too few diamonds", 600, 2, 60, 19, true, "[tipsTex]", "[buyingDiamond]", "", true, 2, false},
        {"limit reached today", 600, 3, 60, 1000, true, "[tipsTex]", "[refreshIsFull]", "", false, 3, false},
        {"limit reached yesterday", 600, 3, 13 * 3600, 1000, true, "[refreshMarketTex]", "[sureToSpend]", "25", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarketRecord r;
        r.refreshIn = c.refreshIn;
        r.paidCount = c.paidCount;
        // 13 hours before noon is yesterday, so three paid refreshes no longer block a fourth. The
        // count still sets the price: 10 + 3 × 5 = 25.
        r.lastPaid = GlobalDataManater::Instance().GetCurServerTimeStamp() - c.lastPaidBefore;
        Records({r});
        SpecialShopInterface* page = OpenMarket(c.diamonds);
        ASSERT_NE(page, nullptr);
        // The price box shows just when a paid refresh could go through: not yet due, below the
        // limit and affordable.
        EXPECT_EQ(On(page->refreshPriceBox), c.priceBox);
        // The sent messages pile up over the cases, so the test compares with the count before the
        // click.
        const size_t sent = Sent("703d").size();
        const int addId = GlobalDataManater::Instance().addId;
        page->refreshBtn.Get()->onClick.Invoke();
        world.Step();
        CostConfirmationPage& dialog = Dialog(*page);
        EXPECT_EQ(dialog.IsRender(), c.dialog);
        if (!c.dialog) {
            ASSERT_EQ(Sent("703d").size(), sent + 1);
            // The message carries the running number as it was before sending; the number then
            // goes up by one. The "1" after it marks the free refresh, and a paid one has "2"
            // there.
            EXPECT_EQ(Sent("703d").back(), (MarketFields{"703d", std::to_string(addId), "1", "1"}));
            EXPECT_EQ(GlobalDataManater::Instance().addId, addId + 1);
        } else {
            EXPECT_EQ(Sent("703d").size(), sent);
            EXPECT_EQ(dialog.Title(), c.title);
            EXPECT_EQ(dialog.Text0(), c.text);
            EXPECT_EQ(dialog.Cost(), c.cost);
            EXPECT_EQ(dialog.cancelButton.Get()->gameObject().ActiveSelf(), c.cancelShown);
            // Read only when a dialog came up, so the -1 of the free case is never compared.
            EXPECT_EQ(page->curRefreshState, c.state);
        }
        page->CloseOnClick();
        world.Step();
    }
}

TEST_F(SpecialMarketTest, ConfirmingDoesWhatTheDialogAsked) {
    MarketRecord r;
    r.refreshIn = 600;
    Records({r});
    SpecialShopInterface* page = OpenMarket(100);
    ASSERT_NE(page, nullptr);
    const int addId = GlobalDataManater::Instance().addId;
    // With 100 diamonds and no paid refresh yet this asks for 10, and nothing is sent until the
    // dialog is confirmed.
    page->refreshBtn.Get()->onClick.Invoke();
    world.Step();
    Dialog(*page).confirmButton.Get()->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Sent("703d").back(), (MarketFields{"703d", std::to_string(addId), "2", "1"}));
    EXPECT_FALSE(Dialog(*page).IsRender());

    // The server's new record comes before its answer: the page rebuilds from it.
    Record().haveId = {2, 4};
    Record().diamondRefreshCount = 1;
    // Leaves the first page on purpose, so that the rebuild has to bring both the index and the
    // content back.
    page->MovePage(1);
    Answer("3d");
    world.Seconds(0.5);
    EXPECT_EQ(page->id, (std::vector<std::string>{"102", "104"}));
    EXPECT_EQ(Tiles(*page).size(), 2u);
    EXPECT_EQ(page->curIndex, 0);
    EXPECT_FLOAT_EQ(X(*page), 0) << "the new offers start on their first page";
    EXPECT_FLOAT_EQ(page->curMovef, 0);
    // One paid refresh is now on record: 10 + 1 × 5.
    EXPECT_EQ(page->refreshPriceText.Get()->text, "15");

    // Too few diamonds: the shop instead, and the market closes.
    hud->curDiamondSum = 0;
    page->refreshBtn.Get()->onClick.Invoke();
    world.Step();
    Dialog(*page).confirmButton.Get()->onClick.Invoke();
    world.Step();
    EXPECT_FALSE(hud->specialShopInterface);
    // This HUD is given no shop template, so the log line is the proof that confirming asked for
    // the shop.
    EXPECT_TRUE(world.Log().Contains("ShopPlanePageInit has no page Shop"));
}

TEST_F(SpecialMarketTest, AnOfferIsBoughtWhenAffordableElseItsDetailsShow) {
    MarketRecord r;
    r.offers = {1, 2, 4};
    r.bought = {2};
    Records({r});
    // The tiles are offer 1 (100 cash), offer 2 (20 diamonds) and offer 4, which is bought
    // already. A balance equal to the price is enough to buy.
    struct Case {
        const char* name;
        size_t tile;
        double diamonds, cash;
        bool sentAtOnce, dialog, details;
    } cases[] = {
        {"cash price equal to the cash", 0, 0, 100, true, false, false},
        {"one unit of cash short", 0, 1000, 99, false, false, true},
        {"diamonds enough", 1, 20, 0, false, true, false},
        {"diamonds one short", 1, 19, 1000, false, false, true},
        {"sold out, diamonds enough", 2, 1000, 1000, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialShopInterface* page = OpenMarket(c.diamonds, c.cash);
        ASSERT_NE(page, nullptr);
        const size_t sent = Sent("703e").size();
        const int addId = GlobalDataManater::Instance().addId;
        SpecialShopItem& tile = *Tiles(*page).at(c.tile);
        tile.trayBtn.Get()->onClick.Invoke();
        world.Step();
        // A cash purchase goes out with the click itself; one for diamonds waits for the dialog.
        EXPECT_EQ(Sent("703e").size(), sent + (c.sentAtOnce ? 1 : 0));
        if (c.sentAtOnce) {
            EXPECT_EQ(Sent("703e").back(), (MarketFields{"703e", std::to_string(addId), "0", "1", "0"}));
        }
        EXPECT_EQ(Dialog(*page).IsRender(), c.dialog);
        // The details take the place of the market panel, so exactly one of them is showing.
        EXPECT_EQ(On(page->marketPanel), !c.details);
        MaterialInformationDetails& details = *page->materialInformationDetails.Get();
        // On takes a reference, so one is made from the details' object; if they have no transform
        // yet, an empty reference reads as hidden.
        EXPECT_EQ(On(details.itemDetailsRt.Get() ? engine::Ref<engine::SceneObject>(&details.itemDetailsRt.Get()->gameObject())
                                                 : engine::Ref<engine::SceneObject>()),
                  c.details);
        if (c.details) {
            EXPECT_EQ(details.curItemId, tile.curItemId);
            // A click on the shade around the details closes them and brings the panel back, with
            // the market still open.
            page->detailsShadeBtn.Get()->onClick.Invoke();
            world.Step();
            EXPECT_TRUE(On(page->marketPanel));
            EXPECT_FALSE(details.itemDetailsRt.Get()->gameObject().ActiveSelf());
        }
        if (c.dialog) {
            EXPECT_EQ(Dialog(*page).Title(), "[purchaseTitleTex]");
            EXPECT_EQ(Dialog(*page).Cost(), "20");
            EXPECT_TRUE(Dialog(*page).cancelButton.Get()->gameObject().ActiveSelf());
            Dialog(*page).confirmButton.Get()->onClick.Invoke();
            world.Step();
            EXPECT_EQ(Sent("703e").back(), (MarketFields{"703e", std::to_string(addId), "1", "1", "1"}));
            EXPECT_EQ(GlobalDataManater::Instance().addId, addId + 1);
            // The bought position comes with the answer: the tile is marked, the goods fly in.
            Record().haveBoughtId.push_back(1);
            Answer("3e");
            // The tile reference taken before the purchase is still used here: this answer marks
            // the existing tile, while the refresh answer builds new ones.
            EXPECT_TRUE(tile.isSellOut);
            EXPECT_TRUE(On(tile.sellOutMark));
            EXPECT_FALSE(Dialog(*page).IsRender());
        }
        page->CloseOnClick();
        world.Step();
    }
}

TEST_F(SpecialMarketTest, AMarketWithoutOffersIsEmptyAndOffersNoRefresh) {
    struct Case {
        const char* name;
        std::vector<MarketRecord> records;
    } cases[] = {
        {"no record for the map", {[] { MarketRecord r; r.scene = 2; return r; }()}},
        {"no offers", {[] { MarketRecord r; r.offers.clear(); return r; }()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records(c.records);
        // Cleared for each case, so the single message counted below comes from this opening
        // alone.
        world.Log().Clear();
        // Plenty of both currencies, so a lack of money cannot be why no refresh is offered.
        SpecialShopInterface* page = OpenMarket(1000, 1000);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Tiles(*page).empty());
        EXPECT_EQ(page->curIndex, 0);
        // No offers means no page at all, whereas a single offer already makes one.
        EXPECT_EQ(page->maxPageSum, 0);
        EXPECT_FALSE(page->refreshBtn.Get()->interactable);
        EXPECT_FALSE(On(page->refreshPriceBox));
        EXPECT_EQ(world.Log().Count("the market is empty"), 1u);
        const size_t sent = Sent("703d").size();
        // Calls the handler directly, past the disabled button: it has to refuse by itself, with
        // neither a message nor a dialog, even after a second has gone by.
        page->RefreshOnClick();
        world.Seconds(1);
        EXPECT_EQ(Sent("703d").size(), sent);
        EXPECT_FALSE(Dialog(*page).IsRender());
        page->CloseOnClick();
        world.Step();
    }
}

}  // namespace
