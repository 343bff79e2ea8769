/*
 * Drives small HUD widgets through their methods, clicks and messages, then checks the texts,
 * sprites, log lines and requests that result. The award merge runs on plain lists, while the
 * popup and picker run on a started HUD with shipped templates. The long press, title item and
 * floating tip tests build just the scene objects they need. Time moves when a test calls Step or
 * Seconds, so a test acts, advances the world and then looks. The last fixture repeats the head
 * change over a socket to a scripted server, where the login must come first and the server's
 * message changes the player's head.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "casino/UILimitGambleTaskGrid.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "hud/TextTips.h"
#include "hud/TitleItem.h"
#include "hud/UIGetItem.h"
#include "hud/UIGetItemGrid.h"
#include "hud/UILongPressEvent.h"
#include "hud/UISelectHead.h"
#include "hud/UISelectHeadGrid.h"
#include "startup/assets/PackedContent.h"
#include "support/ShippedContent.h"
#include "support/World.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using Award = std::vector<std::any>;
using Awards = std::vector<Award>;

// ---- Award merge ----

std::string Describe(const Awards& awards) {
    // Writes each award as kind:id x count, though an award itself stores the id first and the
    // kind second. Fields an award lacks come out as empty text, so the entry {-1} reads ":-1x".
    std::string out;
    for (const Award& a : awards) {
        if (!out.empty()) out += " ";
        out += UIGetItemGrid::Text(UIGetItemGrid::At(a, 1)) + ":" + UIGetItemGrid::Text(UIGetItemGrid::At(a, 0)) + "x" +
               UIGetItemGrid::Text(UIGetItemGrid::At(a, 2));
    }
    return out;
}

TEST(AwardMerge, DiamondsAddUpBoxesAndCardsByIdManagersStaySeparate) {
    struct Case {
        const char* name;
        Awards in;
        bool merged;
        const char* out;
    };
    // Named strings, because a bare literal put into a std::any would be held as a const char*,
    // which is a different type from std::string.
    const std::string zuan = "zuan", box = "box", card = "card", general = "general";
    const std::vector<Case> cases = {
        {"5 + 7 diamonds", {{-1, zuan, 5}, {-1, zuan, 7}}, true, "zuan:-1x12"},
        {"counts as texts", {{-1, zuan, std::string("5")}, {-1, zuan, std::string("7")}}, true, "zuan:-1x12"},
        {"a count that is no number counts 0", {{-1, zuan, 5}, {-1, zuan, std::string("lots")}}, true, "zuan:-1x5"},
        {"boxes 3 and 4", {{3, box, 1, std::string("bx3")}, {4, box, 1, std::string("bx4")}}, true, "box:3x1 box:4x1"},
        {"boxes 3 and 3", {{3, box, 1, std::string("bx3")}, {std::string("3"), box, 1, std::string("bx3")}}, true,
         "box:3x2"},
        {"cards by id", {{7, card, 2}, {8, card, 1}, {7, card, 3}}, true, "card:7x5 card:8x1"},
        {"managers never merge", {{5, general, 1}, {5, general, 1}}, true, "general:5x1 general:5x1"},
        {"kinds keep their first places",
         {{3, box, 1, std::string("b")}, {-1, zuan, 5}, {3, card, 1}, {3, box, 1, std::string("b")}, {-1, zuan, 1}},
         true, "box:3x2 zuan:-1x6 card:3x1"},
        {"an unknown kind stops the merge", {{-1, zuan, 5}, {-1, zuan, 7}, {1, std::string("gem"), 1}}, false,
         "zuan:-1x5 zuan:-1x7 gem:1x1"},
        {"an entry without a kind stops the merge", {{-1, zuan, 5}, {-1}}, false, "zuan:-1x5 :-1x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::World world;
        // A copy, since MergeAwards rewrites the list it is given and the cases are const. On a
        // refused merge the copy must still read as it did before.
        Awards awards = c.in;
        EXPECT_EQ(UIGetItem::MergeAwards(awards), c.merged);
        EXPECT_EQ(Describe(awards), c.out);
        // Checked in both directions: the message must appear when the merge is refused and must
        // be absent when it succeeds.
        EXPECT_EQ(world.Log().Contains("Error! ActivityCasionTask Excel Type is wrong"), !c.merged);
    }
}

// ---- Long press on an activity task row ----

struct RecordingRow : UILimitGambleTaskGrid {
    // Counts the two calls that a press can end in, instead of running the row's own award view
    // and claim.
    int infos = 0, claims = 0;
    void ShowAwardInfo() override { ++infos; }
    void GetAwardBtnClick() override { ++claims; }
};

// Puts the pressed element on a child of the task row, because the element reports to a row on its
// parent. Both pointers are plain and stay usable while the world keeps the objects.
struct LongPress : ::testing::Test {
    testsupport::World world;
    RecordingRow* row = nullptr;
    UILongPressEvent* press = nullptr;
    engine::PointerEventData data;

    void SetUp() override {
        auto& rowObject = engine::SceneObject::Create("TaskRow");
        row = &rowObject.AddComponent<RecordingRow>();
        // Any row but the first will do here: a row with gridID 1 takes no presses, so the
        // counters would stay at 0.
        row->gridID = 2;
        press = &engine::SceneObject::Create("AwardIcon", &rowObject.transform()).AddComponent<UILongPressEvent>();
        world.Step();
    }
    // A press held for that long, then released on the element (up, then the click).
    void Hold(double seconds) {
        // The click follows the up event even after a long hold, so the element itself has to tell
        // a tap from the end of a long press.
        press->OnPointerDown(data);
        world.Seconds(seconds);
        press->OnPointerUp(data);
        press->OnPointerClick(data);
    }
};

// The checks at 0.9 and 1.1 seconds bracket the default hold time. Three more seconds on the same
// press must not report again, and the next hold must, so the state of one press may not leak into
// the following one.
TEST_F(LongPress, OneLongPressPerHoldAndItsReleaseClaimsNothing) {
    press->OnPointerDown(data);
    world.Seconds(0.9);
    EXPECT_EQ(row->infos, 0);
    world.Seconds(0.2);
    EXPECT_EQ(row->infos, 1);
    world.Seconds(3);
    EXPECT_EQ(row->infos, 1);  // one per hold
    press->OnPointerUp(data);
    press->OnPointerClick(data);
    EXPECT_EQ(row->claims, 0);  // viewing the award does not claim it

    Hold(0.2);  // a tap claims
    EXPECT_EQ(row->infos, 1);
    EXPECT_EQ(row->claims, 1);
    Hold(1.5);  // the next hold views again
    EXPECT_EQ(row->infos, 2);
    EXPECT_EQ(row->claims, 1);
}

TEST_F(LongPress, LeavingTheElementEndsTheHoldAndTheTemplatesHoldTimeHolds) {
    press->OnPointerDown(data);
    world.Seconds(0.5);
    // Leaves before the hold time is reached. The 2 seconds after it would be more than enough for
    // a long press if the timer went on running.
    press->OnPointerExit(data);
    world.Seconds(2);
    EXPECT_EQ(row->infos, 0);

    // With Ping at 0.25 a hold of 0.3 seconds counts as a long press. Under the default time it
    // would have been a tap and raised claims instead of infos.
    press->Ping = 0.25f;
    Hold(0.3);
    EXPECT_EQ(row->infos, 1);
    EXPECT_EQ(row->claims, 0);
}

// Tries a long hold and a tap, since the two take different paths and both have to be blocked for
// gridID 1.
TEST_F(LongPress, TheFirstRowTakesNeitherALongPressNorAClick) {
    row->gridID = 1;
    Hold(2);
    Hold(0.1);
    EXPECT_EQ(row->infos, 0);
    EXPECT_EQ(row->claims, 0);
}

TEST_F(LongPress, WithoutATaskRowOnTheParentNothingIsReported) {
    // This element has no parent at all, so its taskgrid stays empty and the press and click must
    // cope with that. The row built in SetUp is still in the world, and its counters show that the
    // press did not reach it by some other way.
    auto& lone = engine::SceneObject::Create("Lone").AddComponent<UILongPressEvent>();
    world.Step();
    lone.OnPointerDown(data);
    world.Seconds(2);
    lone.OnPointerUp(data);
    lone.OnPointerClick(data);
    EXPECT_FALSE(lone.taskgrid);
    EXPECT_EQ(row->infos + row->claims, 0);
}

// ---- Title item ----

TEST(TitleItemTest, WritesTheNameWhateverTheSectionAndItsButtonRemovesIt) {
    testsupport::World world;
    auto& o = engine::SceneObject::Create("TitleItem");
    auto& item = o.AddComponent<TitleItem>();
    auto& name = engine::SceneObject::Create("Name", &o.transform()).AddComponent<engine::Text>();
    item.Name = &name;
    for (const char* type : {"0", "1", "2"}) {
        item.SetItemView(type, std::string("Section ") + type);
        EXPECT_EQ(name.text, std::string("Section ") + type);
    }
    // The Ref turns false once the object is gone, so it can be tested where a plain pointer could
    // not. The Step before the check gives the removal a frame to take effect.
    engine::Ref<engine::SceneObject> ref(&o);
    item.BackOnClick();
    world.Step();
    EXPECT_FALSE(ref);
}

// ---- The award popup and the avatar picker on a running HUD ----

// The shipped templates of the popup and the picker.
assettest::Files WidgetTemplates() {
    // Maps each template's path to its shipped content, so the widgets are built from the same
    // child names and component links as in the game. A child renamed in a template therefore
    // shows up as a failure here.
    assettest::Files files;
    for (const char* t : {"UIGetItem", "UIGetItemGrid", "UISelectHead", "UISelectHeadGrid"}) {
        const std::string path = std::string("Blueprints/") + t + ".blueprint";
        files[path] = testsupport::ShippedContent(path);
    }
    return files;
}

class Widgets : public hudtest::HudPagesTest {
protected:
    void SetUp() override {
        // The rows are installed before Start, so they are in place when the HUD comes up. The
        // three Head rows give the picker its three cells, and the last one names a sprite that
        // cannot be found, which must not cost the picker that cell.
        worldtest::Tables()
            .Row("GeneralManager", "5", {{"manager_icon", "icon_zuanshi"}})
            .Row("Head", "0", {{"icon", "icon_head_01"}})
            .Row("Head", "1", {{"icon", "icon_head_02"}})
            .Row("Head", "2", {{"icon", "not_in_any_atlas"}})
            .Install();
        Start(WidgetTemplates());
    }

    static std::string SpriteOf(engine::SceneObject& o, const char* child) {
        auto* img = o.transform().Find(child)->gameObject().GetComponent<engine::Image>();
        return img && img->sprite ? img->sprite->name : "<none>";
    }
    static std::string TextOf(engine::SceneObject& o, const char* child) {
        return o.transform().Find(child)->gameObject().GetComponent<engine::Text>()->text;
    }
};

TEST_F(Widgets, ThePopupListsTheMergedAwardsAndItsConfirmEmptiesTheList) {
    const std::string zuan = "zuan", box = "box";
    // Six awards become four: the diamonds add up to 5 + 7 = 12, box 3 comes to 2, and the manager
    // and box 4 stay at 1. Merged entries keep the place of their first appearance, which sets the
    // order of the cells below.
    hud->showAwardList = {{-1, zuan, 5}, {3, box, 1, std::string("icon_meichao")}, {-1, zuan, 7},
                          {5, std::string("general"), 1}, {3, box, 1, std::string("icon_meichao")},
                          {4, box, 1, std::string("icon_jinbi")}};
    hud->GetSuccessOpen();
    UIGetItem* popup = hud->uiMailGetItem.Get();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->awardObjList.size(), 4u);
    EXPECT_EQ(hud->showAwardList.size(), 4u);  // replaced by the merged list
    struct Cell {
        const char* count;
        const char* sprite;
    };
    // The two entries with a count of 1 show an empty number. A box brings its sprite name as its
    // fourth field, while the manager's comes from manager_icon in the GeneralManager row with key
    // 5.
    const std::vector<Cell> cells = {{"12", "icon_ty_zs"}, {"2", "icon_meichao"}, {"", "icon_zuanshi"}, {"", "icon_jinbi"}};
    ASSERT_TRUE(popup->awardContent->gameObject().transform().Find("Award1"));
    for (size_t k = 0; k < cells.size(); ++k) {
        SCOPED_TRACE(k);
        UIGetItemGrid* cell = popup->awardObjList[k].Get();
        ASSERT_TRUE(cell);
        // Names and gridID count from 1 while awardObjList counts from 0, so cell k is "Award"
        // plus k + 1.
        EXPECT_EQ(cell->gameObject().Name(), "Award" + std::to_string(k + 1));
        EXPECT_EQ(cell->gridID, static_cast<int>(k + 1));
        EXPECT_EQ(TextOf(cell->gameObject(), "Num"), cells[k].count);
        EXPECT_EQ(SpriteOf(cell->gameObject(), "Img"), cells[k].sprite);
    }
    world.Step();
    ASSERT_TRUE(popup->awardObjList[0]->isClickBtn->Click());
    EXPECT_TRUE(world.Log().Contains("点击了第1个物品"));

    // Taken before the click, because the popup is destroyed by it and the plain pointer may not
    // be used afterwards.
    engine::Ref<UIGetItem> ref(popup);
    ASSERT_TRUE(popup->ConfirmBtn->Click());
    world.Step();
    EXPECT_TRUE(hud->showAwardList.empty());
    EXPECT_FALSE(ref);
}

TEST_F(Widgets, AnUnknownAwardKindLeavesTheListUnmergedAndItsCellWithoutIcon) {
    const std::string zuan = "zuan";
    // The single gem entry stops the whole merge, so the two diamond entries keep separate cells
    // and the popup has three instead of two.
    hud->showAwardList = {{-1, zuan, 5}, {-1, zuan, 7}, {1, std::string("gem"), 3}};
    hud->GetSuccessOpen();
    UIGetItem* popup = hud->uiMailGetItem.Get();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->awardObjList.size(), 3u);
    EXPECT_EQ(hud->showAwardList.size(), 3u);
    EXPECT_EQ(TextOf(popup->awardObjList[2]->gameObject(), "Num"), "3");
    EXPECT_EQ(SpriteOf(popup->awardObjList[2]->gameObject(), "Img"), "<none>");
    EXPECT_TRUE(world.Log().Contains("Error! itemType is null itemType is gem"));
    // A second fill adds its cells to those already there.
    popup->RefreshShowAwardList();
    // 3 cells from opening plus 3 from the second call: RefreshShowAwardList appends and does not
    // clear, so a caller that wants a fresh list has to empty it first.
    EXPECT_EQ(popup->awardObjList.size(), 6u);
}

// Confirm compares the marked head with the player's. With head 2 and no click, the preselected
// head 0 differs and is sent. With head 0 and a click on cell 3, head 2 is sent. With head 1 and a
// click on cell 2, the choice is the player's own head and nothing goes out.
TEST_F(Widgets, ThePickerMarksTheFirstHeadAndAsksForAHeadOnlyWhenItChanged) {
    struct Case {
        const char* playerHead;  // "" for none
        int click;               // the cell pressed, 0 for none
        bool sent;
        const char* head;
    };
    const std::vector<Case> cases = {
        {"", 0, false, ""}, {"2", 0, true, "0"}, {"0", 3, true, "2"}, {"1", 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.playerHead) + " click " + std::to_string(c.click));
        GlobalDataManater::Instance().UpdatePlayerValue("0", c.playerHead);
        // Requests of earlier cases stay in the record, so the count is compared with this
        // starting value and not with 0.
        const size_t before = Sent("700A").size();
        hud->SettingChangePlayerHeadOpen();
        UISelectHead* picker = hud->selectHead.Get();
        ASSERT_TRUE(picker);
        ASSERT_EQ(picker->headList.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            UISelectHeadGrid* cell = picker->headList[k].Get();
            EXPECT_EQ(cell->gameObject().Name(), "HeadGrid" + std::to_string(k + 1));
            EXPECT_EQ(cell->isSelectImg->gameObject().ActiveSelf(), k == 0);  // head 0, whatever the player's
        }
        EXPECT_EQ(SpriteOf(picker->headList[0]->gameObject(), "Head"), "icon_head_01");
        EXPECT_EQ(SpriteOf(picker->headList[1]->gameObject(), "Head"), "icon_head_02");
        picker->InitView();  // a second call keeps the cells
        EXPECT_EQ(picker->content->gameObject().transform().ChildCount(), 3);
        world.Step();
        if (c.click) {
            // click counts cells from 1, the list from 0 and so do the head ids: pressing cell 3
            // uses index 2 and picks head "2".
            ASSERT_TRUE(picker->headList[c.click - 1]->IsClickBtn->Click());
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(picker->headList[k]->isSelectImg->gameObject().ActiveSelf(), k == c.click - 1);
        }
        ASSERT_TRUE(picker->confirmBtn->Click());
        auto sent = Sent("700A");
        // An ASSERT, so that sent.back() below is not reached with an empty or outdated record.
        ASSERT_EQ(sent.size(), before + (c.sent ? 1 : 0));
        if (c.sent) EXPECT_EQ(sent.back(), (std::vector<std::string>{"700A", c.head}));

        // The answer changes the head and its message closes the picker; without one, the close button.
        engine::Ref<UISelectHead> ref(picker);
        if (c.sent)
            GlobalDataManater::Instance().UpdatePlayerValue("0", c.head);
        else
            ASSERT_TRUE(picker->closeBtn->Click());
        world.Step();
        EXPECT_FALSE(ref);
        EXPECT_FALSE(hud->selectHead);
    }
}



// ---- Floating tip ----

namespace tips {

// Runs the tip component in a packed world with its shipped text template. The template is packed
// before the scene loads, and the component is created after the load so that it finds itself
// beside a Canvas.
struct FloatingTip : ::testing::Test {
    assettest::PackedWorld w;
    TextTips* tips = nullptr;

    void SetUp() override {
        auto& scenes = w.Engine().Scenes();
        for (const char* name : {"Map", "Other"})
            scenes.Register(name, [](engine::Scene&) {
                // Both scenes get a Canvas of their own, since the tip's text is placed under the
                // object with that name.
                engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
            });
        w.Pack({{"Builtin/Text_tips.blueprint", testsupport::ShippedContent("Builtin/Text_tips.blueprint")}},
               w.Streaming(), true);
        scenes.LoadScene("Map");
        tips = &engine::SceneObject::Create("TextTips").AddComponent<TextTips>();
        w.Step();
    }
    // The instance is static and outlasts the fixture. It is cleared because a registered
    // component is not replaced by a later one, as the last test of this group shows.
    void TearDown() override { TextTips::instance.Reset(); }

    // Goes through the dispatcher, as a sender in the game would, so these tests also cover the
    // component's subscription.
    void Tip(std::vector<std::any> args) { MsgDispatcher::GetInstance().Fire(GameEvents::Msg_Tips, args); }
    // Null means either that no text was made yet or that it is hidden. A finished tip is hidden
    // and not destroyed, which is why Y can still read its height afterwards.
    engine::Text* Shown() {
        engine::Text* t = tips->m_debugText.Get();
        return t && t->gameObject().ActiveInHierarchy() ? t : nullptr;
    }
    float Y() { return tips->m_debugText->gameObject().transform().LocalPosition().y; }
    int TipsUnderCanvas() {
        int n = 0;
        // Looks at direct children of the Canvas. A tip that made a second text instead of reusing
        // the first would raise the count to 2.
        for (auto& c : engine::SceneObject::Find("Canvas")->Children()) n += c->GetComponent<engine::Text>() != nullptr;
        return n;
    }
};

TEST_F(FloatingTip, RisesFadesInHoldsAndFadesOutOnUnscaledTimeThenComesBackDown) {
    // At scale 0 scaled time stands still, so an animation that used it would remain at its start
    // and fail the checks below. The scale is global and is set back to 1 at the end.
    engine::Time::SetTimeScale(0);  // the game is stopped while the connection is lost
    Tip({std::string("ConnectFail")});
    engine::Text* text = Shown();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "ConnectFail");
    EXPECT_EQ(text->gameObject().transform().Parent()->gameObject().Name(), "Canvas");
    auto* own = text->gameObject().GetComponent<engine::Canvas>();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingOrder, 200);
    // The checks fall at 0.5, 1.5 and 2.1 seconds: fully risen and opaque, still held, then hidden
    // and back at height 0.
    w.Seconds(0.5);
    EXPECT_NEAR(Y(), 100, 1e-3);
    EXPECT_NEAR(text->color.a, 1, 1e-3);
    w.Seconds(1.0);
    EXPECT_TRUE(Shown());
    w.Seconds(0.6);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(Y(), 0, 1e-3);
    engine::Time::SetTimeScale(1);
}

TEST_F(FloatingTip, ANewTipRestartsTheFadesAndTheTipStillEndsAtItsStartHeight) {
    for (double at : {0.2, 0.8, 1.7}) {  // rising, holding, fading out
        SCOPED_TRACE(at);
        Tip({std::string("first")});
        w.Seconds(at);
        Tip({std::string("second")});
        EXPECT_EQ(Shown()->text, "second");
        // Tells a restart from a continued animation. If the first tip's run went on after a
        // second tip at 0.2, the text would vanish about 1.8 seconds later and be gone at this
        // check.
        w.Seconds(1.9);
        EXPECT_TRUE(Shown());  // a whole animation from the second tip on
        w.Seconds(0.2);
        EXPECT_FALSE(Shown());
        // The second tip can arrive while the text is raised. If that height were taken as the new
        // start, the text would end higher with each interruption.
        EXPECT_NEAR(Y(), 0, 1e-3);
        EXPECT_EQ(TipsUnderCanvas(), 1);
    }
}

TEST_F(FloatingTip, ATipWithoutTextIsIgnoredAndAFreshSceneGetsItsOwnText) {
    Tip({});
    Tip({std::string()});
    EXPECT_FALSE(tips->m_debugText);
    Tip({std::string("one")});
    ASSERT_TRUE(Shown());
    // The text hung under the old scene's Canvas and goes away with it, while the component
    // survives. The next tip therefore has to build a new text under the new Canvas.
    w.Engine().Scenes().LoadScene("Other");
    w.Step();
    ASSERT_TRUE(TextTips::instance);  // kept across the load
    EXPECT_FALSE(tips->m_debugText);
    Tip({std::string("two")});
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shown()->text, "two");
    EXPECT_EQ(TipsUnderCanvas(), 1);
    // A second tip component (the start scene again) leaves the first one alone.
    engine::SceneObject::Create("TextTips").AddComponent<TextTips>();
    w.Step();
    EXPECT_EQ(TextTips::instance.Get(), tips);
    // If the second component had subscribed as well, this tip could put two texts under the
    // Canvas.
    Tip({std::string("three")});
    EXPECT_EQ(TipsUnderCanvas(), 1);
}

}  // namespace tips

}  // namespace

// ---- The head change over a scripted game server ----

#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"
#include "tests/core/SnapshotFixture.h"

namespace {

class HeadChange : public worldtest::PlayerStateTest {
protected:
    // Done in the constructor because gtest runs it before SetUp, so the tables are there when the
    // base fixture starts.
    HeadChange() { coretest::SnapshotTables().Install(); }

    bool LogIn() {
        // The recorder and the reply are set up before Connect, or the login message could pass
        // unseen. The ports are all pointed at the scripted server first, whichever of them the
        // socket picks.
        testsupport::BusRecorder bus{GameEvents::Msg_Login};
        server.Reply("7000", {coretest::Snapshot().Fields()});
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        return world.StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 10);
    }
    // Counts over everything the server has received so far, so it can be polled while requests
    // are still on their way.
    size_t HeadRequests() const {
        size_t n = 0;
        for (const auto& r : server.Received()) n += !r.empty() && r[0] == "700A";
        return n;
    }

    testsupport::ScriptedGameServer server;
};

TEST_F(HeadChange, ConfirmAsksTheServerOnlyForAHeadThePlayerHasNot) {
    ASSERT_TRUE(LogIn());
    auto& picker = engine::SceneObject::Create("UISelectHead").AddComponent<UISelectHead>();
    world.Step();
    ASSERT_EQ(Player().PlayrHeadId(), "7");  // the login snapshot's
    // The marked head is set directly, as this picker was made without a template and has no cells
    // to press. The call logs an error about the missing list but still takes the id, as the
    // request for 2 shows.
    picker.RefreshViewData(7);
    picker.ConfirmBtnClick();  // the player's own head: nothing to ask
    picker.RefreshViewData(2);
    EXPECT_TRUE(world.Log().Contains("Error! headList is null"));  // a picker without cells
    picker.ConfirmBtnClick();
    ASSERT_TRUE(testsupport::PollUntil([&] { return HeadRequests() >= 1; }, 10));
    // Also proves that confirming head 7 sent nothing: such a request would have arrived ahead of
    // this one and failed the count or the comparison below.
    ASSERT_EQ(HeadRequests(), 1u);
    for (const auto& r : server.Received())
        if (r[0] == "700A") EXPECT_EQ(r, (std::vector<std::string>{"700A", "2"}));

    // Listens before the push so the update cannot be missed. The head changes through the
    // server's message, and until that arrives the player still has head 7.
    testsupport::BusRecorder bus{GameEvents::Msg_UpdatePlayerHead};
    server.Push({"a011", "0", "1", "0", "2"});
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_UpdatePlayerHead) != nullptr; }, 10));
    EXPECT_EQ(Player().PlayrHeadId(), "2");
    picker.ConfirmBtnClick();  // now the player's head
    // Gives a wrongly sent request a few frames to go out before the count is checked again.
    world.Step(3);
    EXPECT_EQ(HeadRequests(), 1u);
}

}  // namespace
