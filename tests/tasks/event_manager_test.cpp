/*
 * Drives the HUD's event stack by dispatcher messages, by passing time and by direct dialog
 * answers, then checks which bubbles stand in which row and which pending flags are set.
 * EventStack::Open packs the blueprints, installs the map's table row and steps the world until
 * the manager exists, so it has to run before a test touches `events`. Arrive and Fire then put
 * messages in, and Kinds, Rows and At read the settled stack back once the world has been given
 * time to run the slides. The tutorial flag is static and would outlast a test, so TearDown resets
 * it.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/ServiceUpManage.h"
#include "support/ShippedContent.h"
#include "tasks/EventManager.h"
#include "tasks/TriggerEvent.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/hud/HudFixture.h"
#include "tests/tasks/EventBubbles.h"
#include "tests/world/WorldFixture.h"

namespace {

const char* const kEventStackTemplates[] = {
    "Blueprints/triggerEvent.blueprint",     "Blueprints/SponsorsArmature.blueprint", "Blueprints/VipArmature.blueprint",
    "Blueprints/TouristsBusArmature.blueprint", "Blueprints/CleanArmature.blueprint", "Blueprints/MoonArmature.blueprint"};

// The HUD's main view with its event stack, over a "Scene" row the test writes.
struct EventStack : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    EventManager* events = nullptr;

    // The default bus_time of "0" keeps the bus timer from firing, so tests about other bubbles
    // never find a bus among them. Tests of the bus pass their own seconds and a passenger range
    // written as "min_max".
    void Open(const std::string& busTime = "0", const std::string& busNum = "3_6") {
        assettest::Files files = hudtest::ShippedHudFiles();
        for (const char* t : kEventStackTemplates) files[t] = testsupport::ShippedContent(t);
        // The files and tables must be in place before MakeHud, because the HUD and its manager
        // are built from them. The two Config rows come back as GetUpTime 630 and MoonComeOutTime
        // 2130.
        PackHud(files);
        worldtest::Tables t;
        t.Row("Scene", "1", {{"id", "1"}, {"bus_time", busTime}, {"traffic_type", "2"}, {"bus_num", busNum}, {"bus_area_id", "parking_area"}})
            .Row("Config", "3", {{"id", "3"}, {"deploy", "630"}})
            .Row("Config", "4", {{"id", "4"}, {"deploy", "2130"}});
        t.Install();
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud->eventManager); }));
        events = hud->eventManager.Get();
        world.Seconds(1.1);  // the HUD hands the atlas over after a second
    }
    void TearDown() override { Tutorial::TutorialManager::IsTutorial = false; }

    std::vector<TriggerEvent*> Bubbles() const { return eventtest::StackedBubbles(*events); }
    // Kinds in stack order, top row first: 0 is a sponsor, 1 a VIP, 2 a bus, 3 cleaning and 4
    // night.
    std::vector<int> Kinds() const {
        std::vector<int> out;
        for (TriggerEvent* b : Bubbles()) out.push_back(b->type);
        return out;
    }
    // The row number each bubble holds for itself. In a settled stack these run 0, 1, 2 without a
    // gap, which shows that a removal has renumbered the bubbles below it.
    std::vector<int> Rows() const {
        std::vector<int> out;
        for (TriggerEvent* b : Bubbles()) out.push_back(b->curIndex);
        return out;
    }
    static engine::Vector2 At(TriggerEvent& b) { return b.CurRectTf()->anchoredPosition; }
    // The HUD's own object serves as the message's object, so no character has to be built for an
    // arrival.
    void Arrive(AIActionEventType kind) {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(kind, &hud->gameObject()));
    }
    static void Fire(const char* msg, bool show) { MsgDispatcher::GetInstance().Fire(msg, {std::any(show)}); }
};

// Three sponsors and two VIPs make five, so the next sponsor and VIP are dropped. Cleaning and
// night are then still accepted and take rows 5 and 6.
TEST_F(EventStack, FiveArrivalsFillTheStackAndOnlyCleaningAndNightPassTheLimit) {
    Open();
    for (int i = 0; i < 3; ++i) Arrive(AIActionEventType::SponsorArrive);
    Arrive(AIActionEventType::VIPCarArrive);
    Arrive(AIActionEventType::VIPCarArrive);
    Arrive(AIActionEventType::SponsorArrive);  // the sixth: dropped
    Arrive(AIActionEventType::VIPCarArrive);   // dropped
    Arrive(AIActionEventType::CallVIP);        // not an arrival
    Fire(GameEvents::Msg_ShowCleanEvent, true);
    Fire(GameEvents::Msg_ShowSkipNightEvent, true);
    world.Seconds(0.5);
    EXPECT_EQ(Kinds(), (std::vector<int>{0, 0, 0, 1, 1, 3, 4}));
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(events->curIndex, 7);
    // Seven rows are in use but the list holds five: the cleaning and night bubbles take a row
    // without counting towards the limit.
    EXPECT_EQ(events->curList.size(), 5u);
    // Row pitch: the bubble's height plus 20; every bubble has slid in to x 101.
    std::vector<TriggerEvent*> b = Bubbles();
    const float pitch = b[0]->CurRectTf()->sizeDelta.y + 20;
    EXPECT_FLOAT_EQ(events->heightOffSet, pitch);
    for (size_t i = 0; i < b.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(At(*b[i]).x, 101);
        // Rows grow downwards, so y falls by one pitch per row: row 3 stands three pitches below
        // initialPoint.
        EXPECT_FLOAT_EQ(At(*b[i]).y, events->initialPoint.y - pitch * static_cast<float>(i));
    }
    EXPECT_TRUE(events->IsHaveClean);
    EXPECT_EQ(events->MoonCameOutState, 1);
}

TEST_F(EventStack, CleaningAndNightBubblesComeAndLeaveByTheirMessages) {
    struct Step {
        const char* msg;
        bool show;
    };
    // The messages to send, then the bubbles and flags expected once everything has settled. A
    // second cleaning message is ignored while one is pending, whereas a second night message
    // stacks another bubble.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> kinds;
        bool cleanAfter;
        int nightAfter;
    } cases[] = {
        {"cleaning twice: one bubble", {{GameEvents::Msg_ShowCleanEvent, true}, {GameEvents::Msg_ShowCleanEvent, true}}, {3}, true, 0},
        {"night twice: two bubbles", {{GameEvents::Msg_ShowSkipNightEvent, true}, {GameEvents::Msg_ShowSkipNightEvent, true}}, {4, 4}, false, 1},
        {"cleaning leaves by itself", {{GameEvents::Msg_ShowCleanEvent, true}, {GameEvents::Msg_ShowCleanEvent, false}}, {}, false, 0},
        {"night leaves by itself", {{GameEvents::Msg_ShowSkipNightEvent, true}, {GameEvents::Msg_ShowSkipNightEvent, false}}, {}, false, 0},
        {"a removal with no bubble does not catch the next one",
         {{GameEvents::Msg_ShowCleanEvent, false}, {GameEvents::Msg_ShowCleanEvent, true}},
         {3},
         true,
         0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& s : c.steps) {
            Fire(s.msg, s.show);
            world.Seconds(0.2);
        }
        // Long enough for slides in and out to finish, so that bubbles on their way out are no
        // longer counted.
        world.Seconds(1.0);
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_EQ(events->curIndex, static_cast<int>(c.kinds.size()));
        EXPECT_EQ(events->IsHaveClean, c.cleanAfter);
        EXPECT_EQ(events->MoonCameOutState, c.nightAfter);
        // Clear the stack for the next case: every bubble leaves by itself.
        for (int round = 0; round < 3 && !Bubbles().empty(); ++round) {
            Fire(GameEvents::Msg_ShowCleanEvent, false);
            Fire(GameEvents::Msg_ShowSkipNightEvent, false);
            world.Seconds(1.0);
        }
        // Two night bubbles may need more than one removal message, hence the rounds above. Their
        // number is bounded so that a bubble that never leaves fails here instead of looping
        // forever.
        ASSERT_TRUE(Bubbles().empty());
        EXPECT_EQ(events->curIndex, 0);
        EXPECT_FALSE(events->IsHaveClean);
        // The same manager serves all the cases, so flags touched by the clearing messages are put
        // back by hand before the next case.
        events->IsRemoveClean = false;
        events->MoonCameOutState = 0;
    }
}

// The night bubble stands in row 1 between a sponsor and a VIP. When it leaves, the VIP must go
// from row 2 to row 1 and the next newcomer must get row 2, not row 3.
TEST_F(EventStack, AMiddleBubbleLeavingMovesTheRowsBelowUp) {
    Open();
    Arrive(AIActionEventType::SponsorArrive);
    Fire(GameEvents::Msg_ShowSkipNightEvent, true);
    Arrive(AIActionEventType::VIPCarArrive);
    world.Seconds(0.5);
    const float pitch = events->heightOffSet;
    const float y0 = events->initialPoint.y;
    Fire(GameEvents::Msg_ShowSkipNightEvent, false);
    world.Seconds(0.4);  // slid out to 339 and removed
    EXPECT_EQ(Kinds(), (std::vector<int>{0, 1}));
    world.Seconds(0.4);  // the rows below moved up; the stack is laid out again
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1}));
    // The next free row has to shrink with the stack, or the cleaning bubble below would leave a
    // gap.
    EXPECT_EQ(events->curIndex, 2);
    EXPECT_FLOAT_EQ(At(*Bubbles()[1]).y, y0 - pitch);
    Fire(GameEvents::Msg_ShowCleanEvent, true);
    world.Seconds(0.5);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(At(*Bubbles()[2]).y, y0 - 2 * pitch);
}

TEST_F(EventStack, TheBusTimerFiresAfterItsSecondsAndStandsStillWhilePending) {
    Open("10");
    EXPECT_EQ(events->busMin, 3);
    EXPECT_EQ(events->busMax, 6);
    EXPECT_EQ(events->TranfficType(), 2);
    EXPECT_EQ(events->GetUpTime, 630);
    EXPECT_EQ(events->MoonComeOutTime, 2130);
    // Open has already used 1.1 seconds, so this reaches about 9.6 of the ten and the next second
    // passes the mark.
    world.Seconds(8.5);  // ten seconds after the stack was made, counted from its start
    EXPECT_TRUE(Kinds().empty());
    world.Seconds(1.0);
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));
    EXPECT_TRUE(events->isHaveBus);
    world.Seconds(30);
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));  // pending: no second bus
    // Declined: the timer restarts and the next bus comes ten seconds later.
    events->AdOnClickBack(2, "Left");
    EXPECT_FALSE(events->isHaveBus);
    world.Seconds(9.5);
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));
    world.Seconds(1.0);
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 2}));
    // The draw is random, so it is repeated; both ends of "3_6" are allowed results.
    for (int i = 0; i < 20; ++i) {
        const int drawn = events->GetBusPersonGetOffSum();
        EXPECT_GE(drawn, 3);
        EXPECT_LE(drawn, 6);
    }
}

TEST_F(EventStack, TheBusTimerWaitsForTheTutorialAndForFiveBubbles) {
    Open("2");
    Tutorial::TutorialManager::IsTutorial = true;
    world.Seconds(5);
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(events->isHaveBus);
    Tutorial::TutorialManager::IsTutorial = false;
    // The five arrivals are sent before the world steps again, so the stack is already full when
    // the timer may run. A bus that finds no room must not be marked as pending either.
    for (int i = 0; i < 5; ++i) Arrive(AIActionEventType::SponsorArrive);
    world.Seconds(5);
    EXPECT_EQ(Kinds(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(events->isHaveBus);
}

// One bad or absent bus setting. `logged` is true where the passenger range is malformed; an
// unusable bus_time with a good range is not reported.
struct NoBusCase {
    const char* name;
    const char* busTime;
    const char* busNum;
    bool logged;
};
const NoBusCase kNoBusCases[] = {
    {"bus_time 0", "0", "3_6", false},
    {"bus_time not a number", "soon", "3_6", false},
    {"no separator", "2", "36", true},
    {"one side empty", "2", "3_", true},
    {"not whole numbers", "2", "3.5_6", true},
    {"three parts", "2", "3_6_9", true},
};

// TEST_P derives its own class with its own TestBody, so the empty one here is not what runs.
struct EventStackNoBus : EventStack, ::testing::WithParamInterface<NoBusCase> {
    void TestBody() override {}
};

TEST_P(EventStackNoBus, AMapWithoutABusOrWithABadPassengerRangeNeverTimesABus) {
    const NoBusCase& c = GetParam();
    Open(c.busTime, c.busNum);
    // A map without a bus is held as if one were already pending, and that is what keeps the timer
    // still.
    EXPECT_TRUE(events->isHaveBus);
    EXPECT_EQ(world.Log().Contains("is not two whole numbers joined by '_'"), c.logged);
    world.Seconds(5);
    EXPECT_TRUE(Kinds().empty());
    // Zero comes back even for the rows with the valid range "3_6", because there is no bus to use
    // it.
    EXPECT_EQ(events->GetBusPersonGetOffSum(), 0);
    // After a bus dialog's answer the timer runs out on the next frame.
    events->AdOnClickBack(2, "Left");
    // Two frames are enough even for the rows whose bus_time is 2.
    world.Step(2);
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));
}

// Test names may not hold spaces or punctuation, so the index is used and the readable name stays
// in the case.
INSTANTIATE_TEST_SUITE_P(Cases, EventStackNoBus, ::testing::ValuesIn(kNoBusCases),
                         [](const ::testing::TestParamInfo<NoBusCase>& info) { return "case" + std::to_string(info.index); });

// "Right" accepts and "Left" declines. An answer clears the flags of its own kind and no others,
// and an unknown button or kind changes nothing.
TEST_F(EventStack, TheDialogsAnswersBecomeWorldMessagesAndClearThePendingFlags) {
    struct Case {
        const char* name;
        int kind;
        const char* button;
        std::vector<std::string> fired;
        std::vector<int> aiKinds;
        bool busAfter, cleanAfter;
        int nightAfter;
    } cases[] = {
        {"sponsor taken: paid later", 0, "Right", {}, {}, true, true, 1},
        {"sponsor declined", 0, "Left", {"Msg_BusinessmanLeave", "Msg_AIActionEvent"}, {4}, true, true, 1},
        {"VIP taken", 1, "Right", {"Msg_AIActionEvent"}, {8}, true, true, 1},
        {"VIP declined", 1, "Left", {"Msg_AIActionEvent"}, {9}, true, true, 1},
        {"bus taken", 2, "Right", {}, {}, false, true, 1},
        {"bus declined", 2, "Left", {}, {}, false, true, 1},
        {"cleaning taken", 3, "Right", {"Msg_StartClean"}, {}, true, false, 1},
        {"cleaning declined", 3, "Left", {}, {}, true, false, 1},
        {"night taken", 4, "Right", {"Msg_SkipNight"}, {}, true, true, 0},
        {"night declined", 4, "Left", {}, {}, true, true, 0},
        {"unknown button", 3, "Middle", {}, {}, true, true, 1},
        {"unknown kind", 7, "Right", {}, {}, true, true, 1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every flag is raised before each answer, so one that is down afterwards was cleared by
        // that answer.
        events->isHaveBus = true;
        events->IsHaveClean = true;
        events->IsRemoveClean = true;
        events->MoonCameOutState = 1;
        // A new recorder for each case, so messages of earlier answers are not counted again.
        worldtest::BusRecorder rec{GameEvents::Msg_BusinessmanLeave, GameEvents::Msg_AIActionEvent, GameEvents::Msg_StartClean,
                                   GameEvents::Msg_SkipNight};
        events->AdOnClickBack(c.kind, c.button);
        EXPECT_EQ(rec.Names(), c.fired);
        std::vector<int> ai;
        for (const auto& e : rec.entries)
            if (e.name == GameEvents::Msg_AIActionEvent) ai.push_back(AIActionMessage::Kind(e.args));
        EXPECT_EQ(ai, c.aiKinds);
        EXPECT_EQ(events->isHaveBus, c.busAfter);
        EXPECT_EQ(events->IsHaveClean, c.cleanAfter);
        // Both cleaning flags must fall together, so one expected value covers them.
        EXPECT_EQ(events->IsRemoveClean, c.cleanAfter);
        EXPECT_EQ(events->MoonCameOutState, c.nightAfter);
        events->MoonCameOutState = 0;
    }
}

TEST_F(EventStack, TheFirstArrivalHintOfAKindIsUsedOnceAndNotDuringTheTutorial) {
    Open();
    // A reference into the shared save data, indexed by bubble kind: [1] is VIP and [4] is night.
    // True means that the hint has not been used yet.
    auto& flags = UiDataManager::GetInstance().playerSaveData.eventFirstEnter;
    flags = {true, true, true, true, true};
    Tutorial::TutorialManager::IsTutorial = true;
    Fire(GameEvents::Msg_ShowSkipNightEvent, true);
    world.Seconds(0.5);
    // The tutorial must not use up the hint: the flag stays true and no kind is recorded as
    // entered.
    EXPECT_TRUE(flags[4]);
    EXPECT_EQ(events->eventEnterId, -1);
    Tutorial::TutorialManager::IsTutorial = false;
    Arrive(AIActionEventType::VIPCarArrive);
    world.Seconds(0.5);
    EXPECT_FALSE(flags[1]);
    EXPECT_EQ(events->eventEnterId, 1);
    // The newest bubble is last, so back() is the VIP and not the night bubble above it.
    EXPECT_TRUE(Bubbles().back()->isFingersOpen);
    EXPECT_TRUE(Bubbles().back()->isEnterEnd);
    Arrive(AIActionEventType::VIPCarArrive);
    world.Seconds(0.5);
    // The flag was spent by the first VIP, so the second one arrives without the hint.
    EXPECT_FALSE(Bubbles().back()->isFingersOpen);
}

}  // namespace
