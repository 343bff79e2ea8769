/*
 * Drives the HUD through messages on the game's bus and checks what it draws over the map: service
 * bars that fill above characters, wish bubbles, hire tips and construction countdowns. Overlays
 * builds the HUD with its templates loaded, a parent for the bars and a guest; PaidBars adds a
 * scripted server and a login, and MapLoadHints adds region tables and placed facilities. An
 * Immediate bar comes from a pool, fills over its time and then sits in the HUD's
 * eventProgressesList until an answer, a time limit or the loss of its character takes it out.
 * Game time moves only when a test steps it, in frames of 1/32 s, so delays are checked by
 * counting frames.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "characters/AIActionMessage.h"
#include "characters/CurrentDesiredState.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "facilities/EventProgressBar.h"
#include "facilities/SingleFacilityItem.h"
#include "facilities/SuperpositionEarnings.h"
#include "hud/UiMainInterface.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/RegionData.h"

namespace {

using Obj = engine::Ref<engine::SceneObject>;

// The payload is positional, so the order and the held type of each std::any are part of what is
// tested. An event without arguments, such as Msg_changeScene, is fired by name alone.
void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

// The HUD's files with the countdown label's template.
assettest::Files OverlayFiles() {
    assettest::Files files = hudtest::ShippedHudFiles();
    files["Blueprints/superpositionEarnings.blueprint"] =
        testsupport::ShippedContent("Blueprints/superpositionEarnings.blueprint");
    return files;
}

// A HUD whose templates and main screen view have arrived, a bar parent on the view and a
// guest standing on the map.
struct Overlays : hudtest::HudTest {
    // These are borrowed pointers: the scene owns the objects, and some tests destroy the guest
    // midway, after which the pointer must not be used.
    ServiceUpManage* hud = nullptr;
    engine::RectTransform* barParent = nullptr;
    engine::SceneObject* guest = nullptr;

    void SetUp() override {
        PackHud(OverlayFiles());
        hud = &MakeHud();
        // Templates arrive over several frames, so the wait names each one the tests rely on. The
        // ten pooled bars are part of it, because later checks compare PoolSize() with 10.
        ASSERT_TRUE(world.StepUntil([&] {
            return bool(hud->uiMainInterface) && hud->CurrentDesiredStatePre && hud->hintBalloonsPre &&
                   hud->earningsSumTextPre && hud->effQianxiaosanPre && PoolSize() == 10;
        }));
        auto& parent = engine::SceneObject::Create("progressBarParent", &hud->uiMainInterface->transform());
        barParent = &parent.AddComponent<engine::RectTransform>();
        // Bars and bubbles become children of this object, which is why Bars() and the bubble
        // counts look only at its children.
        hud->uiMainInterface->progressBarParent = barParent;
        guest = &engine::SceneObject::Create("guest");
        guest->transform().SetPosition({4, 0, 6});
    }

    // Counts the bars lying idle in the pool. A bar on show is a child of barParent instead, so 10
    // means that none is out.
    int PoolSize() const {
        engine::SceneObject* root = engine::SceneObject::Find("ObjectsPool");
        if (!root) return 0;
        int n = 0;
        // rfind with position 0 matches only at the start of the name, so a copy whose name
        // carries a suffix still counts. The comparison yields 0 or 1, which is what gets added.
        for (int i = 0; i < root->transform().ChildCount(); ++i)
            n += root->transform().GetChild(i)->gameObject().Name().rfind("eventProgressBar", 0) == 0;
        return n;
    }

    // The bars over the map, newest first.
    std::vector<EventProgressBar*> Bars() const {
        // The order is that of the children: a new bar goes in at index 0. With two bars shown,
        // Bars()[0] is the second one fired and Bars()[1] the first.
        std::vector<EventProgressBar*> out;
        for (int i = 0; i < barParent->transform().ChildCount(); ++i)
            if (auto* bar = barParent->transform().GetChild(i)->gameObject().GetComponent<EventProgressBar>())
                out.push_back(bar);
        return out;
    }

    // Where a bar over the object stands on the HUD canvas (which covers the screen).
    static engine::Vector2 Over(const engine::SceneObject& obj) {
        // The bar hangs 2.5 units above the object's position, not at its feet.
        const engine::Vector3 s =
            engine::Camera::Main()->WorldToScreenPoint(obj.transform().Position() + engine::Vector3{0, 2.5f, 0});
        // Screen points count from a corner and the canvas from its centre, so half the screen is
        // taken off. On an 800 by 600 screen the point (500, 200) becomes (100, -100).
        return {s.x - engine::Screen::Width() / 2.0f, s.y - engine::Screen::Height() / 2.0f};
    }

    // Compares addresses, so it tells this very bar from another one for the same area. A listed
    // bar is full and has not yet been paid, timed out or dropped.
    bool Listed(const EventProgressBar* bar) const {
        for (const auto& r : hud->eventProgressesList)
            if (r.Get() == bar) return true;
        return false;
    }
};

}  // namespace

TEST_F(Overlays, EachPayloadFormGivesItsBarItsArguments) {
    auto& table = engine::SceneObject::Create("table");
    // One row is one payload together with the bar fields it must produce. In rows with bar set to
    // false the remaining columns are fillers that are not compared.
    struct Case {
        const char* what;
        std::vector<std::any> extra;  // after the character, seconds, kind and area
        std::any kind;
        bool bar;
        RegionEarnType shownKind;
        int condition;
        bool withTable;
        std::string facility;
        CustomType guestType;
        bool comingIn;
        int returnsTableSum;
        std::vector<int> tables;
    } cases[] = {
        {"None, as characters send it", {-1}, 0, true, RegionEarnType::None, -1, false, "", CustomType::none, true, 0, {}},
        {"None ignores the condition", {4}, 0, true, RegionEarnType::None, -1, false, "", CustomType::none, true, 0, {}},
        {"Immediate of five", {2}, 2, true, RegionEarnType::Immediate, 2, false, "", CustomType::none, true, 0, {}},
        {"Immediate by name", {1}, std::string("Immediate"), true, RegionEarnType::Immediate, 1, false, "",
         CustomType::none, true, 0, {}},
        {"Immediate of nine, coming in", {1, std::any(), std::string("x"), std::string("companionGambler"), 1}, 2, true,
         RegionEarnType::Immediate, 1, false, "", CustomType::companionGambler, true, 0, {}},
        {"Immediate of nine, leaving: no condition", {1, std::any(), std::string("x"), std::string("none"), 0}, 2, true,
         RegionEarnType::Immediate, -1, false, "", CustomType::none, false, 0, {}},
        {"Accumulate", {3, Obj(&table), std::string("10401")}, 4, true, RegionEarnType::Accumulate, 3, true, "10401",
         CustomType::none, true, 0, {}},
        {"SecurityCollectOne", {1, std::any(), std::string("10402")}, 5, true, RegionEarnType::SecurityCollectOne, 1,
         false, "10402", CustomType::none, true, 0, {}},
        {"SecuritySettleDone of two tables", {2, 7, 8, 99}, 6, true, RegionEarnType::SecuritySettleDone, -1, false, "",
         CustomType::none, true, 2, {7, 8}},
        {"FixTime", {1}, 1, false, {}, 0, false, "", {}, false, 0, {}},
        {"Mixed", {1}, 3, false, {}, 0, false, "", {}, false, 0, {}},
        {"an unknown kind", {1}, 9, false, {}, 0, false, "", {}, false, 0, {}},
        {"an unknown kind by name", {1}, std::string("Often"), false, {}, 0, false, "", {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first four arguments are common to all rows and extra follows them, so "Immediate of
        // five" is 4 + 1 and "Immediate of nine" is 4 + 5. In the nine-argument form, index 7
        // names the guest type and index 8 is 1 for coming in and 0 for leaving.
        std::vector<std::any> args = {Obj(guest), 5.0, c.kind, std::string("104")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // Without clearing, a bus error from an earlier row would be found again here and blamed
        // on this one.
        world.Log().Clear();
        Fire(GameEvents::Msg_CreateEventProgressBar, args);
        const auto bars = Bars();
        if (!c.bar) {
            // A kind that has no bar is turned down quietly: the handler returns without throwing,
            // so the bus logs no error. That sets it apart from the malformed payload after the
            // loop.
            EXPECT_TRUE(bars.empty());
            EXPECT_FALSE(world.Log().Contains("fire error"));
            continue;
        }
        ASSERT_EQ(bars.size(), 1u);
        EventProgressBar* bar = bars.front();
        EXPECT_EQ(bar->curPersonTf.Get(), guest);
        EXPECT_EQ(bar->progressTime, 5.0f);
        EXPECT_EQ(bar->areaId, "104");
        EXPECT_EQ(bar->curSendType, c.shownKind);
        // The condition is -1 wherever the kind does not use it, even if the payload holds a
        // number there: the second None row sends 4 and the leaving row sends 1.
        EXPECT_EQ(bar->curCondition, c.condition);
        EXPECT_EQ(bar->tableTf.Get(), c.withTable ? &table : nullptr);
        EXPECT_EQ(bar->curFacilityId, c.facility);
        EXPECT_EQ(bar->curGuestType, c.guestType);
        EXPECT_EQ(bar->isComeIn, c.comingIn);
        EXPECT_EQ(bar->returnsTableSum, c.returnsTableSum);
        // For SecuritySettleDone the argument after the area is a count, and that many table
        // numbers follow. The row {2, 7, 8, 99} gives 7 and 8; the 99 lies beyond the count and is
        // left out.
        EXPECT_EQ(bar->tableId, c.tables);
        EXPECT_EQ(bar->effPre, hud->effQianxiaosanPre);
        EXPECT_EQ(bar->earningsSumTfPre, hud->earningsSumTextPre);
        EXPECT_EQ(bar->hintBalloonsPre, hud->hintBalloonsPre);
        EXPECT_EQ(bar->transform().LocalScale(), (engine::Vector3{1, 1, 1}));
        // Each row needs an empty parent for its count of one to hold. Returning the bar also lets
        // a later row show values left over from an earlier one, should the bar come round again.
        bar->Recycle();
        EXPECT_TRUE(Bars().empty());
    }
    // Bad input is a fire error of the bus, and no bar.
    Fire(GameEvents::Msg_CreateEventProgressBar, {Obj(guest), 5.0, 2, std::string("104")});
    // This payload ends after the area, so kind 2 has no condition to read. The log was cleared in
    // the last row, which found no error, so the error seen below belongs to this call.
    EXPECT_TRUE(Bars().empty());
    EXPECT_TRUE(world.Log().Contains("fire error"));
}

TEST_F(Overlays, TheCharactersRequestShowsABarUntilItFillsAndNoneBarsAreNeverReported) {
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 1.0f, RegionEarnType::None, "104"));
    ASSERT_EQ(Bars().size(), 1u);
    EventProgressBar* bar = Bars().front();
    // Kept as a pointer because the picture is read again after stepping; it belongs to the bar
    // and lives as long as the bar does.
    engine::Image* fill = bar->progressBarImg.Get();
    ASSERT_NE(fill, nullptr);
    // 17 frames are 17/32 = 0.53 s of a one-second bar. The tolerance of 0.04 leaves room for one
    // frame of 0.031 s.
    world.Step(17);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.04f);
    EXPECT_FALSE(bar->isParticlePlay);
    ASSERT_TRUE(world.StepUntil([&] { return Bars().empty(); }, 5, 64));
    EXPECT_TRUE(hud->eventProgressesList.empty());
    // The bar can still be read here because recycling switches it off and keeps the object. An
    // Accumulate bar, by contrast, is destroyed when full.
    EXPECT_FALSE(bar->gameObject().ActiveSelf());
    EXPECT_TRUE(Sent("7025").empty());
}

TEST_F(Overlays, TheBarFollowsItsCharacterAndIsRecycledWhenTheCharacterGoes) {
    auto& other = engine::SceneObject::Create("other guest");
    other.transform().SetPosition({-3, 0, 2});
    // Ten seconds is far longer than the test runs, so this bar can leave only through the loss of
    // its character. The other fills in eight frames and reaches the waiting state first.
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 10.0f, RegionEarnType::Immediate, "104"));
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(&other, 0.25f, RegionEarnType::Immediate, "104"));
    ASSERT_EQ(Bars().size(), 2u);
    EventProgressBar* slow = Bars()[1];
    EventProgressBar* quick = Bars()[0];  // the newest is drawn under the older ones
    world.Step();
    EXPECT_EQ(slow->curRectTf->anchoredPosition, Over(*guest));
    guest->transform().SetPosition({9, 1, -4});
    world.Step();
    EXPECT_EQ(slow->curRectTf->anchoredPosition, Over(*guest));
    // Guards the position checks above: if both characters projected to the same point, a bar
    // following the wrong one would pass as well.
    EXPECT_NE(Over(*guest), Over(other));

    // The quick bar fills and waits for its income; its character goes meanwhile.
    ASSERT_TRUE(world.StepUntil([&] { return Listed(quick); }, 5, 32));
    engine::SceneObject::Destroy(&other);
    // The frames are needed because a bar notices the loss of its character while it is being
    // updated, not at the moment of destruction.
    world.Step(2);
    EXPECT_FALSE(Listed(quick));
    EXPECT_FALSE(quick->gameObject().ActiveSelf());
    EXPECT_EQ(Bars(), std::vector<EventProgressBar*>{slow});

    // The slow bar's character goes before its bar fills.
    engine::SceneObject::Destroy(guest);
    world.Step(2);
    EXPECT_TRUE(Bars().empty());
    // Both bars are back in the pool rather than destroyed, so the count is the same as after
    // SetUp.
    EXPECT_EQ(PoolSize(), 10);
    // Both bars are ready for the next character, reset.
    EXPECT_EQ(slow->areaId, "");
    EXPECT_EQ(slow->Index(), -1);
    EXPECT_EQ(slow->curPersonTf.Get(), nullptr);
}

TEST_F(Overlays, AFullAccumulateBarIsDestroyedAndNeverWaits) {
    auto& table = engine::SceneObject::Create("table");
    Fire(GameEvents::Msg_CreateEventProgressBar,
         {Obj(guest), 0.25, 4, std::string("104"), 1, Obj(&table), std::string("10401")});
    ASSERT_EQ(Bars().size(), 1u);
    // A Ref turns false once its object is destroyed, which is what the wait below looks for. A
    // raw pointer would dangle and could not show it.
    engine::Ref<EventProgressBar> bar = Bars().front();
    ASSERT_TRUE(world.StepUntil([&] { return !bar; }, 5, 32));
    EXPECT_TRUE(hud->eventProgressesList.empty());
    EXPECT_TRUE(world.Log().Contains("发送累加收益：   区域ID:104   设施ID：10401"));
    EXPECT_TRUE(Sent("7025").empty());
    // The pool hands out the other bars as before.
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 1.0f, RegionEarnType::None, "104"));
    EXPECT_EQ(Bars().size(), 1u);
}

TEST_F(Overlays, AFullBarWithoutAnAnswerGivesUpAfterOneAndAHalfSeconds) {
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 0.25f, RegionEarnType::Immediate, "104"));
    EventProgressBar* bar = Bars().front();
    ASSERT_TRUE(world.StepUntil([&] { return Listed(bar); }, 5, 32));
    // The first bar to fill takes index 1, and the request carries the same number after the area,
    // so an answer can be matched to its bar.
    EXPECT_EQ(bar->Index(), 1);
    EXPECT_EQ(Sent("7025"), (std::vector<std::vector<std::string>>{{"7025", "104", "1"}}));
    // The limit counts from the moment the bar was listed: 47 frames are 1.47 s, just short of 1.5
    // s, and two more make 49/32 = 1.53 s.
    world.Step(47);  // 1.47 s
    EXPECT_TRUE(Listed(bar));
    world.Step(2);
    EXPECT_FALSE(Listed(bar));
    EXPECT_TRUE(world.Log().Contains("超时区域ID：104"));
    EXPECT_TRUE(Bars().empty());
    // An answer that comes late finds no bar.
    Fire(GameEvents::Msg_immediaIncomeSuccess, {std::string("104"), 50.0, 1});
    EXPECT_TRUE(Bars().empty());
}

TEST_F(Overlays, TheRequestIndexRunsFromOneTo99AndTheActivityMapSendsItsId) {
    // Starting at 98 reaches the wrap within three bars: they take 98, 99 and 1, and the counter
    // is left at 2.
    hud->ProgressIndex = 98;
    Map().IsActivityScene = false;
    for (int i = 0; i < 3; ++i) {
        // Only the third bar is sent from an activity map. It goes out as 7065 with the activity's
        // id, 7, ahead of the area, yet draws its index from the same counter as the 7025
        // requests.
        if (i == 2) {
            Map().IsActivityScene = true;
            Map().ActivityID = 7;
        }
        Fire(GameEvents::Msg_CreateEventProgressBar,
             AIActionMessage::ProgressBar(guest, 0.0f, RegionEarnType::Immediate, "104"));
        // A bar of zero seconds fills at once, and the two frames let it send its request before
        // the next one is created, so the indexes are handed out in order.
        world.Step(2);
    }
    const std::vector<std::vector<std::string>> ordinary = {{"7025", "104", "98"}, {"7025", "104", "99"}};
    EXPECT_EQ(Sent("7025"), ordinary);
    EXPECT_EQ(Sent("7065"), (std::vector<std::vector<std::string>>{{"7065", "7", "104", "1"}}));
    EXPECT_EQ(hud->ProgressIndex, 2);
}

TEST_F(Overlays, ARefusedServiceShowsItsBalloonSendsNothingAndIsRecycledAfterAHalfSecond) {
    // The last argument is the condition, and 0 means the service is refused. The bar then shows a
    // balloon where a paid bar shows its sum.
    Fire(GameEvents::Msg_CreateEventProgressBar, {Obj(guest), 0.0, 2, std::string("104"), 0});
    EventProgressBar* bar = Bars().front();
    world.Step(2);
    ASSERT_TRUE(bar->isParticlePlay);
    ASSERT_TRUE(bar->hintBalloons);
    EXPECT_TRUE(bar->hintBalloons->ActiveSelf());
    EXPECT_FALSE(bar->sumTf);
    // The refused bar is listed as well, although it has asked the server for nothing.
    EXPECT_TRUE(Listed(bar));
    // The half second runs from the balloon's appearance, so the bar is still there after 16
    // frames and gone three frames later.
    world.Step(16);  // 0.5 s
    EXPECT_TRUE(Listed(bar));
    world.Step(3);
    EXPECT_FALSE(Listed(bar));
    EXPECT_TRUE(Bars().empty());
    // The balloon stays attached to the recycled bar and is only hidden, so the pooled bar carries
    // it into its next use. The pool copy test depends on this.
    EXPECT_FALSE(bar->hintBalloons->ActiveSelf());
    EXPECT_TRUE(Sent("7025").empty());
}

// The pool makes its eleventh bar by copying the tenth it hands out; a copy of a used bar must
// not show its balloon through the other bar's.
TEST_F(Overlays, ABarThePoolCopiesFromAUsedOneHasItsOwnBalloon) {
    Fire(GameEvents::Msg_CreateEventProgressBar, {Obj(guest), 0.0, 2, std::string("104"), 0});
    EventProgressBar* used = Bars().front();
    // The used bar has to be back in the pool before the loop, so that it is among the bars handed
    // out again.
    ASSERT_TRUE(world.StepUntil([&] { return Bars().empty(); }, 5, 64));
    engine::SceneObject* usedBalloon = used->hintBalloons.Get();
    ASSERT_NE(usedBalloon, nullptr);
    // No frame runs in the loop, so no bar returns to the pool between requests. The first ten
    // requests empty it and the eleventh forces a copy.
    for (int i = 0; i < 11; ++i)
        Fire(GameEvents::Msg_CreateEventProgressBar,
             AIActionMessage::ProgressBar(guest, i == 10 ? 0.0f : 9.0f, RegionEarnType::None, "104"));
    ASSERT_EQ(Bars().size(), 11u);
    EventProgressBar* copy = Bars().front();
    ASSERT_NE(copy, used);
    // A copy that kept the original's reference would switch the balloon over another bar on and
    // off. The parent checks show that the balloon and the fill picture both belong to the copy
    // itself.
    EXPECT_NE(copy->hintBalloons.Get(), usedBalloon);
    EXPECT_EQ(copy->hintBalloons->transform().Parent(), &copy->transform());
    EXPECT_EQ(copy->progressBarImg->transform().Parent(), &copy->transform());
}

TEST_F(Overlays, TheBuildCallbackRecordsTheRowAndListsFullBarsOnce) {
    auto& row = engine::SceneObject::Create("row").AddComponent<SingleFacilityItem>();
    // The callback receives a name and an std::any whose held type depends on it: for "Build" a
    // Ref to the facility row.
    hud->buildAction("Build", std::any(engine::Ref<SingleFacilityItem>(&row)));
    EXPECT_EQ(hud->curSingleFacilityItem.Get(), &row);
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 9.0f, RegionEarnType::Immediate, "104"));
    EventProgressBar* bar = Bars().front();
    // A bar is passed under all of these names. The repeated "EventProgressBar" must not list it
    // twice, and the other names must neither list it nor replace the recorded row.
    for (const char* name : {"EventProgressBar", "EventProgressBar", "BuildNewArea", "HiringDismissal", "Other"})
        hud->buildAction(name, std::any(engine::Ref<EventProgressBar>(bar)));
    EXPECT_EQ(hud->eventProgressesList.size(), 1u);
    EXPECT_EQ(hud->curSingleFacilityItem.Get(), &row);
    hud->DelListEventProgressBar(bar);
    // Removing a bar that is no longer listed does nothing, so the ways in which a bar can end
    // need not check whether another has already removed it.
    hud->DelListEventProgressBar(bar);
    EXPECT_TRUE(hud->eventProgressesList.empty());
}

TEST_F(Overlays, WithoutTheBarTemplateOrTheBarParentNoBarIsShown) {
    hud->uiMainInterface->progressBarParent.Reset();
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 1.0f, RegionEarnType::None, "104"));
    // The full count shows that the missing parent is noticed before a bar is taken, so none is
    // drawn from the pool and lost.
    EXPECT_EQ(PoolSize(), 10);
    // The parent is put back so that the second half can fail for one reason only: after the scene
    // change the pool has no bar to give.
    hud->uiMainInterface->progressBarParent = barParent;
    Fire(GameEvents::Msg_changeScene);
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 1.0f, RegionEarnType::None, "104"));
    EXPECT_TRUE(Bars().empty());
    EXPECT_TRUE(world.Log().Contains("no service bar in the pool"));
}

TEST_F(Overlays, AWishBubbleIsANewCopyUnderTheBarParentForEachMessage) {
    // Each message adds a bubble, even for the same guest, so three known wishes leave three
    // bubbles. The unknown name adds none and is logged.
    for (const std::any& mood : {std::any(std::string("Hungry")), std::any(std::string("7")), std::any(2)})
        Fire(GameEvents::Msg_CurrentDesiredState, {mood, Obj(guest)});
    Fire(GameEvents::Msg_CurrentDesiredState, {std::any(std::string("Sleepy")), Obj(guest)});
    int bubbles = 0;
    for (int i = 0; i < barParent->transform().ChildCount(); ++i)
        bubbles += barParent->transform().GetChild(i)->gameObject().GetComponent<CurrentDesiredState>() != nullptr;
    EXPECT_EQ(bubbles, 3);
    EXPECT_TRUE(world.Log().Contains("a wish bubble of the unknown wish Sleepy is not shown"));
}

// The wish may come as the enumeration value itself, its member name or its number as text,
// or its number; each shows the same picture.
TEST_F(Overlays, AWishBubbleTakesTheWishAsItsValueItsNameOrItsNumber) {
    const struct {
        const char* form;
        std::any wish;
    } cases[] = {
        {"value", std::any(DesiredState::GoToVipRoom)},
        {"name", std::any(std::string("GoToVipRoom"))},
        {"number as text", std::any(std::string("7"))},
        {"number", std::any(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // A fresh capture per case keeps the error check below to this message alone.
        engine::LogCapture log;
        // Bubbles from earlier cases stay under the parent, so the check is for one more child
        // than before and not for a fixed number.
        const int before = barParent->transform().ChildCount();
        Fire(GameEvents::Msg_CurrentDesiredState, {c.wish, Obj(guest)});
        ASSERT_EQ(barParent->transform().ChildCount(), before + 1);
        // The newest bubble is drawn beneath the others: the first child.
        auto* bubble = barParent->transform().GetChild(0)->gameObject().GetComponent<CurrentDesiredState>();
        ASSERT_NE(bubble, nullptr);
        ASSERT_TRUE(bubble->curStateImg && bubble->curStateImg->sprite);
        EXPECT_EQ(bubble->curStateImg->sprite->name, "icon_tips_myvipf");
        EXPECT_FALSE(log.Contains("fire error:"));
    }
}

// ---- Bars paid by the server ----

namespace {

struct PaidBars : Overlays {
    testsupport::ScriptedGameServer server;
    // The recorder is a member, so it is already listening when SetUp connects and does not miss
    // the login that SetUp waits for.
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_immediaIncomeSuccess};

    void SetUp() override {
        Overlays::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this test the
        // set-up would go on with a HUD that may not be complete.
        if (HasFatalFailure()) return;
        // The login answer is scripted and the ports are pointed at the test server before
        // connecting, because the login is awaited right after Connect.
        server.Reply("7000", {{"a002", "0", "1"}});
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        ASSERT_TRUE(world.StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }, 10));
    }

    // Waits (wall clock, the game's time standing still) until that many lines have come in,
    // then runs one frame, which hands them on.
    bool AnswersArrive(size_t lines) {
        // At least this many lines must be queued before the frame runs, so the answers a test
        // expects are handed on together. If they do not come in time, no frame is run and the
        // caller's ASSERT fails.
        if (!testsupport::PollUntil([&] { return socket->QueuedLines() >= lines; }, 10)) return false;
        world.Step();
        return true;
    }

    // Gives an empty string while the figure is missing or hidden, so a test can wait for a
    // non-empty amount and know that the figure is on show.
    std::string Amount(const EventProgressBar& bar) const {
        engine::SceneObject* text = bar.sumTf.Get();
        return text && text->ActiveSelf() ? text->GetComponent<engine::Text>()->text : "";
    }
};

}  // namespace

TEST_F(PaidBars, EachBarGetsTheAmountTheServerPaysForItsOwnIndex) {
    // The server pays each bar its own index, so each bar's figure tells whose answer it got.
    server.Reply("7025", {{"a025", "0", "1", "2", "{1}", "{2}", "{2}"}});
    auto& second = engine::SceneObject::Create("second guest");
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 0.25f, RegionEarnType::Immediate, "104"));
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(&second, 0.25f, RegionEarnType::Immediate, "104"));
    EventProgressBar* first = Bars()[1];
    EventProgressBar* next = Bars()[0];
    // Both fill in the same frame and ask; the answers are awaited without moving the game's
    // time, so a slow machine cannot make the bars give up.
    ASSERT_TRUE(world.StepUntil([&] { return Listed(first) && Listed(next); }, 5, 32));
    ASSERT_TRUE(AnswersArrive(2));
    EXPECT_EQ(bus.Count(GameEvents::Msg_immediaIncomeSuccess), 2u);
    // Both bars leave the list as soon as they are paid, before their figures are shown, so the
    // time limit can no longer end them.
    EXPECT_TRUE(hud->eventProgressesList.empty());
    ASSERT_TRUE(first->greenBackEffect);
    EXPECT_EQ(first->greenBackEffect->transform().Parent(), &guest->transform());
    ASSERT_TRUE(world.StepUntil([&] { return !Amount(*first).empty() && !Amount(*next).empty(); }, 5, 32));
    EXPECT_EQ(Amount(*first), "1");
    EXPECT_EQ(Amount(*next), "2");
    // The index is given up once the answer is taken, while the figure is still showing, so a
    // second answer with index 1 would not match this bar.
    EXPECT_EQ(first->Index(), -1);
    // The figure rises and is squeezed away, and the bars go back to the pool.
    ASSERT_TRUE(world.StepUntil([&] { return Bars().empty(); }, 5, 64));
    EXPECT_FALSE(first->greenBackEffect);
    EXPECT_FALSE(world.Log().Contains("超时区域ID"));
    const auto& received = server.Received();
    std::vector<std::vector<std::string>> incomes;
    for (const auto& r : received)
        if (r.at(0) == "7025") incomes.push_back(r);
    // The older bar asked first although both filled in the same frame, which is why index 1
    // belongs to it.
    EXPECT_EQ(incomes, (std::vector<std::vector<std::string>>{{"7025", "104", "1"}, {"7025", "104", "2"}}));
}

TEST_F(PaidBars, AnAnswerForAnotherAreaOrIndexPaysNoBar) {
    // The server must not answer by itself, so that the two pushed lines are the only answers the
    // bar can see.
    server.Silent("7025", true);
    Fire(GameEvents::Msg_CreateEventProgressBar, AIActionMessage::ProgressBar(guest, 0.0f, RegionEarnType::Immediate, "104"));
    EventProgressBar* bar = Bars().front();
    ASSERT_TRUE(world.StepUntil([&] { return Listed(bar); }, 5, 8));
    // The bar waits for area 104 with index 1. Each pushed line differs in exactly one of the two,
    // so both have to match before a bar is paid.
    server.Push({"a025", "0", "1", "2", "105", "10", "1"});
    server.Push({"a025", "0", "1", "2", "104", "10", "2"});
    ASSERT_TRUE(AnswersArrive(2));
    // Shows that both answers did reach the bus. Otherwise the bar would stay listed simply
    // because nothing had arrived.
    EXPECT_EQ(bus.Count(GameEvents::Msg_immediaIncomeSuccess), 2u);
    EXPECT_TRUE(Listed(bar));
    EXPECT_FALSE(bar->greenBackEffect);
}

// ---- Hints at map load ----

namespace {

struct MapLoadHints : Overlays {
    testsupport::BusRecorder bus{GameEvents::Msg_BunnyGirlState};

    // A region of the current map with its table rows.
    void Region(worldtest::Tables& t, const std::string& id, const std::string& name, int staffCheck, int staffMax,
                int day, int night, double buildLeft = 0) {
        t.Row("SceneArea", id, {{"id", id}, {"area_id", name}, {"staff_check", std::to_string(staffCheck)}});
        // A negative staffMax leaves the SceneAreaNumber row out altogether, which is a different
        // case from a row whose staff_max is 0.
        if (staffMax >= 0) t.Row("SceneAreaNumber", id, {{"id", id}, {"staff_max", std::to_string(staffMax)}});
        auto region = std::make_shared<RegionData>();
        region->RegionId = id;
        region->RegionName = name;
        region->m_dayEmployeeNum = day;
        region->m_nightEmployeeNum = night;
        region->SurplusBuildTime = buildLeft;
        Map().RegionDatas.push_back(region);
    }
    // A placed facility of the region; item 1 is a table, item 2 is not.
    void Item(const std::string& region, int itemId, int level) {
        auto item = std::make_shared<ItemDetails>();
        item->ItemID = itemId;
        item->ModelLevel = level;
        item->RegionName = region;
        // Items are filed under the region's name and not its id, so the name has to equal the one
        // given to Region().
        DataManager::Instance().MapDetails->MapItemDetails[region].push_back(item);
    }
    engine::SceneObject& Building(const std::string& region) {
        // The countdown finds a region's building by this name, so a region without such an object
        // gets no label.
        auto& building = engine::SceneObject::Create(region + "|Building");
        engine::SceneObject::Create("TextPoint", &building.transform());
        return building;
    }
    std::vector<std::string> Tipped() const {
        std::vector<std::string> out;
        // The result keeps the order in which the regions were added. Sorting by name would put
        // rest_area before restaurant, since '_' comes before 'a'.
        for (const auto& [name, record] : hud->loadMapAreaHiringStatus) {
            EXPECT_EQ(record.isOpenHire, 1) << name;
            out.push_back(name);
        }
        return out;
    }
    engine::SceneObject* Label(const std::string& region) const {
        engine::Transform* t = hud->transform().Find(region);
        return t ? &t->gameObject() : nullptr;
    }
};

}  // namespace

TEST_F(MapLoadHints, HireTipsGoOverAreasShortOnBothShiftsAndCountdownsOverAreasUnderConstruction) {
    worldtest::Tables t;
    t.Row("SceneAreaItemLvModel", "1", {{"id", "1"}, {"table_dec", "1"}});
    t.Row("SceneAreaItemLvModel", "2", {{"id", "2"}, {"table_dec", "0"}});
    // Two tables built, one table not built yet, one other facility: two staff needed.
    for (const char* r : {"restaurant", "bar"}) {
        // Only built tables count towards the staff needed: levels 1 and 2 of item 1 do, level 0
        // does not, and item 2 has table_dec 0. That makes two for each of these regions.
        Item(r, 1, 1);
        Item(r, 1, 2);
        Item(r, 1, 0);
        Item(r, 2, 1);
    }
    // The order of these calls matters: the test later changes RegionDatas by position, where 0 is
    // restaurant and 4 is service_table.
    Region(t, "104", "restaurant", 1, 3, 1, 0);  // both shifts under two: tipped
    Region(t, "103", "bar", 1, 3, 2, 0);         // the day shift is enough
    Region(t, "105", "rest_area", 0, 2, 0, 0);   // nobody on either shift
    Region(t, "106", "power_area", 0, 2, 0, 1);  // the night shift has one
    Region(t, "107", "service_table", 0, 5, 2, 0);
    Region(t, "108", "garden", 0, 0, 0, 0, 60);  // needs no staff; being built
    Region(t, "109", "gym", 0, -1, 0, 0);        // no staff row: no tip
    Region(t, "110", "spa", 0, 1, 0, 0, 30);     // tipped and being built, but no building object
    // The tables must be in place before the map-load message, since the hints are worked out from
    // them while it is handled.
    t.Install();
    Building("garden");
    Fire(GameEvents::Msg_LoadingMapFinish);

    EXPECT_EQ(Tipped(), (std::vector<std::string>{"restaurant", "rest_area", "spa"}));
    // Five halved is two: two on the day shift are enough for the bunny girls.
    EXPECT_EQ(bus.Count(GameEvents::Msg_BunnyGirlState), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.First(GameEvents::Msg_BunnyGirlState)->args.at(0)), 1);
    engine::SceneObject* label = Label("garden");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetComponent<SuperpositionEarnings>(), nullptr);
    EXPECT_EQ(Label("spa"), nullptr);
    // The label is renamed from the template copy's default name to its region, which is what lets
    // Label() find it.
    EXPECT_FALSE(Label("superpositionEarnings(Clone)"));
    EXPECT_TRUE(hud->superpositionEarnings.empty());
    // The construction page's own countdown returns its label's transform.
    engine::Transform* made = hud->BuildResidueTimeUpdate(&Building("bar").transform(), "bar");
    ASSERT_NE(Label("bar"), nullptr);
    EXPECT_EQ(made, &Label("bar")->transform());

    // With one on the day shift the bunny girls are short; a record once made stays.
    Map().RegionDatas[4]->m_dayEmployeeNum = 1;
    // Three on the day shift now cover the restaurant's need of two, yet the check does not
    // withdraw its record.
    Map().RegionDatas[0]->m_dayEmployeeNum = 3;
    hud->IsAppearStaffRecruitmentHint();
    ASSERT_EQ(bus.Count(GameEvents::Msg_BunnyGirlState), 2u);
    // The argument is 1 when there is enough staff and 0 when there is not: one on the day shift
    // is below 5 / 2 = 2.
    EXPECT_EQ(std::any_cast<int>(bus.Last(GameEvents::Msg_BunnyGirlState)->args.at(0)), 0);
    EXPECT_EQ(Tipped(), (std::vector<std::string>{"restaurant", "rest_area", "spa"}));
}
