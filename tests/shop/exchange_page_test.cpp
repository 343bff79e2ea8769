// The exchange page over the shipped templates and a pack table written here: its tabs and
// their amounts, the three lists, the gold packs bought with diamonds ("7040"), and the
// exchange, withdrawal and help controls that send nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shop/DiamondBuyingItem.h"
#include "shop/ExchangeAndWithdrawalInterface.h"
#include "shop/ExchangeItem.h"
#include "shop/WithdrawalItem.h"
#include "shop/WithdrawalRulesHint.h"
#include "tests/shop/ShopPageFixture.h"

namespace {

using ExchangeRequests = std::vector<std::vector<std::string>>;

// Opens the page through the hud, which also holds the diamond and gold sums the page draws. Index
// 0 stands for the exchange tab, 1 for withdrawal and 2 for diamond buying, in the buttons, the
// item pages and the lists alike.
struct ExchangePage : shoptest::ShopPageTest {
    ExchangeAndWithdrawalInterface* page = nullptr;

    void SetUp() override {
        assettest::Files files;
        for (const char* t : {"ExchangeAndWithdrawalInterface", "exchangeItem", "withdrawalItem", "withdrawalRulesHint",
                              "diamondBuyingItem"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        Start(files);
        // Type 1 rows sell diamonds and type 2 rows sell gold. They alternate on purpose, so that
        // the grouping of the list differs from the order of the table. The price of 280.5 lets a
        // test stand just short of it with 280 diamonds.
        worldtest::Tables t;
        t.Row("Shop", "1", {{"type", "1"}, {"num", "60"}, {"price_English", "0.99"}})
            .Row("Shop", "2", {{"type", "2"}, {"num", "10000"}, {"price_English", "50"}})
            .Row("Shop", "3", {{"type", "1"}, {"num", "300"}, {"price_English", "4.99"}})
            .Row("Shop", "4", {{"type", "2"}, {"num", "60000"}, {"price_English", "280.5"}})
            .Install();
        world.Log().Clear();
    }
    void OpenPage(double diamonds = 100, double gold = 0) {
        // The sums go in before the page is made, because it writes its amounts when it opens and
        // when a tab is drawn, not on every frame.
        hud->curDiamondSum = diamonds;
        hud->curGlodSum = gold;
        hud->StorePlanePageInit();
        page = hud->storePlanePage.Get();
        ASSERT_NE(page, nullptr);
        world.Step();
    }
    // Goes straight to the page's handler, which picks the tab by name, without passing through a
    // button.
    void Tab(const char* name) { page->OnClickButton(name); }
    std::string TabSprite(int i) const {
        engine::Image* image = page->buttonImage[static_cast<size_t>(i)].Get();
        // A missing sprite becomes a readable text, so the comparison fails with a message instead
        // of dereferencing null.
        return image->sprite ? image->sprite->name : "<none>";
    }
    bool PageShown(int i) const { return page->itemPage[static_cast<size_t>(i)]->gameObject().ActiveSelf(); }
    template <class T>
    std::vector<T*> List(int i) const {
        // Collects in child order, which is the order the tests index by. Children without the
        // component are skipped, so an index here need not equal the child's index.
        std::vector<T*> out;
        engine::Transform& list = page->contentTf[static_cast<size_t>(i)]->transform();
        for (int k = 0; k < list.ChildCount(); ++k)
            if (T* c = list.GetChild(k)->gameObject().GetComponent<T>()) out.push_back(c);
        return out;
    }
};

// The cases run on one page, so each starts from the tab the last one left. The ending "_02" marks
// the selected tab and "_01" the others, except that tab 0 keeps its third sprite until it is
// first selected. The repeated withdrawal row shows that choosing the current tab again changes
// nothing.
TEST_F(ExchangePage, ItOpensOnTheDiamondTabAndSwapsTabsByName) {
    OpenPage();
    EXPECT_EQ(page->curSelItemIndex, 2);
    EXPECT_EQ(TabSprite(2), "btn_ty_dcglgnxz_02");
    EXPECT_EQ(TabSprite(1), "btn_ty_dcglgnxz_01");
    EXPECT_EQ(TabSprite(0), "qw2_common_btn_007_anniu08");
    struct Case {
        const char* tab;
        int current;
        std::vector<std::string> sprites;
    } cases[] = {
        {"WithdrawalItem", 1, {"qw2_common_btn_007_anniu08", "btn_ty_dcglgnxz_02", "btn_ty_dcglgnxz_01"}},
        {"WithdrawalItem", 1, {"qw2_common_btn_007_anniu08", "btn_ty_dcglgnxz_02", "btn_ty_dcglgnxz_01"}},
        {"ExchangeItem", 0, {"btn_ty_dcglgnxz_02", "btn_ty_dcglgnxz_01", "btn_ty_dcglgnxz_01"}},
        {"DiamondBuyingItem", 2, {"btn_ty_dcglgnxz_01", "btn_ty_dcglgnxz_01", "btn_ty_dcglgnxz_02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Tab(c.tab);
        EXPECT_EQ(page->curSelItemIndex, c.current);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(TabSprite(i), c.sprites[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(PageShown(i), i == c.current) << i;
            EXPECT_EQ(page->curButtonText[static_cast<size_t>(i)]->gameObject().ActiveSelf(), i == c.current) << i;
        }
    }
}

// Amounts are grouped by thousands and padded to two digits: 5 becomes "05", 1234567 becomes
// "1,234,567", and the fraction of 1234.5 is kept.
TEST_F(ExchangePage, TheAmountRowsOfTheTabs) {
    struct Case {
        const char* name;
        double diamonds, gold;
        const char* tab;
        bool diamondRow;
        const char* diamondText;
        const char* goldText;
    } cases[] = {
        {"diamond tab at the start", 5, 1234.5, nullptr, true, "05", "1,234.5"},
        {"gold on the exchange tab", 5, 1234567, "ExchangeItem", false, "05", "1,234,567"},
        {"gold on the withdrawal tab", 12345, 7, "WithdrawalItem", false, "12,345", "07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage(c.diamonds, c.gold);
        // A null tab leaves the page as it opened, on the diamond tab.
        if (c.tab) Tab(c.tab);
        EXPECT_EQ(page->diamondRow->gameObject().ActiveSelf(), c.diamondRow);
        EXPECT_EQ(page->goldRow->gameObject().ActiveSelf(), !c.diamondRow);
        // The two backgrounds follow the rows: index 1 goes with diamonds, index 0 with gold.
        EXPECT_EQ(page->bgImage[1]->gameObject().ActiveSelf(), c.diamondRow);
        EXPECT_EQ(page->bgImage[0]->gameObject().ActiveSelf(), !c.diamondRow);
        if (c.diamondRow || c.tab == nullptr) EXPECT_EQ(page->diamondText->text, c.diamondText);
        // Gold is compared in the first case too, where its row is hidden: opening the page fills
        // the text whether or not it shows.
        EXPECT_EQ(page->goldText->text, c.goldText);
        // The page must be gone before the next case, which sets new sums and opens another.
        page->EscInterface();
        world.Step();
    }
}

TEST_F(ExchangePage, TheListsAndTheGoldPacks) {
    // 280 diamonds cover the pack at 50 but not the one at 280.5, so just the last pack comes out
    // disabled.
    OpenPage(280);
    EXPECT_EQ(List<ExchangeItem>(0).size(), 9u);
    std::vector<int> indexes;
    for (WithdrawalItem* w : List<WithdrawalItem>(1)) indexes.push_back(w->index);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    struct Pack {
        int type;
        std::string id;
        std::string amount;
        bool disabled;
    };
    std::vector<Pack> packs;
    // The expected order is both diamond packs, then both gold packs, although the table
    // alternates them. Gold packs carry their table row as buyId, "2" and "4", while diamond packs
    // carry "0".
    for (DiamondBuyingItem* d : List<DiamondBuyingItem>(2))
        packs.push_back({d->BuyType(), d->buyId, d->minIcoValText->text, d->Disabled()});
    ASSERT_EQ(packs.size(), 4u);
    const std::vector<Pack> expected = {{0, "0", "60", false}, {0, "0", "300", false}, {1, "2", "10000", false},
                                        {1, "4", "60000", true}};
    // Compared field by field, so a failure names the pack and the field that differs.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(packs[i].type, expected[i].type);
        EXPECT_EQ(packs[i].id, expected[i].id);
        EXPECT_EQ(packs[i].amount, expected[i].amount);
        EXPECT_EQ(packs[i].disabled, expected[i].disabled);
    }
    // The price is shown with its fraction, not rounded to 280 or 281.
    EXPECT_EQ(List<DiamondBuyingItem>(2)[3]->purchaseText->text, "280.5");
    EXPECT_EQ(SpriteAt(*List<DiamondBuyingItem>(2)[3], "maxIco"), "exchangemall_store_icon_gold_02");
}

TEST_F(ExchangePage, AGoldPackTapSendsItsIdAndTheAmountsWaitForTheTabs) {
    OpenPage(100, 500);
    // With diamonds listed first, index 2 is the gold pack of row 2, priced at 50. Both pointers
    // are used again after the tab is redrawn, so the redraw must keep the existing tiles.
    DiamondBuyingItem* gold = List<DiamondBuyingItem>(2)[2];
    DiamondBuyingItem* diamond = List<DiamondBuyingItem>(2)[0];
    // The click is accepted, but a diamond pack must not go out as "7040", the request for gold
    // packs.
    ASSERT_TRUE(diamond->buyButton->Click());
    EXPECT_TRUE(Sent("7040").empty());
    ASSERT_TRUE(gold->buyButton->Click());
    world.Step();
    EXPECT_EQ(Sent("7040"), (ExchangeRequests{{"7040", "2"}}));
    // The server's totals arrive; the page shows the old ones until a tab is drawn.
    hud->curDiamondSum = 50;
    world.Step();
    EXPECT_EQ(page->diamondText->text, "100");
    Tab("DiamondBuyingItem");
    EXPECT_EQ(page->diamondText->text, "50");
    // Below its price the pack greys and takes no tap.
    hud->curDiamondSum = 49;
    world.Step();
    EXPECT_TRUE(gold->Disabled());
    gold->buyButton->Click();
    world.Step();
    // Still the single request from the first tap.
    EXPECT_EQ(Sent("7040").size(), 1u);
}

TEST_F(ExchangePage, TheWithdrawalTabSelectsAnAmountAndSendsNothing) {
    OpenPage();
    Tab("WithdrawalItem");
    world.Step();
    auto tiles = List<WithdrawalItem>(1);
    ASSERT_EQ(tiles.size(), 6u);
    // Reads the marks afresh on each call, so the same lambda serves before and after a tap.
    auto marks = [&tiles] {
        std::vector<bool> shown;
        for (WithdrawalItem* w : tiles) shown.push_back(w->selectIco->gameObject().ActiveSelf());
        return shown;
    };
    // The first amount is selected without a tap, and the page already points at its tile.
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(page->withdrawalItem.Get(), tiles[0]);
    ASSERT_TRUE(tiles[3]->ownButton->Click());
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, true, false, false}));
    EXPECT_EQ(page->lastSelectIndex, 3);
    EXPECT_EQ(page->withdrawalItem.Get(), tiles[3]);
    // A second tap on the selected amount keeps it selected; it does not toggle.
    tiles[3]->ownButton->Click();
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, true, false, false}));
    // Counts requests of every code, so the withdrawal button may not send anything at all.
    const size_t sent = socket->SentRequests().size();
    ASSERT_TRUE(page->withdrawalButton->Click());
    world.Step();
    EXPECT_EQ(socket->SentRequests().size(), sent);

    // The options move the marker.
    struct Option {
        int index;
        float x;
    } options[] = {{0, -400}, {1, -148}, {2, 154}};
    // The marker starts at 154, the place of option 2. Since the loop begins with option 0, each
    // click has to move it.
    EXPECT_FLOAT_EQ(page->sceleIco->anchoredPosition.x, 154);
    for (const Option& o : options) {
        SCOPED_TRACE(o.index);
        ASSERT_TRUE(page->optionButtons[static_cast<size_t>(o.index)]->Click());
        EXPECT_FLOAT_EQ(page->sceleIco->anchoredPosition.x, o.x);
        // One option at a time shows its active item, and the other two show their inactive one.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(page->activateItem[static_cast<size_t>(k)]->gameObject().ActiveSelf(), k == o.index);
            EXPECT_EQ(page->noActivateItem[static_cast<size_t>(k)]->gameObject().ActiveSelf(), k != o.index);
        }
    }
}

// Both answers must do the same: close the confirmation, send nothing and leave the exchange page
// itself open.
TEST_F(ExchangePage, TheExchangeConfirmationOnlyCloses) {
    OpenPage();
    Tab("ExchangeItem");
    world.Step();
    const size_t sent = socket->SentRequests().size();
    for (const char* answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        ExchangeItem* tile = List<ExchangeItem>(0)[4];
        ASSERT_TRUE(tile->exchangeButton->Click());
        EXPECT_TRUE(page->exchangePage->gameObject().ActiveSelf());
        ASSERT_TRUE((std::string(answer) == "yes" ? page->yesButton : page->noButton)->Click());
        world.Step();
        EXPECT_FALSE(page->exchangePage->gameObject().ActiveSelf());
        EXPECT_EQ(socket->SentRequests().size(), sent);
        EXPECT_TRUE(hud->storePlanePage);
    }
}

// The limit is strict and works in both directions: a move of 2 or -2 keeps the description, while
// 3 or -3 hides it.
TEST_F(ExchangePage, TheGiftDescriptionHidesWhenTheListMovesMoreThanTwo) {
    struct Case {
        float moved;
        bool shown;
    } cases[] = {{2, true}, {-2, true}, {3, false}, {-3, false}};
    OpenPage();
    Tab("ExchangeItem");
    world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        engine::RectTransform& list = *page->contentTf[0];
        // The list is put back to 0 before the tap, so the value set after it is exactly the
        // distance moved since the description appeared.
        list.anchoredPosition.y = 0;
        ExchangeItem* tile = List<ExchangeItem>(0)[1];
        ASSERT_TRUE(tile->ownButton->Click());
        EXPECT_TRUE(page->giftsDescribeBg->gameObject().ActiveSelf());
        // While shown, the description hangs from the hud's canvas and not from the page.
        EXPECT_EQ(page->giftsDescribeBg->transform().Parent(), &hud->canvas->transform());
        list.anchoredPosition.y = c.moved;
        world.Step();
        EXPECT_EQ(page->giftsDescribeBg->gameObject().ActiveSelf(), c.shown);
        // Hidden by hand, so a description left over from this case cannot pass for the next
        // one's.
        page->GiftsDescribeHidden();
    }
    // Another tab hides it too.
    List<ExchangeItem>(0)[0]->ownButton->Click();
    Tab("WithdrawalItem");
    // No frame is run in between: the tab change itself has to hide the description.
    EXPECT_FALSE(page->giftsDescribeBg->gameObject().ActiveSelf());
}

TEST_F(ExchangePage, OneRulesHintAtATime) {
    OpenPage();
    // Counts the hints really present in the scene, not the page's own pointer, so a second copy
    // would be found. If the area does not exist the count is 0.
    auto hints = [] {
        int n = 0;
        engine::SceneObject* area = engine::SceneObject::Find("FunctionInterface");
        for (int i = 0; area && i < area->transform().ChildCount(); ++i)
            if (area->transform().GetChild(i)->gameObject().GetComponent<WithdrawalRulesHint>()) ++n;
        return n;
    };
    ASSERT_TRUE(page->helpButton->Click());
    // The second click comes before any frame has run, so the page must already know of the hint
    // the first one made.
    page->helpButton->Click();
    world.Step();
    EXPECT_EQ(hints(), 1);
    engine::Transform* close = page->rulesHintScr->transform().Find("bgImg/Button");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->gameObject().GetComponent<engine::Button>()->Click());
    world.Step();
    EXPECT_EQ(hints(), 0);
    // After the hint was closed by its own button, the page must not take it for still open, or
    // help would work only once.
    page->helpButton->Click();
    world.Step();
    EXPECT_EQ(hints(), 1);
}

TEST_F(ExchangePage, ClosingGivesTheScreenBack) {
    OpenPage();
    ASSERT_TRUE(page->escButton->Click());
    world.Step();
    EXPECT_FALSE(hud->storePlanePage);
    EXPECT_EQ(engine::SceneObject::Find("ExchangeAndWithdrawalInterface(Clone)"), nullptr);
    // Looked for by name because the description can hang from the canvas, where destroying the
    // page alone would not remove it.
    EXPECT_EQ(engine::SceneObject::Find("GiftsDescribeBg"), nullptr);
}

}  // namespace

namespace {

// The scroll arrow bobs, hides at the end of the diamond list and shows again above it.
TEST_F(ExchangePage, TheScrollArrowHidesAtTheEndOfTheDiamondList) {
    OpenPage();
    engine::RectTransform& arrow = *page->jiantouRt;
    // The resting height is the top of the movement: the arrow dips 6 below it and never rises
    // above it.
    const float y0 = arrow.transform().LocalPosition().y;
    float low = y0, high = y0;
    // 64 frames of 1/32 second make two seconds of movement to sample.
    for (int f = 0; f < 64; ++f) {
        world.Seconds(1.0f / 32);
        low = std::min(low, arrow.transform().LocalPosition().y);
        high = std::max(high, arrow.transform().LocalPosition().y);
    }
    // The tolerance allows for the lowest point falling between two frames.
    EXPECT_NEAR(low, y0 - 6, 0.5f);
    EXPECT_FLOAT_EQ(high, y0);
    // Position 1 is the top of the list and 0 its end. 0.01 is just off the end and must already
    // bring the arrow back, and the second 0 shows that it can hide again.
    struct Case {
        float position;
        bool shown;
    } cases[] = {{0.5f, true}, {0, false}, {0.01f, true}, {0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        page->diamondScroll->SetVerticalNormalizedPosition(c.position);
        // Stops any leftover scrolling, which could carry the list away from the position before
        // the frame looks at it.
        page->diamondScroll->StopMovement();
        world.Step();
        EXPECT_EQ(arrow.gameObject().ActiveSelf(), c.shown);
    }
}

}  // namespace
