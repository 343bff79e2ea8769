// The card box tiles of the shop: their faces, what a tap sends for each box, the greying of
// the paid boxes against the balance, and the free box after its advertisement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "shop/BuyBoxItem.h"
#include "staff/BoxParticulars.h"
#include "startup/platform/AdManager.h"
#include "tests/shop/ShopPageFixture.h"

namespace {

using BoxRequests = std::vector<std::vector<std::string>>;

struct BoxTiles : shoptest::ShopPageTest {
    Shop* page = nullptr;
    std::vector<BuyBoxItem*> tiles;

    // Props and Manager write through CardData and m_dicManagerData, so both must hold a map
    // before a test calls either helper.
    void SetUp() override {
        StartShop();
        Player().CardData.emplace();
        Player().m_dicManagerData.emplace();
    }
    // Fetches the page and its tiles afresh. A test that closes the shop inside a loop has to call
    // this again before it indexes tiles, whose order matches m_index: 0 free, 1 card props, 2
    // diamonds.
    void OpenShop() {
        page = Open(false, 0);
        ASSERT_NE(page, nullptr);
        tiles = Tiles<BuyBoxItem>(*page);
        ASSERT_EQ(tiles.size(), 3u);
    }
    void Props(int n) { (*Player().CardData)["100"] = n; }
    void Manager(bool owned) { (*Player().m_dicManagerData)[BoxParticulars::AdManagerId] = owned; }
    // The box requests in the order they left.
    BoxRequests BoxSends() const {
        // Other traffic of the shop is filtered out, so the comparisons cover just the two codes a
        // box sends, in sending order.
        BoxRequests out;
        for (const auto& r : socket->SentRequests())
            if (r[0] == "7052" || r[0] == "7036") out.push_back(r);
        return out;
    }
    // A tile counts as grey when both the button's own image and its child "Image" carry the hud's
    // grey material. Each call also checks that the look agrees with interactable, so a tile that
    // is only half greyed fails here if its button is off.
    bool Greyed(BuyBoxItem& tile) const {
        engine::Image* face = tile.BuyBtn->GetComponent<engine::Image>();
        engine::Image* image = tile.BuyBtn->transform().Find("Image")->gameObject().GetComponent<engine::Image>();
        const bool grey = face->material == hud->curUiGray && image->material == hud->curUiGray;
        EXPECT_EQ(grey, !tile.BuyBtn->interactable);
        return grey;
    }
};

TEST_F(BoxTiles, TheFacesOfTheThreeBoxes) {
    struct Case {
        const char* name;
        bool manager;
        int position;
        const char* label;
        const char* icon;  // nullptr: hidden
    } cases[] = {
        {"free box, no manager", false, 0, "AD", ""},
        {"free box, manager", true, 0, "Take", nullptr},
        {"card props", false, 1, "10", "qw2_shop_icon_009_paiqiandaoju"},
        {"diamonds", false, 2, "300", "qw2_zjm_icon_001_zuanshi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager(c.manager);
        OpenShop();
        BuyBoxItem& tile = *tiles[static_cast<size_t>(c.position)];
        // Names and sprites count from 1 while positions count from 0.
        const std::string id = std::to_string(c.position + 1);
        EXPECT_EQ(tile.m_index, c.position);
        // The free box's labels are words, on which std::stoi would throw, so its price is given
        // as 0 without parsing.
        EXPECT_EQ(tile.needNum, c.position == 0 ? 0 : std::stoi(c.label));
        EXPECT_EQ(TextAt(tile, "Name"), "Box " + id);
        // For position 2 this gives "X5-30": 2 * 2 + 1 = 5 and 10 * 3 = 30.
        EXPECT_EQ(TextAt(tile, "GoldText"), "X" + std::to_string(2 * c.position + 1) + "-" + std::to_string(10 * (c.position + 1)));
        EXPECT_EQ(SpriteAt(tile, "Icon"), "qw2_kpbx_icon_017_baoxiang0" + id);
        EXPECT_EQ(TextAt(tile, "buyButton/Text"), c.label);
        EXPECT_EQ(ActiveAt(tile, "buyButton/Image"), c.icon != nullptr);
        // The null test must come first, as a hidden icon has no name to look into.
        if (c.icon && *c.icon) EXPECT_EQ(SpriteAt(tile, "buyButton/Image"), c.icon);
        // The page is closed so that the next case opens a new one, drawn with that case's manager
        // flag.
        page->BackOnClick();
        world.Step();
    }
}

// The prices are 10 card props and 300 diamonds, each tried exactly at the price and one below it.
// With the manager the free box needs no advertisement and sends "7052" before "7036".
TEST_F(BoxTiles, WhatATapOnEachBoxSends) {
    struct Case {
        const char* name;
        int position;
        bool manager;
        int props, diamonds;
        BoxRequests sent;
    } cases[] = {
        {"free box with the manager", 0, true, 0, 0, {{"7052", "0", "8"}, {"7036", "1", "1"}}},
        {"card props at the price", 1, false, 10, 0, {{"7036", "0", "2"}}},
        {"card props one below", 1, false, 9, 0, {}},
        {"diamonds at the price", 2, false, 0, 300, {{"7036", "0", "3"}}},
        {"diamonds one below", 2, false, 0, 299, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager(c.manager);
        Props(c.props);
        Player().m_diamondNum = c.diamonds;
        OpenShop();
        // The socket keeps its requests across the cases, so only what follows this mark belongs
        // to the tap. The first case leaves two requests, so the second starts at 2 and compares
        // from there.
        const size_t before = BoxSends().size();
        // Called directly instead of through the button, because a greyed button refuses the
        // click. This way the cases below the price test the method's own check of the balance.
        tiles[static_cast<size_t>(c.position)]->OpenParticularsView();
        world.Step();
        const BoxRequests all = BoxSends();
        EXPECT_EQ(BoxRequests(all.begin() + static_cast<long>(before), all.end()), c.sent);
        page->BackOnClick();
        world.Step();
    }
}

TEST_F(BoxTiles, APaidBoxGreysBelowItsPriceAndWakesOnTheNextFrameAtIt) {
    struct Case {
        const char* name;
        int position;
        // Plain function pointers: the lambdas capture nothing and get the fixture as their
        // argument.
        void (*below)(BoxTiles&);
        void (*at)(BoxTiles&);
    } cases[] = {
        {"card props", 1, [](BoxTiles& t) { t.Props(9); }, [](BoxTiles& t) { t.Props(10); }},
        {"diamonds", 2, [](BoxTiles& t) { t.Player().m_diamondNum = 299; },
         [](BoxTiles& t) { t.Player().m_diamondNum = 300; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The balance is set before the shop opens, so the tile has to be grey from its first
        // drawing.
        c.below(*this);
        OpenShop();
        BuyBoxItem& tile = *tiles[static_cast<size_t>(c.position)];
        EXPECT_TRUE(Greyed(tile));
        EXPECT_FALSE(tile.BuyBtn->Click());
        // The balance changes while the shop stays open, with no message fired. One frame must be
        // enough for the tile to notice it.
        c.at(*this);
        world.Step();
        EXPECT_FALSE(Greyed(tile));
        EXPECT_TRUE(tile.BuyBtn->Click());
        // The free box never greys.
        EXPECT_FALSE(Greyed(*tiles[0]));
        page->BackOnClick();
        world.Step();
    }
}

TEST_F(BoxTiles, TheFreeBoxOpensOnceAfterItsAdvertisement) {
    // The test supplies its own AdManager, whose _curRewardId shows which placement the tap asked
    // for.
    auto& ads = engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    Manager(false);
    OpenShop();
    ASSERT_TRUE(tiles[0]->BuyBtn->Click());
    world.Step();
    EXPECT_EQ(ads._curRewardId, AdEventId::normalchest_click);
    // The tap alone only requests the advertisement; the box is not opened until the callback
    // arrives.
    EXPECT_TRUE(BoxSends().empty());

    // Another placement (an event offer's) or none is not the box's.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {0, 0});
    // A callback without arguments must be tolerated, not indexed into.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {});
    world.Step();
    EXPECT_TRUE(BoxSends().empty());

    // With the box's details popup open too, one advertisement opens one box.
    ASSERT_TRUE(tiles[0]->ParticularButton->Click());
    world.Step();
    ASSERT_NE(engine::SceneObject::Find("BoxParticulars(Clone)"), nullptr);
    // The first argument names the placement, and 8 is the free box's. The tile and the popup are
    // both open at this moment, yet one pair of requests may leave, not two, and the popup closes.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {8, 0});
    world.Step();
    EXPECT_EQ(BoxSends(), (BoxRequests{{"7052", "0", "8"}, {"7036", "1", "1"}}));
    EXPECT_EQ(engine::SceneObject::Find("BoxParticulars(Clone)"), nullptr);

    // A closed shop ignores a late advertisement.
    page->BackOnClick();
    world.Step();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {8, 0});
    world.Step();
    // Still the two requests from before; a tile that went on listening after the close would make
    // it four.
    EXPECT_EQ(BoxSends().size(), 2u);
}

TEST_F(BoxTiles, TheDetailsButtonOpensThePopupOfItsBox) {
    OpenShop();
    ASSERT_TRUE(tiles[2]->ParticularButton->Click());
    world.Step();
    engine::SceneObject* popup = engine::SceneObject::Find("BoxParticulars(Clone)");
    ASSERT_NE(popup, nullptr);
    // The popup has to take over the index of the tile it was opened from.
    EXPECT_EQ(popup->GetComponent<BoxParticulars>()->m_index, 2);
}

TEST_F(BoxTiles, AMissingBoxRowIsLoggedAndItsTapSendsNothing) {
    // Installed before the page opens, with two box rows instead of the usual three.
    shoptest::ShopTables(0, 0, 2).Install();
    page = Open(false, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Tiles<BuyBoxItem>(*page).size(), 2u);
    // The section has two boxes; the diamond tile of a third is asked for by hand.
    auto& extra = engine::SceneObject::Create("Extra", &page->contentTf->transform()).AddComponent<BuyBoxItem>();
    // Index 2 looks up row 3, which the table lacks. The tile must survive this, since it is
    // tapped next.
    extra.Init(2);
    EXPECT_TRUE(world.Log().Contains("CardBoxFront row 3"));
    extra.OpenParticularsView();
    world.Step();
    EXPECT_TRUE(BoxSends().empty());
}

}  // namespace
