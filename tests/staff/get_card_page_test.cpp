// The box opening result page as the HUD opens it on the server's answer: its tiles, the timed
// reveal of the letters on the virtual clock, the skip, the closing with the shop and the card
// button's dot, and answers it cannot read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "hud/UiMainInterface.h"
#include "shop/Shop.h"
#include "staff/GetCardPage.h"
#include "tests/staff/CardBoxFixture.h"

namespace {

using Json = nlohmann::ordered_json;

struct ResultPage : cardboxtest::CardBoxTest {
    GetCardPage* page = nullptr;
    engine::SceneObject* root = nullptr;
    double opened = 0;

    void SetUp() override {
        StartBoxes();
        Player().CardData.emplace();
        Player().CardLvData.emplace();
    }

    // The server's answer to a box opening, as the reply dispatcher hands it on.
    void Answer(const std::string& cards) {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateCard, {std::string("7036"), cards});
        opened = engine::Time::TimeSinceStart();
        page = GetCardPage::Instance.Get();
        ASSERT_NE(page, nullptr);
        root = &page->gameObject();
        ASSERT_EQ(root->transform().Parent(), &hud->FunctionInterfaceTf->transform());
    }
    bool PageOpen() const { return engine::SceneObject::Find("GetCardPage(Clone)") != nullptr; }
    engine::Transform* Content() const { return root->transform().Find("MainUI/CardScrollView/Viewport/Content"); }
    int Letters() const {
        engine::Transform* parent = root->transform().Find("MainUI/LetterParent");
        if (!parent) return -1;
        int n = 0;
        for (int i = 0; i < parent->ChildCount(); ++i) n += parent->GetChild(i)->gameObject().Name() == "LetterArmature(Clone)";
        return n;
    }
    float Since() const { return static_cast<float>(engine::Time::TimeSinceStart() - opened); }
    void Tap() { ASSERT_TRUE(root->transform().Find("QuickenMask")->gameObject().GetComponent<engine::Button>()->Click()); }
    bool Dot() const { return hud->uiMainInterface->cardRedIcoRt->gameObject().ActiveSelf(); }
};

TEST_F(ResultPage, TilesFollowTheKeysOfTheAnswer) {
    Answer(R"({"503": 2, "501": 1, "999": 7, "502": 40})");
    ASSERT_EQ(Content()->ChildCount(), 4);
    struct Tile {
        const char* name;
        const char* count;
        const char* picture;
        engine::Color colour;
    } tiles[] = {
        {"Card 3", "2", "pic_3", {117 / 255.f, 124 / 255.f, 141 / 255.f, 1}},
        {"Card 1", "1", "pic_1", {234 / 255.f, 39 / 255.f, 90 / 255.f, 1}},
        {"", "7", "<none>", {}},  // no card row: the template's colour
        {"Card 2", "40", "pic_2", {252 / 255.f, 114 / 255.f, 12 / 255.f, 1}},
    };
    tiles[2].colour = root->transform().Find("MainUI/CardItem/CardName")->gameObject().GetComponent<engine::Text>()->color;
    EXPECT_NE(tiles[2].colour, tiles[0].colour);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject* tile = &Content()->GetChild(i)->gameObject();
        EXPECT_TRUE(tile->ActiveSelf());
        EXPECT_EQ(TextAt(tile, "CardName"), tiles[i].name);
        EXPECT_EQ(tile->transform().Find("CardName")->gameObject().GetComponent<engine::Text>()->color, tiles[i].colour);
        EXPECT_EQ(TextAt(tile, "CardCountBG/CardCount"), tiles[i].count);
        EXPECT_EQ(SpriteAt(tile, ""), tiles[i].picture);
        EXPECT_EQ(tile->transform().LocalScale(), (engine::Vector3{0, 0, 0}));
    }
    EXPECT_TRUE(world.Log().Contains("Card row of item 999"));
    EXPECT_TRUE(world.Log().Contains("--- {\"503\""));
    EXPECT_EQ(TextAt(root, "MainUI/QuickenTipsText"), "Tap to hurry");
    EXPECT_EQ(TextAt(root, "MainUI/CloseTipsText"), "Tap to close");
    EXPECT_NE(engine::SceneObject::Find("TypingAnim(Clone)"), nullptr);

    const CardInfo info = GetCardPage::GetCardInfo("502");
    EXPECT_EQ(info.CardID, "2");
    EXPECT_EQ(info.CardLevel, "0");
    EXPECT_EQ(info.LevelID, "1");
    EXPECT_EQ(info.ItemID, "502");
    EXPECT_EQ(info.Color, "2");
    EXPECT_TRUE(GetCardPage::GetCardInfo("999").CardID.empty());
}

TEST_F(ResultPage, TheRevealRunsOnTheClock) {
    Answer(R"({"503": 2, "501": 1, "502": 4})");
    const float frame = static_cast<float>(world.FrameTime());
    std::vector<float> flew;
    float opening = -1, ended = -1;
    for (int f = 0; f < 400 && ended < 0; ++f) {
        world.Step();
        while (static_cast<int>(flew.size()) < Letters()) flew.push_back(Since());
        if (opening < 0 && Letters() > 0) {
            auto* armature = root->transform().Find("MainUI/LetterParent")->GetChild(0)->gameObject()
                                 .GetComponent<engine::SkeletonAnimation>();
            if (armature && armature->timeScale == 2) opening = Since();
        }
        if (!page->isInAnim) ended = Since();
    }
    // A wait ends on the first frame that reaches it: 2.5 s, 2.8 s, 3.1 s and 3.4 s on a
    // clock of whole frames.
    auto wait = [frame](float seconds) { return std::ceil(seconds / frame - 1e-4f) * frame; };
    ASSERT_EQ(flew.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(flew[i], wait(2.5f) + i * wait(0.3f), 1e-4) << i;
    EXPECT_NEAR(opening, wait(2.5f) + 3 * wait(0.3f), 1e-4);
    EXPECT_NEAR(ended, wait(2.5f) + 3 * (wait(0.3f) + wait(1.45f) + wait(0.1f)), 1e-4);
    EXPECT_FALSE(ActiveAt(root, "MainUI/QuickenTipsText"));
    EXPECT_TRUE(ActiveAt(root, "MainUI/CloseTipsText"));

    // Every letter has opened and gone, every tile has its back effect beside the letters.
    engine::Transform* letters = root->transform().Find("MainUI/LetterParent");
    int effects = 0;
    for (int i = 0; i < letters->ChildCount(); ++i) {
        engine::SceneObject& o = letters->GetChild(i)->gameObject();
        if (o.Name() == "LetterArmature(Clone)") EXPECT_FALSE(o.ActiveSelf());
        if (o.Name() == "EFF_xinfengbeihou") {
            ++effects;
            EXPECT_TRUE(o.ActiveSelf());
        }
    }
    EXPECT_EQ(effects, 3);
    world.Seconds(0.4);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Content()->GetChild(i)->LocalScale().x, 1.0f, 1e-4) << i;
    EXPECT_TRUE(PageOpen());
}

TEST_F(ResultPage, TheRevealStandsStillWhileTheGameIsPaused) {
    Answer(R"({"501": 1})");
    world.Seconds(1);
    engine::Time::SetTimeScale(0);
    world.Step(32 * 10);
    EXPECT_EQ(Letters(), 0);
    engine::Time::SetTimeScale(1);
    world.Seconds(1.6);
    EXPECT_EQ(Letters(), 1);
}

TEST_F(ResultPage, ATapDuringTheWaitShowsEveryTileAndNoLetters) {
    Answer(R"({"503": 2, "501": 1})");
    world.Seconds(1);
    Tap();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Content()->GetChild(i)->LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_FALSE(page->isInAnim);
    EXPECT_FALSE(ActiveAt(root, "MainUI/QuickenTipsText"));
    EXPECT_TRUE(ActiveAt(root, "MainUI/CloseTipsText"));
    world.Seconds(10);
    EXPECT_EQ(Letters(), -1);
    EXPECT_EQ(engine::SceneObject::Find("LetterArmature(Clone)"), nullptr);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Content()->GetChild(i)->LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_TRUE(PageOpen());
}

TEST_F(ResultPage, ATapWhileLettersOpenStopsTheReveal) {
    Answer(R"({"503": 2, "501": 1, "502": 4})");
    world.Seconds(4);
    ASSERT_EQ(Letters(), 3);
    Tap();
    world.Step();
    EXPECT_EQ(Letters(), -1);
    world.Seconds(0.5);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Content()->GetChild(i)->LocalScale().x, 1.0f, 1e-4) << i;
    EXPECT_TRUE(ActiveAt(root, "MainUI/CloseTipsText"));
}

TEST_F(ResultPage, ClosingFliesToTheCardButtonClosesTheShopAndGoes) {
    auto& button = engine::SceneObject::Create("ContributingStaffButton");
    button.transform().SetPosition({300, -800, 0});
    Page<Shop>("shop(Clone)");
    Answer(R"({"501": 1})");
    Tap();
    Tap();
    EXPECT_FALSE(ActiveAt(root, "Mask"));
    EXPECT_FALSE(ActiveAt(root, "MainUI"));
    EXPECT_FALSE(ActiveAt(root, "QuickenMask"));
    EXPECT_TRUE(ActiveAt(root, "EFF_kapai_baokai"));
    // A tap that still reached the page closes it once.
    page->QuickenOrCloseGetCardPage();
    world.Step();
    EXPECT_EQ(engine::SceneObject::Find("shop(Clone)"), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("TypingAnim(Clone)"), nullptr);
    world.Seconds(1.55);
    ASSERT_TRUE(PageOpen());
    const engine::Vector3 at = root->transform().Find("EFF_kapai_baokai")->Position();
    EXPECT_NEAR(at.x, 300, 1e-3);
    EXPECT_NEAR(at.y, -800, 1e-3);
    world.Seconds(0.2);
    EXPECT_FALSE(PageOpen());
}

TEST_F(ResultPage, TheCardButtonsDotWhenACardCanTakeItsNextStep) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> fragments;
        std::vector<std::array<std::string, 2>> held;  // card id, level
        bool dot;
    } cases[] = {
        {"no card has enough", {{"501", 4}, {"503", 2}}, {}, false},
        {"an unheld card reaches its activation", {{"501", 5}}, {}, true},
        {"a held card reaches its next level", {{"502", 10}}, {{"2", "1"}}, true},
        {"a held card one short", {{"502", 9}}, {{"2", "1"}}, false},
        {"the top level never lights it", {{"501", 99}}, {{"1", "2"}}, false},
        {"a level without a row reads as no need", {}, {{"3", "1"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->uiMainInterface->CardRedIcoActive(false);
        Player().CardData.emplace();
        for (const auto& [item, n] : c.fragments) (*Player().CardData)[item] = n;
        Player().CardLvData.emplace();
        for (const auto& [id, level] : c.held) Player().CardLvData->push_back(Json{{"i", id}, {"l", level}, {"s", "1"}});
        Answer(R"({"501": 1})");
        Tap();
        Tap();
        world.Seconds(1.4);
        EXPECT_FALSE(Dot());
        world.Seconds(0.3);
        EXPECT_EQ(Dot(), c.dot);
        world.Seconds(0.2);
        EXPECT_FALSE(PageOpen());
    }
}

TEST_F(ResultPage, AnswersItCannotReadAreLoggedAndClosedByTwoTaps) {
    for (const char* answer : {"", "not json", "[1, 2]"}) {
        SCOPED_TRACE(answer);
        world.Log().Clear();
        Answer(answer);
        world.Seconds(5);
        EXPECT_EQ(Content()->ChildCount(), 0);
        EXPECT_TRUE(page->isInAnim);
        EXPECT_TRUE(ActiveAt(root, "MainUI/QuickenTipsText"));
        Tap();
        EXPECT_TRUE(ActiveAt(root, "MainUI/CloseTipsText"));
        Tap();
        world.Seconds(2);
        EXPECT_FALSE(PageOpen());
        if (*answer) EXPECT_TRUE(world.Log().Contains("not a JSON object"));
    }
}

TEST_F(ResultPage, AnObjectWithoutEntriesEndsAfterTheFirstWait) {
    for (const char* answer : {"{}", R"({"501": "many"})"}) {
        SCOPED_TRACE(answer);
        Answer(answer);
        world.Seconds(2.4);
        EXPECT_TRUE(page->isInAnim);
        world.Seconds(0.2);
        EXPECT_FALSE(page->isInAnim);
        EXPECT_EQ(Content()->ChildCount(), 0);
        EXPECT_TRUE(ActiveAt(root, "MainUI/CloseTipsText"));
        engine::SceneObject::DestroyImmediate(root);
    }
    EXPECT_TRUE(world.Log().Contains("the count of card item 501 is not a whole number"));
}

// Every shipped card over the shipped card atlas: every tile has its name and picture.
TEST_F(ResultPage, TheShippedCardsShowWhole) {
    cardboxtest::ShippedTables({"Card", "CardFront", "CardLevel", "UILanguage"}).Install();
    Json cards = Json::object();
    for (const RowData& row : Manager::ExcelDataHelper::Instance().GetTable("Card")->rowList)
        cards[*row.GetValue("itemid")] = 1;
    // The shipped atlas, not the fixture's.
    world.Log().Clear();
    Answer(cards.dump());
    world.Seconds(30);
    ASSERT_EQ(Content()->ChildCount(), static_cast<int>(cards.size()));
    for (int i = 0; i < Content()->ChildCount(); ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject* tile = &Content()->GetChild(i)->gameObject();
        EXPECT_FALSE(TextAt(tile, "CardName").empty());
        EXPECT_NE(SpriteAt(tile, ""), "<none>");
    }
    for (const auto& e : world.Log().Entries()) EXPECT_NE(e.level, engine::LogLevel::Warning) << e.text;
    EXPECT_FALSE(page->isInAnim);
}

TEST_F(ResultPage, ASecondAnswerOpensASecondPageOnTop) {
    Answer(R"({"501": 1})");
    GetCardPage* first = page;
    Answer(R"({"502": 1})");
    EXPECT_NE(page, first);
    EXPECT_EQ(GetCardPage::Instance.Get(), page);
    EXPECT_EQ(root->transform().SiblingIndex(), hud->FunctionInterfaceTf->transform().ChildCount() - 1);
}

}  // namespace
