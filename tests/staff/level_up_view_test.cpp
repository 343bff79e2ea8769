// The card shown after a level raise or a star-up: the faces by star step, the values at the
// card's level, the right card of a top card, and the redraw of the detail popup on the way back.
#include <gtest/gtest.h>

#include <string>

#include "core/GameConfigs.h"
#include "staff/CardParticulars.h"
#include "staff/LevelUpView.h"
#include "startup/assets/AssetManager.h"
#include "tests/staff/CardScreensFixture.h"

namespace {

using cardtest::CardScreensTest;

// Expected look of one value row. The strings are compared whole, so hint and num must include
// their colour tags. An open row has a bare num such as "30", while a row not yet open wraps it,
// as in "<color=#14237f>8</color>".
struct RowLook {
    const char* back;
    const char* hint;
    const char* icon;
    const char* num;
};

// Fixture that holds one LevelUpView built from its template. Tests first set what the player
// holds, then call SetItemView, because the view is expected to show the record as it stands at
// that call. The tests that close the view track root through a Ref, since the raw pointer is of
// no use once the object is gone.
struct LevelUp : CardScreensTest {
    LevelUpView* view = nullptr;
    engine::SceneObject* root = nullptr;

    // StartCards has to come first, as it is given the template that CreateObj then loads. The
    // closing Step runs one frame, so a test meets a view that has already been through its first
    // update.
    void SetUp() override {
        StartCards({"LevelUpView"});
        root = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("LevelUpView"));
        ASSERT_NE(root, nullptr);
        view = root->GetComponent<LevelUpView>();
        ASSERT_NE(view, nullptr);
        world.Step();
    }
    // Gives the player item 501 and, when level is set, a record of card 1 as {id, level, star}. A
    // null level passes an empty record list and star is then ignored, which is how the not-held
    // case is made.
    void HoldCard1(const char* level, const char* star) {
        Hold({{"501", 1}}, level ? std::vector<std::array<std::string, 3>>{{"1", level, star}}
                                 : std::vector<std::array<std::string, 3>>{});
    }
    // Checks the three value rows under card. The template counts its rows from 1 and the array
    // from 0, so rows[0] belongs to item_1. The trace names the row, since a failure inside the
    // loop would otherwise not tell which one differed.
    static void ExpectRows(engine::SceneObject* card, const RowLook (&rows)[3]) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("item_" + std::to_string(k + 1));
            const std::string item = "numericalHint/item_" + std::to_string(k + 1) + "/";
            EXPECT_EQ(SpriteAt(card, item + "back"), rows[k].back);
            EXPECT_EQ(TextAt(card, item + "hint"), rows[k].hint);
            EXPECT_EQ(SpriteAt(card, item + "icon"), rows[k].icon);
            EXPECT_EQ(TextAt(card, item + "num"), rows[k].num);
        }
    }
};

// Row k opens at star step k. At step 1 only Income is open, at step 2 Build time joins it, and at
// step 3 all three are. A closed row has the "weiji" back and a tinted number. The values follow
// the level alone: level 3 gives 30, 8 and 1000 at both step 1 and step 2.
TEST_F(LevelUp, TheLevelFaceByStarStep) {
    // The frame's trailing number is the star step, and next is last plus one level. The tint of
    // closed rows changes with the step: #14237f at step 1, #3f1286 at step 2. At step 3 the
    // Reward hint is still tinted although its row is open, so only the bare "99" and the back
    // show that it is.
    struct Case {
        const char* level;  // nullptr: not held
        const char* star;
        const char* frame;
        const char* last;
        const char* next;
        bool mark;
        RowLook rows[3];
    } cases[] = {
        {"3", "1", "kp_frame_01_dakapaidikuang01", "LV.3", "LV.4", false,
         {{"kp_frame_02_yijihuoshuxingdikuang01", "<color=#5EFF44>Income#+</color>", "ic_a1", "30"},
          {"kp_frame_02_weijihuoshuxingdikuang01", "<color=#14237f>Build time#-</color>", "kp_icon_03_shijian2",
           "<color=#14237f>8</color>"},
          {"kp_frame_02_weijihuoshuxingdikuang01", "<color=#14237f>Reward#x</color>", "ic_c2",
           "<color=#14237f>1000</color>"}}},
        {"3", "2", "kp_frame_01_dakapaidikuang02", "LV.3", "LV.4", true,
         {{"kp_frame_02_yijihuoshuxingdikuang02", "<color=#5EFF44>Income#+</color>", "ic_a1", "30"},
          {"kp_frame_02_yijihuoshuxingdikuang02", "<color=#FD6A2A>Build time#-</color>", "kp_icon_03_shijian1", "8"},
          {"kp_frame_02_weijihuoshuxingdikuang02", "<color=#3f1286>Reward#x</color>", "ic_c3",
           "<color=#3f1286>1000</color>"}}},
        {"2", "3", "kp_frame_01_dakapaidikuang03", "LV.2", "LV.3", true,
         {{"kp_frame_02_yijihuoshuxingdikuang03", "<color=#5EFF44>Income#+</color>", "ic_a1", "20"},
          {"kp_frame_02_yijihuoshuxingdikuang03", "<color=#FD6A2A>Build time#-</color>", "kp_icon_03_shijian1", "6"},
          {"kp_frame_02_yijihuoshuxingdikuang03", "<color=#14237f>Reward#x</color>", "ic_c1", "99"}}},
        // Not held: level 1 at star step 1, with no record read.
        {nullptr, "", "kp_frame_01_dakapaidikuang01", "LV.1", "LV.2", false,
         {{"kp_frame_02_yijihuoshuxingdikuang01", "<color=#5EFF44>Income#+</color>", "ic_a1", "10"},
          {"kp_frame_02_weijihuoshuxingdikuang01", "<color=#14237f>Build time#-</color>", "kp_icon_03_shijian2",
           "<color=#14237f>4</color>"},
          {"kp_frame_02_weijihuoshuxingdikuang01", "<color=#14237f>Reward#x</color>", "ic_c2",
           "<color=#14237f>250</color>"}}},
    };
    // The same view serves all the cases, so each call must also overwrite what the case before it
    // left behind, including the step back from star 3 to the card that is not held.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level ? c.level : "not held") + " star " + c.star);
        HoldCard1(c.level, c.star);
        // Switched on by hand so that the cases expecting no mark prove that SetItemView turns it
        // off. Without this line they could pass on a mark that was never on.
        root->transform().Find("Singlecard/CardItem/numericalHint/item_2/icon1")->gameObject().SetActive(true);
        // The second argument picks the face: true shows Singlecard for a level raise, false shows
        // Doublecard for a star-up.
        view->SetItemView("1", true);
        EXPECT_TRUE(ActiveAt(root, "Singlecard"));
        EXPECT_FALSE(ActiveAt(root, "Doublecard"));
        engine::SceneObject* card = &root->transform().Find("Singlecard/CardItem")->gameObject();
        EXPECT_EQ(SpriteAt(card, "icoTypeBg"), c.frame);
        EXPECT_EQ(SpriteAt(card, "Icon"), "big_1");
        EXPECT_EQ(TextAt(card, "headline/name"), "Card 1");
        // The badge has the bare level, "3", where the labels below the card write "LV.3". A card
        // that is not held counts as level 1.
        EXPECT_EQ(TextAt(card, "headline/numBG/num"), c.level ? c.level : "1");
        EXPECT_EQ(ActiveAt(card, "numericalHint/item_2/icon1"), c.mark);
        EXPECT_EQ(TextAt(root, "Singlecard/LevelUp/hint/lastLv"), c.last);
        EXPECT_EQ(TextAt(root, "Singlecard/LevelUp/hint/level"), c.next);
        ExpectRows(card, c.rows);
        // The value is the card id: it stays "1" while the cases run through levels 3, 2 and 1 and
        // star steps 1 to 3.
        EXPECT_EQ(view->extra, "1");
    }
}

// A star-up changes the step and not the level. Both cards therefore show the level 2 values 20, 6
// and 99, and they differ in frame, tints and the third row, which is closed at step 2 on the left
// and open at step 3 on the right.
TEST_F(LevelUp, TheStarFaceShowsThisStepAndTheNext) {
    HoldCard1("2", "2");
    view->SetItemView("1", false);
    EXPECT_FALSE(ActiveAt(root, "Singlecard"));
    EXPECT_TRUE(ActiveAt(root, "Doublecard"));
    engine::SceneObject* left = &root->transform().Find("Doublecard/CardItemL")->gameObject();
    engine::SceneObject* right = &root->transform().Find("Doublecard/CardItemR")->gameObject();
    EXPECT_EQ(SpriteAt(left, "icoTypeBg"), "kp_frame_01_dakapaidikuang02");
    EXPECT_EQ(SpriteAt(right, "icoTypeBg"), "kp_frame_01_dakapaidikuang03");
    // Level and star are both 2 in the record, but the right card stands for step 3, so a "2" here
    // can only be the level.
    EXPECT_EQ(TextAt(right, "headline/numBG/num"), "2");
    ExpectRows(left, {{"kp_frame_02_yijihuoshuxingdikuang02", "<color=#5EFF44>Income#+</color>", "ic_a1", "20"},
                      {"kp_frame_02_yijihuoshuxingdikuang02", "<color=#FD6A2A>Build time#-</color>",
                       "kp_icon_03_shijian1", "6"},
                      {"kp_frame_02_weijihuoshuxingdikuang02", "<color=#3f1286>Reward#x</color>", "ic_c3",
                       "<color=#3f1286>99</color>"}});
    ExpectRows(right, {{"kp_frame_02_yijihuoshuxingdikuang03", "<color=#5EFF44>Income#+</color>", "ic_a1", "20"},
                       {"kp_frame_02_yijihuoshuxingdikuang03", "<color=#FD6A2A>Build time#-</color>",
                        "kp_icon_03_shijian1", "6"},
                       {"kp_frame_02_yijihuoshuxingdikuang03", "<color=#14237f>Reward#x</color>", "ic_c1", "99"}});
}

// With the record at step 3 the right card would be step 4. Its frame name is still formed, ending
// in 04, and icon, name and level are filled in, but no row is written.
TEST_F(LevelUp, TheNextStepOfATopCardIsItsHeadOnly) {
    HoldCard1("3", "3");
    view->SetItemView("1", false);
    engine::SceneObject* right = &root->transform().Find("Doublecard/CardItemR")->gameObject();
    EXPECT_EQ(SpriteAt(right, "icoTypeBg"), "kp_frame_01_dakapaidikuang04");
    EXPECT_EQ(SpriteAt(right, "Icon"), "big_1");
    EXPECT_EQ(TextAt(right, "headline/name"), "Card 1");
    EXPECT_EQ(TextAt(right, "headline/numBG/num"), "3");
    // The rows keep what the template shows.
    ExpectRows(right, {{"<none>", "", "<none>", ""}, {"<none>", "", "<none>", ""}, {"<none>", "", "<none>", ""}});
    // The left card is drawn as usual for the current step, whatever becomes of the right one.
    EXPECT_EQ(SpriteAt(root, "Doublecard/CardItemL/icoTypeBg"), "kp_frame_01_dakapaidikuang03");
}

// Level 7 has no values in the tables. Open rows then show an empty text, while the closed third
// row keeps its colour tag around nothing. The next level is plain arithmetic, 7 + 1, and does not
// depend on a row being there.
TEST_F(LevelUp, ValuesMissingAtTheLevelAreEmpty) {
    HoldCard1("7", "2");
    view->SetItemView("1", true);
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/numericalHint/item_1/num"), "");
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/numericalHint/item_2/num"), "");
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/numericalHint/item_3/num"), "<color=#3f1286></color>");
    EXPECT_EQ(TextAt(root, "Singlecard/LevelUp/hint/level"), "LV.8");
}

// The call for card 99 is the first on this view, so neither face has been opened and both must
// still be inactive after it.
TEST_F(LevelUp, AnUnknownCardIsLoggedAndLeavesTheView) {
    HoldCard1("2", "2");
    view->SetItemView("99", true);
    EXPECT_TRUE(world.Log().Contains("CardFront row 99"));
    EXPECT_FALSE(ActiveAt(root, "Singlecard"));
    EXPECT_FALSE(ActiveAt(root, "Doublecard"));
    // A front whose card row is missing still draws its head, with empty values.
    auto tables = cardtest::CardTables();
    // Only a CardFront row is added for card 9, with no Card row to match. The two log checks
    // cannot be confused, because "Card row 9" is not part of "CardFront row 9".
    tables.Row("CardFront", "9", {{"card_id", "9"}, {"name_English", "Card 9"}, {"package_big_card_picture", "big_1"}});
    tables.Install();
    view->SetItemView("9", true);
    EXPECT_TRUE(world.Log().Contains("Card row 9"));
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/headline/name"), "Card 9");
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/numericalHint/item_1/num"), "");
}

// Card 4 at level 2 must show 20, 6 and 99, the same values as card 1 at level 2. At star step 1
// its second and third rows are closed, hence the tint.
TEST_F(LevelUp, ValuesComeFromTheCardsEffectGroupNotItsLevelGroup) {
    // Card 4's level group is 9, its effect group 1.
    Hold({}, {{"4", "2", "1"}});
    view->SetItemView("4", true);
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/numericalHint/item_1/num"), "20");
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/numericalHint/item_2/num"), "<color=#14237f>6</color>");
    EXPECT_EQ(TextAt(root, "Singlecard/CardItem/numericalHint/item_3/num"), "<color=#14237f>99</color>");
}

// The popup is drawn at level 1, then the record changes without the popup being told. Its "LV.2"
// at the end therefore has to come from the level-up view going back.
TEST_F(LevelUp, BackRedrawsTheDetailPopupAndCloses) {
    engine::SceneObject* popupRoot =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("CardParticulars"));
    ASSERT_NE(popupRoot, nullptr);
    ASSERT_EQ(popupRoot->Name(), "CardParticulars(Clone)");
    world.Step();
    HoldCard1("1", "1");
    popupRoot->GetComponent<CardParticulars>()->SetItemView("1");
    EXPECT_EQ(TextAt(popupRoot, "card_data/lv"), "LV.1");
    // The raise has landed: the record now holds level 2.
    HoldCard1("2", "1");
    view->SetItemView("1", true);
    engine::Ref<engine::SceneObject> gone(root);
    // Goes through the button, so its wiring to the handler is tested too. The Step after it lets
    // the close take effect before the Ref is read.
    ASSERT_TRUE(view->BackBtn->Click());
    world.Step();
    EXPECT_FALSE(gone);
    EXPECT_EQ(TextAt(popupRoot, "card_data/lv"), "LV.2");
}

// No CardParticulars object exists here, so the handler must cope with finding nothing to redraw
// and still close the view.
TEST_F(LevelUp, BackWithoutThePopupOnlyCloses) {
    HoldCard1("1", "1");
    view->SetItemView("1", false);
    engine::Ref<engine::SceneObject> gone(root);
    view->BackOnClick();
    world.Step();
    EXPECT_FALSE(gone);
}

}  // namespace
