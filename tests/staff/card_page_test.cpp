// The special-staff card page: its list by rarity and place, the tiles' figures and glow, the
// detail panel's effect rows and button, activation and level raise, the top level, the redraw
// after the server's answer and missing table rows.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "staff/CardPage.h"
#include "support/BusRecorder.h"
#include "tests/staff/CardScreensFixture.h"

namespace {

using cardtest::CardScreensTest;

// Drives the card page as a player does: Open selects its HUD action, then the tests tap tiles and
// buttons and read texts, sprites and activity back by path. Hold changes the player's data alone,
// so a test that wants the list to follow calls InitMainUI and asks Tiles() again. The panel's
// selected card is page->nowCardInfo, which the upgrade and activation methods depend on.
struct CardPageTest : CardScreensTest {
    CardPage* page = nullptr;
    engine::SceneObject* root = nullptr;

    void SetUp() override { StartCards(); }

    void Open() {
        page = OpenPageNamed();
        ASSERT_NE(page, nullptr);
        root = &page->gameObject();
    }
    CardPage* OpenPageNamed() {
        hud->isKeyDown = true;
        hud->SelectMapAction("ContributingStaffButton");
        world.Step();
        return CardPage::Instance.Get();
    }
    engine::SceneObject* Content() { return page->_cardContent.Get(); }
    engine::SceneObject* Panel() { return page->_cardDetailsUI.Get(); }
    // The content also holds the rarity headers, so children are picked by clone name. Their order
    // is that of the list: ordinary cards first, then the rare ones.
    std::vector<engine::SceneObject*> Tiles() {
        std::vector<engine::SceneObject*> out;
        for (int i = 0; i < Content()->transform().ChildCount(); ++i) {
            engine::SceneObject& o = Content()->transform().GetChild(i)->gameObject();
            if (o.Name() == "CardItem(Clone)") out.push_back(&o);
        }
        return out;
    }
    // An empty path taps the object itself, as for a tile, whose button sits on its root. Click
    // must return true, so this helper suits buttons that accept a click and not a greyed one.
    void Tap(engine::SceneObject* o, const std::string& path = "") {
        engine::Transform* t = path.empty() ? &o->transform() : o->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->gameObject().GetComponent<engine::Button>()->Click()) << path;
    }
    engine::Button* Upgrade() { return Panel()->transform().Find("BG/UpgradeButton")->gameObject().GetComponent<engine::Button>(); }
    std::string Label() { return TextAt(Panel(), "BG/UpgradeButton/UpgradeText"); }
    // Gives null past the last row, which lets a test check the number of rows: Row(3) present and
    // Row(4) null means four.
    engine::SceneObject* Row(int k) {
        engine::Transform* rows = Panel()->transform().Find("BG/AttributesScrollView/Viewport/Content");
        return rows && rows->ChildCount() > k ? &rows->GetChild(k)->gameObject() : nullptr;
    }
};

TEST_F(CardPageTest, SevenOrdinaryCardsFillRowsOfThreeThenTheRareHeaderAndCards) {
    auto tables = cardtest::CardTables();
    // Five more cards of color 4 join cards 1 and 2 to make seven ordinary ones, enough to leave
    // one card alone in a third row.
    for (int id = 5; id <= 9; ++id)
        tables.Row("Card", std::to_string(id), {{"level", "1"}, {"itemid", "50" + std::to_string(id)}, {"effect", "1"}, {"color", "4"}});
    tables.Install();
    Hold({});
    Open();
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 9u);  // seven ordinary, two rare
    // Columns are 340 apart and rows 420. The third ordinary row ends the block at -1140, the rare
    // header follows 250 below at -1390, and the first rare row 250 below that at -1640.
    const float expected[][2] = {{200, -300},  {540, -300},  {880, -300}, {200, -720}, {540, -720},
                                 {880, -720},  {200, -1140}, {200, -1640}, {540, -1640}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(tiles[i]->transform().LocalPosition().x, expected[i][0]);
        EXPECT_FLOAT_EQ(tiles[i]->transform().LocalPosition().y, expected[i][1]);
    }
    int headers = 0;
    for (int i = 0; i < Content()->transform().ChildCount(); ++i) {
        engine::Transform* c = Content()->transform().GetChild(i);
        if (c->gameObject().Name() == "Color4BG(Clone)") {
            EXPECT_FLOAT_EQ(c->LocalPosition().y, -55);
            ++headers;
        }
        if (c->gameObject().Name() == "Color3BG(Clone)") {
            EXPECT_FLOAT_EQ(c->LocalPosition().y, -1390);
            ++headers;
        }
        EXPECT_NE(c->gameObject().Name(), "Color2BG(Clone)");
        EXPECT_NE(c->gameObject().Name(), "Color1BG(Clone)");
    }
    // The position checks above run just for headers that are found, so this count makes sure both
    // were there.
    EXPECT_EQ(headers, 2);
    EXPECT_EQ(TextAt(root, "MainUI/TitleBG/TitleText"), "Staff");
    EXPECT_EQ(TextAt(tiles[7], "CardName"), "Card 3");
    EXPECT_EQ(SpriteAt(tiles[7], "CardLevelBG"), "qw2_kp_frame_019_kapaidengji02");
    EXPECT_EQ(tiles[7]->transform().Find("CardLevelBG/CardLevelText")->gameObject().GetComponent<engine::Outline>()->effectColor,
              (engine::Color{133 / 255.f, 32 / 255.f, 186 / 255.f, 1}));
}

TEST_F(CardPageTest, NothingHeldShowsEveryCardGreyAndOffersActivationGreyed) {
    Hold({});
    Open();
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(SpriteAt(tiles[0], ""), "pic2_1");
    EXPECT_EQ(TextAt(tiles[0], "CardItemCount"), "(0/2)");
    EXPECT_EQ(TextAt(tiles[0], "CardLevelBG/CardLevelText"), "0");
    Tap(tiles[0]);
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_EQ(Label(), "Activate");
    EXPECT_FALSE(Upgrade()->interactable);
    EXPECT_EQ(SpriteAt(Panel(), "BG/UpgradeButton"), "qw2_common_btn_007_anniu03");
    EXPECT_FALSE(Panel()->transform().Find("BG/UpgradeButton/UpgradeText")->gameObject().GetComponent<engine::Outline>()->enabled());
    EXPECT_EQ(TextAt(Panel(), "BG/CardColorName"), "Ordinary");
}

TEST_F(CardPageTest, ActivationAndLevelRaiseByTheLevelAndTheNeed) {
    struct Case {
        const char* name;
        int fragments;
        const char* level;  // nullptr: not held
        bool usable;
        const char* label;
        const char* request;
        // On the panel the bar glows when more than the need is held: 3 of 2 glows, 2 of 2 and 5
        // of 5 do not. At the top, 99 is above the need of -1, so it glows although nothing can be
        // raised.
        bool glow;
        const char* count;
    } cases[] = {
        {"not held, exactly enough: activation", 2, nullptr, true, "Activate", "7038", false, "(2/2)"},
        {"held at level 0, more than enough", 3, "0", true, "Activate", "7038", true, "(3/2)"},
        {"held at level 1: level raise", 5, "1", true, "Raise", "7037", false, "(5/5)"},
        {"held at level 1, short", 4, "1", false, "Raise", "", false, "(4/5)"},
        {"top level", 99, "3", false, "Top", "", true, "(99/-1)"},
    };
    Hold({});
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold({{"501", c.fragments}}, c.level ? std::vector<std::array<std::string, 3>>{{"1", c.level, "1"}}
                                             : std::vector<std::array<std::string, 3>>{});
        // The page stays open over the cases, so the list is rebuilt here to pick up the new data
        // before a tile is tapped.
        page->InitMainUI();
        Tap(Tiles()[0]);
        EXPECT_EQ(Label(), c.label);
        EXPECT_EQ(Upgrade()->interactable, c.usable);
        EXPECT_EQ(SpriteAt(Panel(), "BG/UpgradeButton"), c.usable ? "qw2_common_btn_007_anniu02" : "qw2_common_btn_007_anniu03");
        EXPECT_EQ(TextAt(Panel(), "BG/CardItem/CardItemCount"), c.count);
        EXPECT_EQ(ActiveAt(Panel(), "BG/CardItem/CardItemCountSlider/EFF_jindutiao"), c.glow);
        // The panel shows pic1_1 for the card not held too, while the list shows pic2_1 when
        // nothing is held.
        EXPECT_EQ(SpriteAt(Panel(), "BG/CardItem"), "pic1_1");
        const size_t level = Sent("7037").size(), star = Sent("7038").size();
        // Clicked without Tap, as a greyed button may refuse the click, and the point is then that
        // no request goes out.
        Upgrade()->Click();
        const std::string request = c.request;
        EXPECT_EQ(Sent("7037").size(), level + (request == "7037"));
        EXPECT_EQ(Sent("7038").size(), star + (request == "7038"));
        if (!request.empty()) EXPECT_EQ(Sent(request).back(), (std::vector<std::string>{request, "1"}));
        Tap(Panel(), "BG/CloseButton");
        EXPECT_FALSE(Panel()->ActiveSelf());
    }
}

TEST_F(CardPageTest, EffectRowsShowTheValuesNowAndAtTheNextLevel) {
    struct Case {
        const char* level;
        const char* now[4];
        const char* next[4];
    } cases[] = {
        {"1", {"+10%", "-4", "x250%", "+2%"}, {"+20%", "-6", "x99%", "+3%"}},
        {"3", {"+30%", "-8", "x1000%", ""}, {"+30%", "-8", "x1000%", ""}},  // no row at level 4: the now text
    };
    Hold({});
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Hold({{"501", 1}}, {{"1", c.level, "1"}});
        page->InitMainUI();
        Tap(Tiles()[0]);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            ASSERT_NE(Row(k), nullptr);
            // An empty entry in the table stands for a bare plus sign.
            EXPECT_EQ(TextAt(Row(k), "AttributesNowText"), c.now[k][0] ? c.now[k] : "+");
            EXPECT_EQ(TextAt(Row(k), "AttributesNextText"), c.next[k][0] ? c.next[k] : "+");
        }
        EXPECT_EQ(TextAt(Row(0), "AttributesDes"), "Income");
        EXPECT_EQ(SpriteAt(Row(1), "AttributesIcon"), "kp_icon_03_shijian");
        EXPECT_EQ(Row(4), nullptr);
    }
    // Card 2's front has three slots.
    Hold({{"502", 1}});
    page->InitMainUI();
    // The panel showed four rows before, so a null fourth row also proves the old rows were
    // removed.
    Tap(Tiles()[1]);
    EXPECT_NE(Row(2), nullptr);
    EXPECT_EQ(Row(3), nullptr);
}

TEST_F(CardPageTest, TheServersAnswerRedrawsThePanelWithTheNewLevel) {
    Hold({{"501", 5}}, {{"1", "1", "1"}});
    Open();
    Tap(Tiles()[0]);
    EXPECT_EQ(TextAt(Panel(), "BG/CardItem/CardLevelBG/CardLevelText"), "1");
    (*Player().CardData)["501"] = 3;  // the fragments arrive first
    // The handler replaces the stored record of card 1 and redraws the open panel from it without
    // a new tap. The fragments were changed first, so this one redraw shows both the new level and
    // the new count.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateCardData, {std::string(R"({"i":"1","l":"2","s":"1"})")});
    EXPECT_EQ(page->nowCardInfo.CardLevel, "2");
    EXPECT_EQ(TextAt(Panel(), "BG/CardItem/CardLevelBG/CardLevelText"), "2");
    EXPECT_EQ(TextAt(Panel(), "BG/CardItem/CardItemCount"), "(3/10)");
    EXPECT_TRUE(ActiveAt(Panel(), "BG/CardItem/CardEff"));
    EXPECT_EQ(TextAt(Row(0), "AttributesNowText"), "+20%");
    // Level 2 needs 10 and 3 are left, so the button that offered the raise at 5 of 5 is greyed.
    EXPECT_FALSE(Upgrade()->interactable);

    // Closing the panel rebuilds the list with the new level.
    Tap(Panel(), "Mask");
    EXPECT_FALSE(ActiveAt(Panel(), "BG/CardItem/CardEff"));
    EXPECT_EQ(TextAt(Tiles()[0], "CardLevelBG/CardLevelText"), "2");
    EXPECT_EQ(TextAt(Tiles()[0], "CardItemCount"), "(3/10)");
}

TEST_F(CardPageTest, AFullBarGlowsOnlyInTheVisibleBandWhileThePanelIsHidden) {
    Hold({{"501", 2}, {"502", 0}});
    Open();
    auto tiles = Tiles();
    // Reads the list tiles' glow, where exactly enough already counts: 2 of 2 glows here, unlike
    // on the panel.
    auto glow = [&](int i) { return ActiveAt(tiles[i], "CardItemCountSlider/EFF_jindutiao"); };
    tiles[0]->transform().SetPosition({0, 3, 0});
    tiles[1]->transform().SetPosition({0, 3, 0});
    tiles[2]->transform().SetPosition({0, 3, 0});
    Hold({{"501", 2}, {"503", 1}});  // card 3 short of its need
    world.Step();
    EXPECT_TRUE(glow(0));
    EXPECT_FALSE(glow(2));
    tiles[0]->transform().SetPosition({0, 6.2f, 0});
    world.Step();
    EXPECT_FALSE(glow(0));
    // The glow is worked out again on a step, so a tile that left the band at 6.2 lights up when
    // it returns at 1.7.
    tiles[0]->transform().SetPosition({0, 1.7f, 0});
    world.Step();
    EXPECT_TRUE(glow(0));
    // The tile is still in the band with a full bar, so the open panel is what puts the glow out.
    Tap(tiles[0]);
    world.Step();
    EXPECT_FALSE(glow(0));
}

TEST_F(CardPageTest, ButtonsCloseThePageOrGoToTheShop) {
    testsupport::BusRecorder bus({GameEvents::Msg_TutorialOpenCardShop});
    Hold({});
    Open();
    // Ref turns false once the page is destroyed, where the raw pointer would not show it; the
    // step lets the removal happen.
    engine::Ref<CardPage> ref(page);
    Tap(root, "MainUI/GetCardButton");
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenCardShop), 1u);
    Open();
    engine::Ref<CardPage> again(page);
    Tap(root, "MainUI/TitleBG/CloseButton");
    world.Step();
    EXPECT_FALSE(again);
}

TEST_F(CardPageTest, MissingRowsAreLoggedAndSurvived) {
    Hold({{"504", 1}});
    Open();
    EXPECT_TRUE(world.Log().Contains("CardLevel row of card 4"));
    Tap(Tiles()[3]);
    EXPECT_FALSE(Upgrade()->interactable);
    // With no card chosen there is nothing to ask the server for, so both methods must return
    // without sending.
    page->nowCardInfo = {};
    page->UpgradeCard();
    page->ActivationCard();
    EXPECT_TRUE(Sent("7037").empty());
    EXPECT_TRUE(Sent("7038").empty());
}

}  // namespace
