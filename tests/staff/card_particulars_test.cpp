// The collection's detail popup: its effect rows and values by star step, the action it offers
// and sends, its bar, and the redraw of its tile when it closes.
#include <gtest/gtest.h>

#include <string>

#include "core/GameConfigs.h"
#include "staff/CardParticulars.h"
#include "startup/assets/AssetManager.h"
#include "tests/staff/CardScreensFixture.h"

namespace {

using cardtest::CardScreensTest;

// Fill sets root and popup, which are null before it. The popup is made once in a test and then
// refilled, so the cases of a loop also show that a redraw replaces what the case before it left
// on the screen.
struct CardPopup : CardScreensTest {
    CardParticulars* popup = nullptr;
    engine::SceneObject* root = nullptr;

    void SetUp() override { StartCards(); }

    // The first call makes the popup and runs one frame, so that its component has started before
    // it is given a card; later calls only pass the card to the same popup. ASSERT macros need a
    // function that returns void, so the results are left in the two members. Call Hold first,
    // since the view is drawn from the player's records at that moment.
    void Fill(const std::string& front) {
        if (!root) {
            root = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("CardParticulars"));
            ASSERT_NE(root, nullptr);
            popup = root->GetComponent<CardParticulars>();
            ASSERT_NE(popup, nullptr);
            world.Step();
        }
        popup->SetItemView(front);
    }
    // What the cases call "greyed" is read from this flag, apart from the grey button sprite,
    // which is compared separately.
    bool Usable() const { return popup->PromotionButton->interactable; }
};

// With star 1 the cap is level 2: below it the popup offers the level raise for 5 fragments, at it
// the star-up for 10. A card that is not held counts as below the cap, so 5 fragments are enough
// for its first level.
TEST_F(CardPopup, TheActionFollowsTheCapAndTheFragments) {
    struct Case {
        const char* name;
        int fragments;
        const char* level;  // nullptr: not held
        const char* star;
        bool usable;
        const char* label;
        // An empty string means that the click must send neither request.
        const char* request;
        const char* buttonSprite;
        const char* fill;
        const char* num;
        // Fragments divided by the number needed: 2/5 gives 0.4 and 9/10 gives 0.9. At the top
        // level the need is -1, and the bar is expected at 0 rather than at a negative share.
        float bar;
    } cases[] = {
        {"not held with enough for level 1: the level raise", 5, nullptr, "1", true, "Level up", "7037",
         "kpxt_dt01_common_btn_lanse", "kp_progress_01_shengji", "5/5", 1},
        {"not held, short: greyed", 2, nullptr, "1", false, "Level up", "", "kpxt_dt01_common_btn_huise",
         "kp_progress_01_shengji", "2/5", 0.4f},
        {"held below the cap", 5, "1", "1", true, "Level up", "7037", "kpxt_dt01_common_btn_lanse",
         "kp_progress_01_shengji", "5/5", 1},
        {"held at the cap: the star-up", 10, "2", "1", true, "Promote", "7038", "hongse", "kp_progress_01_jinsheng",
         "10/10", 1},
        {"held at the cap, short: greyed", 9, "2", "1", false, "Promote", "", "kpxt_dt01_common_btn_huise",
         "kp_progress_01_jinsheng", "9/10", 0.9f},
        {"top level: greyed", 99, "3", "3", false, "Promote", "", "kpxt_dt01_common_btn_huise",
         "kp_progress_01_jinsheng", "99/-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list of records stands for a card that is not held; the fragments stay, as they
        // are kept apart from the held cards.
        Hold({{"501", c.fragments}}, c.level ? std::vector<std::array<std::string, 3>>{{"1", c.level, c.star}}
                                             : std::vector<std::array<std::string, 3>>{});
        Fill("1");
        EXPECT_EQ(Usable(), c.usable);
        EXPECT_EQ(TextAt(root, "PromotionButton/Text"), c.label);
        EXPECT_EQ(SpriteAt(root, "PromotionButton"), c.buttonSprite);
        EXPECT_EQ(SpriteAt(root, "card_data/Slider/Fill Area/Fill"), c.fill);
        EXPECT_EQ(TextAt(root, "card_data/num"), c.num);
        EXPECT_FLOAT_EQ(SliderAt(root, "card_data/Slider"), c.bar);
        // The requests sent by earlier cases are still in the log, so the counts are taken before
        // the click and only the growth is compared. The comparison adds 1 when that request is
        // expected and 0 when it is not.
        const size_t level = Sent("7037").size(), star = Sent("7038").size();
        popup->PromotionButton->Click();
        const std::string request = c.request;
        EXPECT_EQ(Sent("7037").size(), level + (request == "7037"));
        EXPECT_EQ(Sent("7038").size(), star + (request == "7038"));
        // The last request is read only where one was expected, because back() on an empty list is
        // undefined. Its fields are the request id and the card id.
        if (!request.empty()) EXPECT_EQ(Sent(request).back(), (std::vector<std::string>{request, "1"}));
    }
}

// Row 1 is on as soon as the card is held, row 2 from star 2 and row 3 from star 3. A row that is
// off is drawn in the grey 5A595D with an icon ending in 5, a row that is on with an icon ending
// in 1.
TEST_F(CardPopup, EffectRowsAndTheUpperAreaByStarStep) {
    struct Case {
        const char* level;  // nullptr: not held
        const char* star;
        // This array and the three after it are indexed by row, from 0, while the nodes are
        // numbered from 1.
        const char* activate[3];
        const char* nums[3];
        const char* icons[3];
        const char* areas[3];
        const char* bg;
        // The grey picture belongs to a card that is not held; the frame behind it follows the
        // star instead.
        const char* picture;
        const char* lv;
        const char* quality;
    } cases[] = {
        {nullptr, "1",
         {"<color=#5A595D>Off</color>", "<color=#5A595D>At elite</color>", "<color=#5A595D>At legend</color>"},
         {"<color=#5A595D>+10</color>", "<color=#5A595D>-4 s</color>", "<color=#5A595D>x2%</color>"},
         {"ic_a5", "kp_icon_03_shijian5", "ic_c5"},
         {"<color=#5A595D>Bar Pool </color>", "<color=#5A595D>Bar Pool Lobby</color>",
          "<color=#5A595D>Bar Pool LobbyBeach</color>"},
         "kp_frame_01_xiaokapaidikuang01", "smallgrey_1", "LV.1", "<color=#5A595D>Excellent</color>"},
        {"2", "1",
         {"<color=#49C7FC>On</color>", "<color=#5A595D>At elite</color>", "<color=#5A595D>At legend</color>"},
         {"<color=#ffffff>+20</color>", "<color=#5A595D>-4 s</color>", "<color=#5A595D>x2%</color>"},
         {"ic_a1", "kp_icon_03_shijian5", "ic_c5"},
         {"<color=#FFFFFF>Bar Pool </color>", "<color=#5A595D>Bar Pool Lobby</color>",
          "<color=#5A595D>Bar Pool LobbyBeach</color>"},
         "kp_frame_01_xiaokapaidikuang01", "small_1", "LV.2", "<color=#6D92F9>Excellent</color>"},
        {"2", "2",
         {"<color=#49C7FC>On</color>", "<color=#ffffff>At elite</color>", "<color=#5A595D>At legend</color>"},
         {"<color=#ffffff>+20</color>", "<color=#ffffff>-6 s</color>", "<color=#5A595D>x2%</color>"},
         {"ic_a1", "kp_icon_03_shijian1", "ic_c5"},
         {"<color=#FFFFFF>Bar Pool </color>", "<color=#FFFFFF>Bar Pool Lobby</color>",
          "<color=#5A595D>Bar Pool LobbyBeach</color>"},
         "kp_frame_01_xiaokapaidikuang02", "small_1", "LV.2", "<color=#9149fc>Elite</color>"},
        {"2", "3",
         {"<color=#49C7FC>On</color>", "<color=#ffffff>At elite</color>", "<color=#ffffff>At legend</color>"},
         {"<color=#ffffff>+20</color>", "<color=#ffffff>-6 s</color>", "<color=#ffffff>x0%</color>"},
         {"ic_a1", "kp_icon_03_shijian1", "ic_c1"},
         {"<color=#FFFFFF>Bar Pool </color>", "<color=#FFFFFF>Bar Pool Lobby</color>",
          "<color=#FFFFFF>Bar Pool LobbyBeach</color>"},
         "kp_frame_01_xiaokapaidikuang03", "small_1", "LV.2", "<color=#feb502>Legend</color>"},
    };
    for (const Case& c : cases) {
        // For a card that is not held the star appears in this trace only, since no record is
        // passed to Hold.
        SCOPED_TRACE(std::string(c.level ? c.level : "not held") + " star " + c.star);
        Hold({{"501", 1}}, c.level ? std::vector<std::array<std::string, 3>>{{"1", c.level, c.star}}
                                   : std::vector<std::array<std::string, 3>>{});
        Fill("1");
        for (int k = 0; k < 3; ++k) {
            const std::string item = "down_data/item_" + std::to_string(k + 1);
            EXPECT_EQ(TextAt(root, item + "/activate"), c.activate[k]);
            EXPECT_EQ(TextAt(root, item + "/num"), c.nums[k]);
            EXPECT_EQ(SpriteAt(root, item + "/icon"), c.icons[k]);
            EXPECT_EQ(TextAt(root, item + "/area"), c.areas[k]);
            // The expected decoration is derived from the icon name: "ic_a1" ends in 1, so the row
            // is on, and "ic_a5" is off. A new case must keep to these endings, or the decoration
            // check looks for the wrong sprite.
            const bool active = std::string(c.icons[k]).back() == '1';
            EXPECT_EQ(SpriteAt(root, item + "/Image"), active ? "kp_icon_04_jihuozhuangshi01" : "kp_icon_04_jihuozhuangshi02");
        }
        EXPECT_EQ(SpriteAt(root, "card_data/bg"), c.bg);
        EXPECT_EQ(SpriteAt(root, "card_data/icoTypeBg"), c.picture);
        EXPECT_EQ(TextAt(root, "card_data/lv"), c.lv);
        EXPECT_EQ(TextAt(root, "card_data/quality"), c.quality);
        EXPECT_EQ(TextAt(root, "card_data/name"), "Card 1");
        EXPECT_EQ(TextAt(root, "card_data/hint"), "About 1");
    }
}

// Level 1 is below the cap of star 1 and level 2 is at it, so the same popup must change its title
// between the two calls.
TEST_F(CardPopup, TheTitleFollowsTheAction) {
    Hold({{"501", 1}}, {{"1", "1", "1"}});
    Fill("1");
    EXPECT_EQ(SpriteAt(root, "title"), "title_up");
    Hold({{"501", 1}}, {{"1", "2", "1"}});
    Fill("1");
    EXPECT_EQ(SpriteAt(root, "title"), "title_star");
}

// Card 4 has 50 fragments, so a lack of them cannot be what greys the button; the missing level
// row is. Card 99 lacks even its front row, and the popup must log that and survive.
TEST_F(CardPopup, MissingRowsAreLoggedAndTheActionIsNotOffered) {
    Hold({{"504", 50}}, {{"4", "1", "1"}});
    Fill("4");
    EXPECT_TRUE(world.Log().Contains("CardLevel row of card 4"));
    EXPECT_FALSE(Usable());
    Fill("99");
    EXPECT_TRUE(world.Log().Contains("CardFront row 99"));
}

TEST_F(CardPopup, ClosingDestroysThePopup) {
    Hold({{"501", 1}});
    Fill("1");
    // The popup is destroyed during the step, after which root and popup must not be used. The Ref
    // turns false once its object is gone, so it can still be asked.
    engine::Ref<engine::SceneObject> gone(root);
    ASSERT_TRUE(popup->BackBtn->Click());
    world.Step();
    EXPECT_FALSE(gone);
}

}  // namespace
