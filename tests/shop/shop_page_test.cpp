// The shop page over the shipped templates and tables written here: the layout of its three
// sections, the tabs and their scrolling, the gift packs' spent state, the gold pack tile
// against the HUD's diamonds, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "hud/TitleItem.h"
#include "shop/Aditem.h"
#include "shop/BuyBoxItem.h"
#include "shop/DiamondBuyingItem.h"
#include "tests/shop/ShopPageFixture.h"
#include "tests/staff/CardBoxFixture.h"

namespace {

using XY = std::pair<float, float>;

// The tests of this file run on this fixture: SetUp starts the shop before the body, and the
// helpers read an open page back as plain values. A test that needs other tables installs them in
// its body, after SetUp and before the page is opened.
struct ShopPage : shoptest::ShopPageTest {
    void SetUp() override { StartShop(); }

    // Local positions of the T tiles in the order Tiles returns them. The tests compare the
    // vectors with ==, so both the order and the exact float values count; the expected
    // coordinates are whole numbers, which a float holds exactly.
    template <class T>
    std::vector<XY> Places(Shop& page) const {
        std::vector<XY> out;
        for (T* t : Tiles<T>(page)) out.emplace_back(t->transform().LocalPosition().x, t->transform().LocalPosition().y);
        return out;
    }
    static float ContentY(Shop& page) { return page.content->transform().LocalPosition().y; }
    // A tab reads as on when its frame has the selected sprite and its name label is active. With
    // just one of the two it reads as off, so the check is strict for the chosen tab and looser
    // for the others.
    static bool TabOn(Shop& page, int i) {
        return SpriteAt(*page.tempButton[static_cast<size_t>(i)], "selectIco") ==
                   "qw2_shop_frame_009_shangpinleibieyeqian01" &&
               ActiveAt(*page.tempButton[static_cast<size_t>(i)], "selectNameTex");
    }
};

TEST_F(ShopPage, TheThreeSectionsAreLaidOutFromTheTables) {
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    // Gifts stand one below the other, 401 apart: -231 - 401 = -632.
    EXPECT_EQ(Places<Aditem>(*page), (std::vector<XY>{{538, -231}, {538, -632}}));
    EXPECT_FLOAT_EQ(page->Y1, -560);
    // Seven packs fill rows of three: columns 350 apart, rows 403 apart, and the seventh pack
    // starts a third row at x 200. The first row lies 530 below Y1: -560 - 530 = -1090.
    EXPECT_EQ(Places<DiamondBuyingItem>(*page),
              (std::vector<XY>{{200, -1090}, {550, -1090}, {900, -1090}, {200, -1493}, {550, -1493}, {900, -1493},
                               {200, -1896}}));
    EXPECT_FLOAT_EQ(page->Y2, -1685);
    // The box row starts 509 below the last pack row, -1896 - 509 = -2405, and minY lies 170 below
    // the boxes, at -2575.
    EXPECT_EQ(Places<BuyBoxItem>(*page), (std::vector<XY>{{200, -2405}, {550, -2405}, {900, -2405}}));
    EXPECT_FLOAT_EQ(page->minY, -2575);
    // maxY is 1070 above minY here. Its negative, 1505, is the furthest the scroll clamp lets the
    // content go.
    EXPECT_FLOAT_EQ(page->maxY, -1505);
    EXPECT_FLOAT_EQ(page->Y3, -2194);

    // Titles: one per gift, one for the diamond section, one for the boxes.
    std::vector<std::pair<XY, std::string>> titles;
    // Position and text are compared together, so a title with the right words over the wrong
    // section fails. A gift's title sits 190 above its tile (-231 + 190 = -41), a section's title
    // 250 above its first row (-1090 + 250 = -840).
    for (TitleItem* t : Tiles<TitleItem>(*page))
        titles.push_back({{t->transform().LocalPosition().x, t->transform().LocalPosition().y}, t->Name->text});
    EXPECT_EQ(titles, (std::vector<std::pair<XY, std::string>>{{{554, -41}, "Gift 1"},
                                                                {{554, -442}, "Gift 2"},
                                                                {{554, -840}, "Diamond packs"},
                                                                {{554, -2155}, "Card boxes"}}));
    // The tiles' faces.
    Aditem& gift = *Tiles<Aditem>(*page)[1];
    EXPECT_EQ(gift.m_Id, "102");
    EXPECT_EQ(SpriteAt(gift, "picture"), "qw2_shop_pic_009_libao01");
    EXPECT_EQ(TextAt(gift, "des3"), "Gift 2 c");
    EXPECT_EQ(SpriteAt(gift, "gifts/ico1/Image"), "qw2_shop_icon_009_liwu_kapai");
    EXPECT_TRUE(ActiveAt(gift, "gifts/ico1/Image"));
    EXPECT_FALSE(ActiveAt(gift, "gifts/ico2/Image"));
    // The third pack, to tell the packs apart: its amount and its picture both belong to the third
    // place.
    DiamondBuyingItem& pack = *Tiles<DiamondBuyingItem>(*page)[2];
    EXPECT_EQ(pack.BuyType(), DiamondBuyingItem::DiamondPack);
    EXPECT_EQ(pack.minIcoValText->text, "300");
    EXPECT_EQ(SpriteAt(pack, "maxIco"), "qw2_shop_icon_009_goumazunshi3");
    EXPECT_EQ(pack.buyValText->text, "Diamond");
    EXPECT_TRUE(ActiveAt(pack, "buyType0"));
    EXPECT_FALSE(ActiveAt(pack, "buyType1"));
}

TEST_F(ShopPage, TheTabTheOpenerAsksForAndWhereTheListMoves) {
    // Each way into the shop is a lambda without captures, which converts to a plain function
    // pointer; the HUD is handed in as the argument.
    struct Case {
        const char* name;
        void (*open)(ServiceUpManage&);
        int tab;
        float y;  // the content's local y once the tween is over
    } cases[] = {
        {"main screen button", [](ServiceUpManage& h) { h.SelectMapAction("StoreButton"); }, 0, 0},
        {"to the boxes", [](ServiceUpManage& h) { h.ShopToBx(); }, 0, 0},
        {"from the card pages", [](ServiceUpManage& h) { h.CardToShop(); }, 2, 200 + 1685},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*hud);
        world.Step();
        Shop* page = hud->shopPlanePage.Get();
        ASSERT_NE(page, nullptr);
        // Half a second outlasts the tab's tween, so the values below are resting ones. The card
        // pages' way in ends on tab 2 at 200 + 1685 = 1885, which is 200 past the section's own
        // Y2.
        world.Seconds(0.5);
        EXPECT_EQ(page->curIndex, c.tab);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(TabOn(*page, i), i == c.tab) << i;
        // The position is read both as the transform's local y and as the anchored y; the two have
        // to agree once the content has come to rest.
        EXPECT_FLOAT_EQ(ContentY(*page), c.y);
        EXPECT_FLOAT_EQ(page->content->anchoredPosition.y, c.y);
        // The page is closed before the next case. If its reference were still set, the next case
        // could read this page instead of a newly opened one, hence the ASSERT.
        page->BackOnClick();
        world.Step();
        ASSERT_FALSE(hud->shopPlanePage);
    }
}

TEST_F(ShopPage, EachTabScrollsToItsSectionAndSwapsItsIcons) {
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    // The cases run on one page, each starting where the one before ended. The order covers a jump
    // over a section (1 to 3), a way back, a second click on the tab already chosen, and the
    // return to the top.
    struct Case {
        int tab;
        float y;
        const char* icon;  // the new tab's type icon; nullptr: none
    } cases[] = {
        {1, 200 + 560, "qw2_shop_icon_009_zuanshi01"}, {3, 200 + 2194, nullptr},
        {2, 200 + 1685, "qw2_shop_icon_009_kapai01"}, {2, 200 + 1685, "qw2_shop_icon_009_kapai01"},
        {0, 0, "qw2_shop_icon_009_libao01"},
    };
    // The page was opened on tab 0, so the first click has to switch that tab's icon off.
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Kept from before the click: on the repeated tab 2 the content already stands at its
        // target, and the check for movement below has to be left out.
        const float from = ContentY(*page);
        ASSERT_TRUE(page->tempButton[static_cast<size_t>(c.tab)]->Click());
        world.Seconds(0.1);
        if (from != c.y) EXPECT_NE(ContentY(*page), c.y);  // still on its way
        // With the 0.1 s above this makes 0.4 s, by which time the tween must have finished
        // exactly on its target.
        world.Seconds(0.3);
        EXPECT_FLOAT_EQ(ContentY(*page), c.y);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(TabOn(*page, i), i == c.tab) << i;
        if (c.icon) EXPECT_EQ(SpriteAt(*page->tempButton[static_cast<size_t>(c.tab)], "selectTypeIco"), c.icon);
        // A tab clicked twice stays on and keeps its lit icon, so it is not checked for the unlit
        // one. Tab 3 has no type icon in this table, and off has entries for tabs 0 to 2, so the
        // bound also keeps the index in range.
        if (previous != c.tab && previous < 3) {
            const char* off[] = {"qw2_shop_icon_009_libao02", "qw2_shop_icon_009_zuanshi02", "qw2_shop_icon_009_kapai02"};
            EXPECT_EQ(SpriteAt(*page->tempButton[static_cast<size_t>(previous)], "selectTypeIco"), off[previous]);
        }
        previous = c.tab;
    }
}

// The tabs still switch when the list is short, but the content does not move.
TEST_F(ShopPage, AShortListStaysAtTheTop) {
    // One pack row and one box row: the boxes end at y -658.
    shoptest::ShopTables(0, 2, 1).Install();
    // The tables have to be in place before this call, because the layout is checked on the page
    // it opens.
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    // Without gifts Y1 is positive. The spacings of the full layout still hold: 381 - 530 - 509 =
    // -658 for the box row, and 170 less gives minY, -828.
    EXPECT_FLOAT_EQ(page->Y1, 381);
    EXPECT_EQ(Places<BuyBoxItem>(*page), (std::vector<XY>{{200, -658}}));
    EXPECT_FLOAT_EQ(page->minY, -828);
    // For tab 1 the usual sum would give 200 - 381 = -181, a place above the top of the list; the
    // expected y is 0 for all three tabs.
    for (int tab : {2, 3, 1}) {
        SCOPED_TRACE(tab);
        page->GOClickButton(tab);
        world.Seconds(0.5);
        EXPECT_TRUE(TabOn(*page, tab));
        EXPECT_FLOAT_EQ(ContentY(*page), 0);
    }
}

TEST_F(ShopPage, TheScrollClampKeepsTheListInItsBounds) {
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    // The lower bound is 0 and the upper one is -maxY, 1505 with these tables. Values on either
    // side of the bounds and on them show that a position inside is left as it is.
    struct Case {
        float y, clamped;
    } cases[] = {{-30, 0}, {0, 0}, {700, 700}, {1504, 1504}, {1505, 1505}, {2000, 1505}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        page->content->transform().SetLocalPosition({0, c.y, 0});
        // The handler is called directly with the same argument in each case, so the different
        // results can come only from the content's own position.
        page->OnSpeedChanged({0, 0});
        EXPECT_FLOAT_EQ(ContentY(*page), c.clamped);
    }
}

TEST_F(ShopPage, ABoughtGiftPackTurnsSpentOnTheNextFrameAndStaysSo) {
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    Aditem& first = *Tiles<Aditem>(*page)[0];
    Aditem& second = *Tiles<Aditem>(*page)[1];
    // No list at all, as opposed to an empty one: a frame with it missing must leave the gift
    // buyable.
    Player().ShopBuyList.reset();
    world.Step();
    EXPECT_TRUE(first.buyButton->interactable);
    // 102 is the second gift's id, while 7 belongs to neither gift checked here. The first gift
    // staying buyable shows that the ids are compared, not that a list has arrived.
    Player().ShopBuyList = std::vector<int>{7, 102};
    world.Step();
    EXPECT_TRUE(first.buyButton->interactable);
    EXPECT_FALSE(second.buyButton->interactable);
    EXPECT_EQ(SpriteAt(second, "buyButton"), "qw2_common_btn_007_anniu03");
    // The label is reached as the button's first child, so the template must keep it there.
    engine::Text* label = second.buyButton->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->color, (engine::Color{83 / 255.f, 103 / 255.f, 137 / 255.f, 1}));
    EXPECT_FALSE(label->GetComponent<engine::Outline>()->enabled());
    // Taking the id out of the list again must not revive the tile: spent is a one-way state for
    // as long as the page is open.
    Player().ShopBuyList = std::vector<int>{};
    world.Step(2);
    EXPECT_FALSE(second.buyButton->interactable);
}

TEST_F(ShopPage, AGoldPackFollowsTheDiamondsOnTheHud) {
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    // A pack tile of the shipped template, made a gold pack of 280 diamonds.
    DiamondBuyingItem* pack = Tiles<DiamondBuyingItem>(*page)[0];
    // The HUD starts with exactly the pack's price, so the tile is set up as affordable.
    hud->curDiamondSum = 280;
    pack->SetBuyDataInit(DiamondBuyingItem::GoldPack, "5", 60000, 280, 280, hud->CurSpAtlas, hud->curUiGray, 1);
    std::vector<std::string> taps;
    // The callback keeps a reference to taps, which therefore has to outlive the clicks below; it
    // records the id the tile passes along.
    pack->CreateOnClick([&taps](DiamondBuyingItem& t) { taps.push_back(t.buyId); });
    EXPECT_EQ(pack->purchaseText->text, "280");
    EXPECT_EQ(pack->buyValText->text, "Gold");
    EXPECT_EQ(SpriteAt(*pack, "maxIco"), "exchangemall_store_icon_gold_02");
    EXPECT_FALSE(ActiveAt(*pack, "buyType0"));
    EXPECT_TRUE(ActiveAt(*pack, "buyButton/buyImage/Image"));
    struct Case {
        double diamonds;
        bool disabled;
    } cases[] = {{280, false}, {279, true}, {1000, false}};
    // A balance equal to the price is enough: 280 leaves the pack enabled, 279 disables it, and
    // 1000 has to undo the disabled look again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        hud->curDiamondSum = c.diamonds;
        // The tile picks up the changed balance on a frame, with no call from the test.
        world.Step();
        EXPECT_EQ(pack->Disabled(), c.disabled);
        engine::Image* image = pack->buyButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
        // Any material on the price image stands for the greyed look; an enabled pack has none.
        EXPECT_EQ(image->material != nullptr, c.disabled);
        EXPECT_EQ(image->raycastTarget, !c.disabled);
        EXPECT_EQ(pack->purchaseText->color == (engine::Color{62 / 255.f, 56 / 255.f, 51 / 255.f, 1}), c.disabled);
        // Counted before the click so that a disabled pack can be shown to add nothing. Two of the
        // three cases are enabled, which leaves two taps at the end.
        const size_t before = taps.size();
        pack->buyButton->Click();
        EXPECT_EQ(taps.size(), before + (c.disabled ? 0 : 1));
    }
    EXPECT_EQ(taps, (std::vector<std::string>{"5", "5"}));
}

TEST_F(ShopPage, ClosingGivesTheMainScreenBack) {
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    const int clicks = Clicks();
    ASSERT_TRUE(page->escButton->Click());
    // The references and the scene are looked at after a frame, once the closing has been carried
    // out.
    world.Step();
    EXPECT_FALSE(hud->shopPlanePage);
    EXPECT_FALSE(hud->IsOpenShopOrCardPage());
    EXPECT_GT(Clicks(), clicks);
    // Looks the object up by name as well, since a cleared reference on the HUD alone would not
    // prove that the page has left the scene.
    EXPECT_EQ(engine::SceneObject::Find("Shop(Clone)"), nullptr);
}

}  // namespace

namespace {

// The shipped tables lay out a whole shop whose tiles find every row and sprite they name.
TEST_F(ShopPage, TheShippedTablesMakeAWholeShop) {
    cardboxtest::ShippedTables({"RechargeGoogle", "CardBoxFront", "CardBox", "UILanguage"}).Install();
    // Cleared after the tables are installed, so the log checks below see just what opening the
    // page writes.
    world.Log().Clear();
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    // These counts belong to the shipped tables and have to change with them.
    EXPECT_EQ(Tiles<Aditem>(*page).size(), 2u);
    EXPECT_EQ(Tiles<DiamondBuyingItem>(*page).size(), 6u);
    EXPECT_EQ(Tiles<BuyBoxItem>(*page).size(), 3u);
    // The shipped list must reach below the short-list limit.
    EXPECT_LT(page->minY, Shop::kShortListY);
    EXPECT_FALSE(world.Log().Contains("missing"));
    EXPECT_FALSE(world.Log().Contains("no sprite"));
    EXPECT_FALSE(world.Log().Contains("not a"));
    EXPECT_EQ(TextAt(*Tiles<BuyBoxItem>(*page)[2], "buyButton/Text"), "300");
}

}  // namespace

namespace {

// The page fills the page area, and its list is seen through a window between the top bar and
// the tabs: the first rows of tiles lie side by side inside the page.
TEST_F(ShopPage, TheFirstTilesLieInsideThePage) {
    // Anchors from corner to corner with no extra size make the area fill its parent; this is set
    // before the page opens so that the page is laid out inside it.
    hud->FunctionInterfaceTf->anchorMin = {0, 0};
    hud->FunctionInterfaceTf->anchorMax = {1, 1};
    hud->FunctionInterfaceTf->sizeDelta = {0, 0};
    Shop* page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    const engine::Rect area = hud->FunctionInterfaceTf->ScreenRect();
    const engine::Rect shop = page->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_EQ(shop.width, area.width);
    EXPECT_EQ(shop.height, area.height);
    const engine::Rect view = page->scrollViewRt->ScreenRect();
    const engine::Rect port = page->scrollRect->viewport->ScreenRect();
    // Vertically the viewport must match the scroll view exactly, since what it cuts off is hidden
    // from the player.
    EXPECT_EQ(port.y, view.y);
    EXPECT_EQ(port.height, view.height);
    // Checks the horizontal extent alone: rows further down the list lie below the window until it
    // is scrolled.
    auto inside = [&shop](engine::Component& tile) {
        const engine::Rect r = tile.GetComponent<engine::RectTransform>()->ScreenRect();
        return r.x >= shop.x && r.x + r.width <= shop.x + shop.width;
    };
    for (Aditem* gift : Tiles<Aditem>(*page)) EXPECT_TRUE(inside(*gift));
    for (DiamondBuyingItem* pack : Tiles<DiamondBuyingItem>(*page)) EXPECT_TRUE(inside(*pack));
    const engine::Rect first = Tiles<Aditem>(*page)[0]->GetComponent<engine::RectTransform>()->ScreenRect();
    // Screen y grows upwards, so y + height is the upper edge. The first gift must not stick out
    // above the window, and its lower edge must lie above the window's.
    EXPECT_LE(first.y + first.height, port.y + port.height);
    EXPECT_GT(first.y, port.y);
}

}  // namespace

namespace {

// On a phone screen of either size the list's window runs from the top bar's lower edge down
// to the tab bar's upper edge: no tile row hides under the tabs, and no band of the page is
// left empty above the list.
TEST_F(ShopPage, TheListWindowFillsTheRoomBetweenTheTopBarAndTheTabs) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1080, 1920}, Case{540, 960}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Size and anchors are set and given a frame before the page is opened, so its layout
        // starts from the new screen.
        engine::Screen::SetSize(c.width, c.height);
        hud->FunctionInterfaceTf->anchorMin = {0, 0};
        hud->FunctionInterfaceTf->anchorMax = {1, 1};
        hud->FunctionInterfaceTf->sizeDelta = {0, 0};
        world.Step();
        Shop* page = Open(false, 0);
        ASSERT_NE(page, nullptr);
        // A path that is not found gives an empty rectangle instead of a null dereference; for the
        // top bar the comparison with the screen height then fails.
        auto drawn = [page](const char* path) {
            engine::Transform* t = page->transform().Find(path);
            return t ? engine::RectTransform::DrawnScreenRectOf(t->gameObject()) : engine::Rect{};
        };
        const engine::Rect top = drawn("top"), tabs = drawn("tabs"), port = drawn("ScrollView/Viewport");
        // With y counted from the bottom, the bars touch the screen's edges at height and 0, and
        // the window's two edges coincide with the bars' inner edges.
        EXPECT_FLOAT_EQ(top.y + top.height, static_cast<float>(c.height));
        EXPECT_FLOAT_EQ(tabs.y, 0);
        EXPECT_FLOAT_EQ(port.y, tabs.y + tabs.height);
        EXPECT_FLOAT_EQ(port.y + port.height, top.y);
        page->BackOnClick();
        world.Step();
    }
}

}  // namespace
