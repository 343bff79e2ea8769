// The card box popup opened from the shop's box tile: its figures, the greying of its buy
// button against the balance, what a tap sends for each box, and rows that are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/ui/Outline.h"
#include "shop/BuyBoxItem.h"
#include "staff/BoxParticulars.h"
#include "startup/platform/AdManager.h"
#include "tests/staff/CardBoxFixture.h"

namespace {

using Request = std::vector<std::string>;

// Opens the card box popup through the shop tile, as the player does, and keeps pointers to the
// one opened last. Tests set the balances, open a box, tap or call the purchase, step a frame and
// then read the requests sent. root and popup are good only while that popup lives: a sale or the
// back button destroys it, and the next Open replaces both.
struct BoxPopup : cardboxtest::CardBoxTest {
    BuyBoxItem* tile = nullptr;
    BoxParticulars* popup = nullptr;
    engine::SceneObject* root = nullptr;

    void SetUp() override {
        StartBoxes();
        auto& shop = engine::SceneObject::Create("BoxTile");
        tile = &shop.AddComponent<BuyBoxItem>();
        // Both player tables must hold a value before a test writes to them, since Props and the
        // advertising test dereference them directly.
        Player().CardData.emplace();
        Player().m_dicManagerData.emplace();
    }

    // The popup of the box through the tile's details button, past its first frame.
    void Open(int index) {
        // The index counts from 0 and the table rows from 1: index 1 opens row 2, and index 5 asks
        // for row 6.
        tile->ShowBoxParticular(index);
        engine::SceneObject* made = engine::SceneObject::Find("BoxParticulars(Clone)");
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->transform().Parent(), &hud->FunctionInterfaceTf->transform());
        root = made;
        popup = made->GetComponent<BoxParticulars>();
        ASSERT_NE(popup, nullptr);
        world.Step();
    }
    // Looks the popup up by name instead of using the saved pointers, which dangle once it has
    // closed.
    bool Open() const { return engine::SceneObject::Find("BoxParticulars(Clone)") != nullptr; }
    void Props(int n) { (*Player().CardData)["100"] = n; }
    void Diamonds(int shown, int held) {
        // The two counts are set apart because the popup reads both: one decides the greying, the
        // other the purchase.
        hud->curDiamondSum = shown;
        Player().m_diamondNum = held;
    }
    // Greyed means the HUD's grey material and no raycasts together. The first test keeps a button
    // without a material from matching a HUD whose grey material is null as well.
    bool Greyed() const {
        engine::Image* image = popup->BuyBtn->GetComponent<engine::Image>();
        return image->material && image->material == hud->curUiGray && !image->raycastTarget;
    }
    // In these requests the second field is "1" for the free box and "0" for a paid one, and the
    // third is the box's row.
    std::vector<Request> Boxes() const { return Sent("7036"); }
};

// The free box reads "AD" because m_dicManagerData is empty here; with its entry 2 set to true the
// same text reads "Take".
TEST_F(BoxPopup, TheFiguresOfEachBox) {
    struct Case {
        int index;
        const char* name;
        const char* num;
        const char* odds;
        const char* box;
        const char* quality;
        const char* price;
        const char* icon;  // nullptr: hidden
    } cases[] = {
        {0, "Box 1", "x1", "5%", "box_a", "qw2_kpbx_icon_018_chengka", "AD", nullptr},
        {1, "Box 2", "x3", "10%", "box_b", "qw2_kpbx_icon_018_jinka", "x10", "qw2_shop_icon_009_paiqiandaoju"},
        {2, "Box 3", "x5", "20%", "box_c", "qw2_kpbx_icon_018_zika", "x300", "qw2_zjm_icon_001_zuanshi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Open(c.index);
        EXPECT_EQ(TextAt(root, "BG/nameTex"), c.name);
        EXPECT_EQ(TextAt(root, "BG/card_1/CardTypeName_1"), "Cards");
        EXPECT_EQ(TextAt(root, "BG/card_2/CardTypeName_2"), "Odds");
        EXPECT_EQ(TextAt(root, "BG/card_1/CardTypeNum_1"), c.num);
        EXPECT_EQ(TextAt(root, "BG/card_2/CardTypeNum_2"), c.odds);
        EXPECT_EQ(SpriteAt(root, "BG/BoxIcon"), c.box);
        EXPECT_EQ(At(root, "BG/BoxIcon")->gameObject().GetComponent<engine::RectTransform>()->sizeDelta,
                  (engine::Vector2{300, 200}));
        EXPECT_EQ(SpriteAt(root, "BG/cardIco"), c.quality);
        EXPECT_EQ(popup->MoneyNum->text, c.price);
        EXPECT_EQ(ActiveAt(root, "BG/BuyBtn/icon"), c.icon != nullptr);
        if (c.icon) EXPECT_EQ(SpriteAt(root, "BG/BuyBtn/icon"), c.icon);
        // The log is not cleared between boxes, but the three odds differ, so a line left by an
        // earlier box cannot satisfy a later one.
        EXPECT_TRUE(world.Log().Contains(std::string("box_probability：") + c.odds));
        // Open finds the popup by name, so the old one has to be gone at once, not at the end of a
        // frame.
        engine::SceneObject::DestroyImmediate(root);
    }
}

// The price itself is enough: 10 card props buy the box at x10 and 9 do not, and 300 diamonds buy
// the box at x300 and 299 do not.
TEST_F(BoxPopup, PaidBoxesAtThePriceAndOneBelow) {
    struct Case {
        const char* name;
        int index;
        int props, shownDiamonds, heldDiamonds;
        bool greyed;
        Request sent;  // empty: nothing
    } cases[] = {
        {"card props at the price", 1, 10, 0, 0, false, {"7036", "0", "2"}},
        {"card props one below", 1, 9, 0, 0, true, {}},
        {"diamonds at the price", 2, 0, 300, 300, false, {"7036", "0", "3"}},
        {"diamonds one below", 2, 0, 299, 299, true, {}},
        // Greyed by the held count, bought by the count the HUD shows.
        {"held at the price, shown one below", 2, 0, 299, 300, false, {}},
        {"held one below, shown at the price", 2, 0, 300, 299, true, {"7036", "0", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The balances go in before the popup opens, because a button greyed at opening does not
        // recover when the balance grows later.
        Props(c.props);
        Diamonds(c.shownDiamonds, c.heldDiamonds);
        Open(c.index);
        EXPECT_EQ(Greyed(), c.greyed);
        EXPECT_EQ(popup->outline->enabled(), !c.greyed);
        const engine::Color grey{83 / 255.f, 103 / 255.f, 137 / 255.f, 1};
        // Compared as a yes or no, so an affordable box may have a text of any colour but this
        // grey.
        EXPECT_EQ(root->transform().Find("BG/BuyBtn/purchaseText")->gameObject().GetComponent<engine::Text>()->color ==
                      grey,
                  c.greyed);
        // Requests pile up over the cases of this one test, so each case counts from where the
        // last one ended.
        const size_t before = Boxes().size();
        // Called directly, not through the button, because a greyed button takes no raycasts. The
        // last case needs this: with 299 held and 300 shown the button is grey, yet the request
        // goes out.
        popup->PurchaseBox();
        world.Step();
        if (c.sent.empty()) {
            EXPECT_EQ(Boxes().size(), before);
            EXPECT_TRUE(Open());
            // A refused purchase leaves the popup open, so it is removed here. After a sale the
            // popup is already gone and root must not be touched.
            engine::SceneObject::DestroyImmediate(root);
        } else {
            ASSERT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(Boxes().back(), c.sent);
            EXPECT_FALSE(Open());
        }
    }
}

TEST_F(BoxPopup, AGreyedButtonStaysGreyWhenTheBalanceArrives) {
    Props(0);
    Diamonds(299, 299);
    Open(2);
    EXPECT_TRUE(Greyed());
    // Now well above the price of 300, and three frames pass, so a popup that checked its balance
    // again would have turned the button back.
    Diamonds(1000, 1000);
    world.Step(3);
    EXPECT_TRUE(Greyed());
    EXPECT_FALSE(popup->outline->enabled());
    // The text "buy" turns grey only on the card-prop box.
    EXPECT_EQ(popup->MoneyNum->color, engine::Color::White());
}

TEST_F(BoxPopup, ASecondTapDoesNotBuyTwice) {
    // 50 props would pay for five boxes at 10 each, so it is not the balance that stops the second
    // tap. Both taps fall in the same frame, before the popup has gone.
    Props(50);
    Open(1);
    EXPECT_TRUE(popup->BuyBtn->Click());
    popup->BuyBtn->Click();
    world.Step();
    EXPECT_EQ(Boxes(), (std::vector<Request>{{"7036", "0", "2"}}));
}

TEST_F(BoxPopup, TheFreeBoxWithTheAdvertisingManager) {
    (*Player().m_dicManagerData)[2] = true;
    Open(0);
    EXPECT_EQ(popup->MoneyNum->text, "Take");
    ASSERT_TRUE(popup->BuyBtn->Click());
    popup->BuyBtn->Click();
    world.Step();
    std::vector<Request> free;
    for (const auto& r : socket->SentRequests())
        if (r[0] == "7052" || r[0] == "7036") free.push_back(r);
    // The order counts as well: the advertising request with placement 8 goes first, then the free
    // purchase of row 1. The second tap adds neither again.
    EXPECT_EQ(free, (std::vector<Request>{{"7052", "0", "8"}, {"7036", "1", "1"}}));
    EXPECT_FALSE(Open());
}

TEST_F(BoxPopup, TheFreeBoxWithoutTheManagerWaitsForTheAdvertisement) {
    auto& ads = engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    // A second tile, set to another box, is alive when the advertisement ends. The exact list at
    // the end of the test shows that it sends no purchase of its own.
    auto& paidTile = engine::SceneObject::Create("PaidTile").AddComponent<BuyBoxItem>();
    paidTile.m_index = 1;
    world.Step();
    Open(0);
    EXPECT_EQ(popup->MoneyNum->text, "AD");
    ASSERT_TRUE(popup->BuyBtn->Click());
    world.Seconds(2);
    EXPECT_EQ(ads._curRewardId, AdEventId::normalchest_click);
    EXPECT_TRUE(Sent("7052").empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Open());

    // Another placement, or none, is not this box's.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {7, 0});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {});
    world.Step();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Boxes().empty());

    // The first argument is the placement, the same 8 that the 7052 request carries. Only now is
    // the box bought and the popup closed.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {8, 0});
    world.Step();
    EXPECT_FALSE(Open());
    std::vector<Request> free;
    for (const auto& r : socket->SentRequests())
        if (r[0] == "7052" || r[0] == "7036") free.push_back(r);
    EXPECT_EQ(free, (std::vector<Request>{{"7052", "0", "8"}, {"7036", "1", "1"}}));
}

TEST_F(BoxPopup, AQualityOutsideOneToThreeLeavesThePicture) {
    // The nearest values on either side of the range 1 to 3.
    for (const char* quality : {"0", "4"}) {
        SCOPED_TRACE(quality);
        cardboxtest::BoxTables(quality).Install();
        Open(1);
        EXPECT_EQ(SpriteAt(root, "BG/cardIco"), "<none>");
        engine::SceneObject::DestroyImmediate(root);
    }
}

TEST_F(BoxPopup, MissingRowsAndPricesAreLoggedAndSurvived) {
    // Plenty of both currencies, so that a missing row, not an empty purse, is what stops the
    // purchase.
    Props(1000);
    Diamonds(1000, 1000);
    Open(5);
    EXPECT_TRUE(world.Log().Contains("CardBoxFront row 6"));
    popup->PurchaseBox();
    world.Step();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Open());
    engine::SceneObject::DestroyImmediate(root);

    // A price that is not a whole number: never greyed, nothing bought.
    cardboxtest::BoxTables("2", "lots").Install();
    // With nothing held, a readable price such as 300 would grey the button, so a button that
    // stays normal shows that the price was not taken as a number.
    Diamonds(0, 0);
    Open(2);
    world.Step(2);
    EXPECT_FALSE(Greyed());
    popup->PurchaseBox();
    world.Step();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(world.Log().Contains("not a whole number"));
    engine::SceneObject::DestroyImmediate(root);

    // No price row at all.
    worldtest::Tables noPrices;
    // Only the front row of box 2 is installed, so the popup finds the box but no price. The 1000
    // props are still held.
    noPrices.Row("CardBoxFront", "2", {{"id", "2"}, {"card_num", "3"}, {"pro_kain_id", "2"}}).Install();
    Open(1);
    EXPECT_TRUE(world.Log().Contains("CardBox row 2"));
    popup->PurchaseBox();
    world.Step();
    EXPECT_TRUE(Boxes().empty());
}

// The shipped boxes over the shipped HUD atlas: every picture and text is there.
TEST_F(BoxPopup, TheShippedBoxesOpenWhole) {
    cardboxtest::ShippedTables({"CardBox", "CardBoxFront", "UILanguage"}).Install();
    Props(0);
    Diamonds(0, 0);
    const char* qualities[] = {"qw2_kpbx_icon_018_chengka", "qw2_kpbx_icon_018_jinka", "qw2_kpbx_icon_018_zika"};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // Cleared for each box, so that a warning is reported under the index that caused it.
        world.Log().Clear();
        Open(index);
        world.Step();
        for (const auto& e : world.Log().Entries()) EXPECT_NE(e.level, engine::LogLevel::Warning) << e.text;
        EXPECT_NE(SpriteAt(root, "BG/BoxIcon"), "<none>");
        EXPECT_EQ(SpriteAt(root, "BG/cardIco"), qualities[index]);
        EXPECT_FALSE(TextAt(root, "BG/nameTex").empty());
        EXPECT_FALSE(TextAt(root, "BG/card_1/CardTypeName_1").empty());
        EXPECT_FALSE(TextAt(root, "BG/card_2/CardTypeName_2").empty());
        // Nothing held: the paid boxes are greyed.
        EXPECT_EQ(Greyed(), index > 0);
        engine::SceneObject::DestroyImmediate(root);
    }
}

TEST_F(BoxPopup, TheBackButtonCloses) {
    Open(1);
    ASSERT_TRUE(popup->BackBtn->Click());
    world.Step();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
