// The collection tile: its look held and not held by star step, the request its level button
// sends, its fragment indicators (needs 0 and -1 included), its effect values and the mark of
// fragments just gained.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/ui/RectTransform.h"
#include "staff/CardItem.h"
#include "startup/assets/AssetManager.h"
#include "tests/staff/CardScreensFixture.h"

namespace {

using cardtest::CardScreensTest;

// Checks one collection tile by filling it with a card and reading the result back from its scene
// objects by path. A test sets the player's fragments and held records with Hold, then calls Fill,
// which makes the tile on the first call and refills that same object afterwards. Because the
// object is reused, a later case also shows that what an earlier card left behind is overwritten.
struct CardTile : CardScreensTest {
    CardItem* tile = nullptr;
    engine::SceneObject* root = nullptr;

    void SetUp() override { StartCards(); }

    void Fill(const std::string& front) {
        if (!root) {
            root = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("CardItem"));
            ASSERT_NE(root, nullptr);
            root->transform().SetParent(&hud->FunctionInterfaceTf->transform(), false);
            tile = root->GetComponent<CardItem>();
            ASSERT_NE(tile, nullptr);
            world.Step();
        }
        tile->SetItemView(front, false);
    }
    std::string Button() const { return TextAt(root, "LvButton/Text"); }
};

TEST_F(CardTile, LookAndButtonFollowTheHeldRecordAndTheFragments) {
    struct Case {
        const char* name;
        int fragments;
        const char* level;  // nullptr: not held
        const char* star;
        // 0 offers nothing, 1 the level raise (request 7037) and 2 the star-up (request 7038).
        int state;
        const char* button;
        const char* request;  // sent by the level button; "" none
        const char* frame;
        const char* picture;
        // The tile shows a hundredth of the value with the rest dropped: the card page expects
        // x250%, x99% and x1000% for this card at levels 1, 2 and 3, and the tile x2%, x0% and
        // x10%. While the effect is locked, at stars 1 and 2, the text is coloured and keeps the
        // level 1 figure.
        const char* num3;  // the third effect's text
        const char* lv;
        // needNum is up while fragments are short (4 of 5), needNum1 once they suffice (5 of 5),
        // and neither at a need of -1.
        bool needNum, needNum1;
        // Read from needNum even when that object is hidden, so the tile must write the count
        // there in either case. At the cap two needs are in play: 10 fragments meet the level need
        // of 10, which brings the star-up and needNum1, while the count is printed against the
        // star-up need of 20.
        const char* indicator;
    } cases[] = {
        {"not held, enough for level 1: nothing offered", 50, nullptr, "1", 0, "", "",
         "kp_frame_01_dakapaidikuang04", "biggrey_1", "<color=#5A595D>x2%</color>", "", false, true, "50/5"},
        {"not held, short", 1, nullptr, "1", 0, "", "", "kp_frame_01_dakapaidikuang04", "biggrey_1",
         "<color=#5A595D>x2%</color>", "", true, false, "1/5"},
        {"held star 1 below the cap: level raise", 5, "1", "1", 1, "Level up", "7037",
         "kp_frame_01_dakapaidikuang01", "big_1", "<color=#14237f>x2%</color>", "LV.1", false, true, "5/5"},
        {"held star 1 short of the need", 4, "1", "1", 0, "", "", "kp_frame_01_dakapaidikuang01", "big_1",
         "<color=#14237f>x2%</color>", "LV.1", true, false, "4/5"},
        {"held at the cap: the star-up with its need", 10, "2", "1", 2, "Promote", "7038",
         "kp_frame_01_dakapaidikuang01", "big_1", "<color=#14237f>x2%</color>", "LV.2", false, true, "10/20"},
        {"held star 2: third effect still at level 1", 5, "1", "2", 1, "Level up", "7037",
         "kp_frame_01_dakapaidikuang02", "big_1", "<color=#3f1286>x2%</color>", "LV.1", false, true, "5/5"},
        {"held star 3 at level 2: 99 shows 0%", 10, "2", "3", 1, "Level up", "7037",
         "kp_frame_01_dakapaidikuang03", "big_1", "x0%", "LV.2", false, true, "10/10"},
        // At the cap of star 3, whose star-up need is -1: both indicators hide.
        {"top level: nothing offered", 99, "3", "3", 0, "", "", "kp_frame_01_dakapaidikuang03", "big_1", "x10%",
         "LV.3", false, false, "99/-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A record is card id, level and star. Both branches spell out the vector type because a
        // conditional expression cannot take bare braced lists.
        Hold({{"501", c.fragments}}, c.level ? std::vector<std::array<std::string, 3>>{{"1", c.level, c.star}}
                                             : std::vector<std::array<std::string, 3>>{});
        // The sent requests pile up over the cases, so each case compares the growth of the two
        // lists with the counts taken here.
        const size_t levelBefore = Sent("7037").size(), starBefore = Sent("7038").size();
        Fill("1");
        EXPECT_EQ(tile->state, c.state);
        if (*c.button) EXPECT_EQ(Button(), c.button);
        EXPECT_EQ(SpriteAt(root, "TypeBg"), c.frame);
        EXPECT_EQ(SpriteAt(root, "TypeBg/Icon"), c.picture);
        EXPECT_EQ(TextAt(root, "numericalHint/item_3/num"), c.num3);
        EXPECT_EQ(TextAt(root, "headline/numBG/num"), c.lv);
        EXPECT_EQ(ActiveAt(root, "headline/numBG/Image"), c.level == nullptr);
        EXPECT_EQ(ActiveAt(root, "needNum"), c.needNum);
        EXPECT_EQ(ActiveAt(root, "needNum1"), c.needNum1);
        EXPECT_EQ(TextAt(root, "needNum/num"), c.indicator);
        // Called directly in all the cases, also where nothing is offered, to show that state 0
        // sends nothing even when the method runs.
        tile->ShowLevel();
        EXPECT_EQ(tile->prestate, c.state);
        const std::string request = c.request;
        EXPECT_EQ(Sent("7037").size(), levelBefore + (request == "7037"));
        EXPECT_EQ(Sent("7038").size(), starBefore + (request == "7038"));
        if (!request.empty()) EXPECT_EQ(Sent(request).back(), (std::vector<std::string>{request, "1"}));
    }
}

// Card 1 stays at level 1 with no fragments, so the star is all that changes. Star n unlocks the
// first n effect rows; a locked row gets another frame, another icon and a colour tag around its
// number.
TEST_F(CardTile, RowsByStarStep) {
    struct Case {
        const char* star;
        const char* frames[3];
        const char* icons[3];
        // A locked row takes the colour of the star step (#14237f at star 1, #3f1286 at star 2)
        // and an unlocked one its own. The comparison is case sensitive, so the unlocked third
        // row's #14237F differs from the #14237f of star 1.
        const char* hints[3];
        const char* nums[3];
        const char* area;
        // The icons do not grow in step with the names: star 2 adds Lobby to the text but still
        // shows two icons, and the third comes with star 3.
        const char* areaIcons[3];  // "" hidden
        const char* fragmentIcon;
    } cases[] = {
        {"1",
         {"kp_frame_02_yijihuoshuxingdikuang01", "kp_frame_02_weijihuoshuxingdikuang01", "kp_frame_02_weijihuoshuxingdikuang01"},
         {"ic_a1", "kp_icon_03_shijian2", "ic_c2"},
         {"<color=#0CBA10>Income</color>", "<color=#14237f>Build time</color>", "<color=#14237f>Reward</color>"},
         {"+10", "<color=#14237f>-4 s</color>", "<color=#14237f>x2%</color>"},
         "Bar Pool ",
         {"ar_a0", "ar_a1", ""},
         "kp_icon_07_suipian01"},
        {"2",
         {"kp_frame_02_yijihuoshuxingdikuang02", "kp_frame_02_yijihuoshuxingdikuang02", "kp_frame_02_weijihuoshuxingdikuang02"},
         {"ic_a1", "kp_icon_03_shijian1", "ic_c3"},
         {"<color=#0CBA10>Income</color>", "<color=#FD6A2A>Build time</color>", "<color=#3f1286>Reward</color>"},
         {"+10", "-4 s", "<color=#3f1286>x2%</color>"},
         "Bar PoolLobby ",
         {"ar_a0", "ar_a1", ""},
         "kp_icon_07_suipian02"},
        {"3",
         {"kp_frame_02_yijihuoshuxingdikuang03", "kp_frame_02_yijihuoshuxingdikuang03", "kp_frame_02_yijihuoshuxingdikuang03"},
         {"ic_a1", "kp_icon_03_shijian1", "ic_c1"},
         {"<color=#0CBA10>Income</color>", "<color=#FD6A2A>Build time</color>", "<color=#14237F>Reward</color>"},
         {"+10", "-4 s", "x2%"},
         "Bar PoolLobbyBeach ",
         {"ar_a0", "ar_a1", "ar_c"},
         "kp_icon_07_suipian03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        Hold({{"501", 0}}, {{"1", "1", c.star}});
        Fill("1");
        for (int k = 0; k < 3; ++k) {
            const std::string item = "numericalHint/item_" + std::to_string(k + 1);
            EXPECT_EQ(SpriteAt(root, item + "/back"), c.frames[k]);
            EXPECT_EQ(SpriteAt(root, item + "/icon"), c.icons[k]);
            EXPECT_EQ(TextAt(root, item + "/hint"), c.hints[k]);
            EXPECT_EQ(TextAt(root, item + "/num"), c.nums[k]);
            const std::string slot = "headline/littleIcon/Image" + std::to_string(k + 1);
            EXPECT_EQ(ActiveAt(root, slot), *c.areaIcons[k] != 0);
            if (*c.areaIcons[k]) EXPECT_EQ(SpriteAt(root, slot + "/littleIcon"), c.areaIcons[k]);
        }
        EXPECT_EQ(TextAt(root, "headline/earningsName"), c.area);
        EXPECT_EQ(TextAt(root, "headline/earningsHint"), "<color=#5EFF44>Forever</color>");
        EXPECT_EQ(SpriteAt(root, "needNum/Image"), c.fragmentIcon);
        EXPECT_EQ(TextAt(root, "headline/name"), "Card 1");
    }
}

TEST_F(CardTile, ANeedOfZeroFillsTheBarAndTheTopLevelLeavesItEmpty) {
    // Card 2 needs 0 fragments at level 1, so holding none is enough and the raise is offered.
    // Dividing 0 by 0 would give no usable bar value, which is why this case has to fill the bar
    // by a rule of its own.
    Hold({{"502", 0}}, {{"2", "1", "1"}});
    Fill("2");
    EXPECT_EQ(TextAt(root, "needNum/num"), "0/0");
    EXPECT_FLOAT_EQ(SliderAt(root, "needNum/Slider"), 1.0f);
    EXPECT_EQ(tile->state, 1);

    // Level 3 is the top and its need is -1. The plain quotient 7 / -1 would be below zero, so the
    // bar must read 0 here instead.
    Hold({{"501", 7}}, {{"1", "3", "3"}});
    Fill("1");
    EXPECT_EQ(TextAt(root, "needNum/num"), "7/-1");
    EXPECT_FLOAT_EQ(SliderAt(root, "needNum/Slider"), 0.0f);
    EXPECT_EQ(tile->state, 0);

    Hold({{"501", 3}}, {{"1", "1", "1"}});
    Fill("1");
    EXPECT_FLOAT_EQ(SliderAt(root, "needNum/Slider"), 0.6f);
}

TEST_F(CardTile, MissingRowsAreLoggedAndSurvived) {
    Hold({{"504", 5}}, {{"4", "1", "1"}});
    Fill("4");  // its level group has no rows
    EXPECT_EQ(tile->state, 0);
    EXPECT_TRUE(world.Log().Contains("CardLevel row of card 4"));
    tile->ShowLevel();
    EXPECT_TRUE(Sent("7037").empty());
    // A fill without a front row leaves the tile on its earlier card: m_cardid still reads 4
    // afterwards.
    Fill("99");  // no front row
    EXPECT_TRUE(world.Log().Contains("CardFront row 99"));
    EXPECT_EQ(tile->m_cardid, "4");
}

TEST_F(CardTile, TheGainMarkIsClearedAfterThreeSecondsUnlessANewerGainArrived) {
    Hold({{"501", 3}});
    Player().CrutCardData.emplace();
    (*Player().CrutCardData)["501"] = 3;
    Fill("1");
    world.Seconds(2.9);
    EXPECT_TRUE(Player().CrutCardData.has_value());
    world.Seconds(0.2);
    EXPECT_FALSE(Player().CrutCardData.has_value());

    Player().CrutCardData.emplace();
    (*Player().CrutCardData)["501"] = 4;
    Fill("1");
    world.Seconds(1);
    (*Player().CrutCardData)["501"] = 9;  // a newer gain
    // By now 3.5 seconds have passed since the fill, so its clearing moment is over. The mark
    // stays because its amount changed from 4 to 9 in the meantime, and the newer gain must not be
    // wiped by the older wait.
    world.Seconds(2.5);
    ASSERT_TRUE(Player().CrutCardData.has_value());
    EXPECT_EQ(*Player().CrutCardData->get("501"), 9);

    // emplace starts an empty map, which drops the 9 left from above, and the second fill's wait
    // has already run out, so the last fill is judged alone.
    Player().CrutCardData.emplace();
    (*Player().CrutCardData)["777"] = 1;  // another card's mark: this tile leaves it
    Fill("1");
    world.Seconds(4);
    EXPECT_TRUE(Player().CrutCardData.has_value());
}

TEST_F(CardTile, TheDetailButtonOpensThePopupOfItsCard) {
    Hold({{"501", 3}});
    Fill("1");
    ASSERT_TRUE(tile->buyButton->Click());
    engine::SceneObject* popup = engine::SceneObject::Find("CardParticulars(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextAt(popup, "card_data/name"), "Card 1");
    EXPECT_EQ(&popup->transform().Parent()->gameObject(), &hud->FunctionInterfaceTf->gameObject());
}

}  // namespace

namespace {

// True when the two rectangles share area. The strict comparisons let parts touch: one that ends
// at x = 10 and one that starts at 10 do not meet, as 10 < 10 fails. An empty rectangle strictly
// inside another still counts as meeting it.
bool CardTileRectsMeet(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whatever a tile shows (the fragment bar of either kind, the buttons), its texts, effect rows,
// fragment bar and buttons each keep a place of their own inside the tile.
TEST_F(CardTile, ItsPartsDoNotCoverEachOther) {
    struct Case {
        const char* name;
        int fragments;
        const char* level;  // nullptr: not held
    } cases[] = {
        {"not held, short", 1, nullptr},
        {"not held, enough", 50, nullptr},
        {"held, level raise offered", 5, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold({{"501", c.fragments}}, c.level ? std::vector<std::array<std::string, 3>>{{"1", c.level, "1"}}
                                             : std::vector<std::array<std::string, 3>>{});
        Fill("1");
        world.Step();
        const engine::Rect whole = engine::RectTransform::DrawnScreenRectOf(*root);
        std::vector<std::pair<std::string, engine::Rect>> parts;
        for (const char* path : {"TypeBg", "headline/name", "headline/numBG", "headline/earningsName", "headline/earningsHint",
                                 "headline/littleIcon", "numericalHint/item_1", "numericalHint/item_2", "numericalHint/item_3",
                                 "needNum", "needNum1", "LvButton", "buyButton"}) {
            engine::Transform* t = root->transform().Find(path);
            // A path must exist even when its object is hidden, so a renamed part fails here and
            // does not drop out of the check unnoticed.
            ASSERT_NE(t, nullptr) << path;
            if (t->gameObject().ActiveInHierarchy())
                parts.emplace_back(path, engine::RectTransform::DrawnScreenRectOf(t->gameObject()));
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const engine::Rect& r = parts[i].second;
            EXPECT_TRUE(r.x >= whole.x && r.y >= whole.y && r.x + r.width <= whole.x + whole.width &&
                        r.y + r.height <= whole.y + whole.height)
                << parts[i].first;
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(CardTileRectsMeet(r, parts[j].second)) << parts[i].first << " and " << parts[j].first;
        }
        // The fragment bar's icon, bar and count side by side.
        for (const char* bar : {"needNum", "needNum1"}) {
            engine::Transform* t = root->transform().Find(bar);
            if (!t->gameObject().ActiveInHierarchy()) continue;
            const engine::Rect icon = engine::RectTransform::DrawnScreenRectOf(t->Find("Image")->gameObject());
            const engine::Rect slider = engine::RectTransform::DrawnScreenRectOf(t->Find("Slider")->gameObject());
            const engine::Rect count = engine::RectTransform::DrawnScreenRectOf(t->Find("num")->gameObject());
            EXPECT_FALSE(CardTileRectsMeet(icon, slider)) << bar;
            EXPECT_FALSE(CardTileRectsMeet(slider, count)) << bar;
            // The count is a child with its own rectangle and can reach beyond the bar that holds
            // it, so it is measured against the tile again.
            EXPECT_LE(count.x + count.width, whole.x + whole.width) << bar;
        }
    }
}

}  // namespace
