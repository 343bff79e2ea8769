/*
 * Checks the message bus: who receives a message, in what order, and what happens when the list of
 * receivers changes while a message is being delivered. Three probes write their tag and the
 * message name into one shared journal, and Fired() returns the journal of a single delivery for
 * comparison. A probe's reaction can be set to consume the message, throw, subscribe, unsubscribe
 * or fire again. Further tests cover receivers that are destroyed and the reset between worlds.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "tests/core/CoreWorld.h"

namespace {

// A plain receiver whose reaction each test sets; it writes its tag into a shared journal.
class Probe : public IMsgReceiver {
public:
    // The journal is held by reference, so it has to outlive the probe.
    Probe(std::string tag, std::vector<std::string>& journal) : tag(std::move(tag)), journal(journal) {}
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override {
        // Written before the reaction runs, so a probe that consumes the message or throws still
        // shows up as reached.
        journal.push_back(tag + ":" + msgName);
        lastArgs = args;
        // Without a reaction the probe returns false, which lets delivery go on to the next
        // receiver.
        return react ? react(msgName, args) : false;
    }
    std::string tag;
    std::vector<std::string>& journal;
    std::vector<std::any> lastArgs;
    std::function<bool(const std::string&, const std::vector<std::any>&)> react;
};

// A receiver whose lifetime belongs to the engine. It counts its calls itself and does not use the
// journal.
class ReceiverComponent : public engine::Component, public IMsgReceiver {
public:
    int calls = 0;
    bool OnMsgHandler(const std::string&, const std::vector<std::any>&) override {
        ++calls;
        return false;
    }
};

class Bus : public ::testing::Test {
protected:
    coretest::CoreWorld w;
    MsgDispatcher& bus = MsgDispatcher::GetInstance();
    // Has to be declared before the probes, which bind to it when they are made and are destroyed
    // before it.
    std::vector<std::string> journal;
    Probe a{"a", journal}, b{"b", journal}, c{"c", journal};

    void SubscribeAll(std::string_view name) {
        for (Probe* p : {&a, &b, &c}) bus.Subscribe(name, p);
    }
    std::vector<std::string> Fired(std::string_view name, const std::vector<std::any>& args = {}) {
        // Emptied first, so the result holds this delivery alone, including any messages fired
        // from inside it.
        journal.clear();
        bus.Fire(name, args);
        return journal;
    }
};

using J = std::vector<std::string>;

}  // namespace

TEST_F(Bus, DeliversInSubscriptionOrderWithTheSameArguments) {
    SubscribeAll("M");
    // Each argument has a different type, and any_cast succeeds only for the exact type. The value
    // 1 << 40 does not fit into 32 bits, so a narrowed copy would be noticed.
    std::vector<std::any> args{std::string("area"), 7, int64_t{1} << 40, 2.5, true};
    EXPECT_EQ(Fired("M", args), (J{"a:M", "b:M", "c:M"}));
    ASSERT_EQ(c.lastArgs.size(), 5u);
    EXPECT_EQ(std::any_cast<std::string>(c.lastArgs[0]), "area");
    EXPECT_EQ(std::any_cast<int>(c.lastArgs[1]), 7);
    EXPECT_EQ(std::any_cast<int64_t>(c.lastArgs[2]), int64_t{1} << 40);
    EXPECT_EQ(std::any_cast<double>(c.lastArgs[3]), 2.5);
    EXPECT_TRUE(std::any_cast<bool>(c.lastArgs[4]));
    EXPECT_EQ(Fired("m"), J{}) << "names are case-sensitive";
}

TEST_F(Bus, NeverSubscribedNameWarnsButAllUnsubscribedNameIsSilent) {
    bus.Fire(GameEvents::Msg_Login);
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(w.Log().Contains("Fire msg: msg has no receiver!Msg_Login"));

    bus.Subscribe("M", &a);
    // The name stays known with an empty list of receivers. That is what separates this silent
    // case from the warning above.
    bus.UnSubscribe("M", &a);
    w.Log().Clear();
    EXPECT_EQ(Fired("M"), J{});
    EXPECT_TRUE(w.Log().Entries().empty());
}

TEST_F(Bus, ConsumingReceiverStopsDeliveryWithAWarning) {
    SubscribeAll("M");
    b.react = [](auto&, auto&) { return true; };
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M"}));
    EXPECT_TRUE(w.Log().Contains("Fire msg: msg[M] has been stop fire!"));
}

TEST_F(Bus, ThrowingReceiverStopsDeliveryIsLoggedAndTheCallerGoesOn) {
    SubscribeAll("M");
    // A receiver reading an argument of the wrong type.
    b.react = [](auto&, const std::vector<std::any>& args) { return std::any_cast<int>(args.at(0)) > 0; };
    // The string "7" is not an int, so the cast throws inside the second probe. It is in the
    // journal because it writes before it reacts, and the third probe is not reached.
    EXPECT_EQ(Fired("M", {std::string("7")}), (J{"a:M", "b:M"}));
    auto entries = w.Log().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
    // Searching backwards from position 0 can match only at the start, so this checks how the line
    // begins.
    EXPECT_EQ(entries[0].text.rfind("fire error:", 0), 0u) << entries[0].text;
    EXPECT_NE(entries[0].text.find("bad_any_cast"), std::string::npos) << entries[0].text;
    // Out of range on a missing argument, and a non-standard exception.
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M"}));
    b.react = [](auto&, auto&) -> bool { throw 42; };
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M"}));
    // One line for each failure: the wrong type, the missing argument and the thrown number.
    EXPECT_EQ(w.Log().Count("fire error:"), 3u);
    b.react = nullptr;
    // All three are reached again, so a receiver that threw keeps its subscription.
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M", "c:M"}));
}

TEST_F(Bus, DuplicateSubscriptionIsRefusedWithAnInformationLine) {
    bus.Subscribe("M", &a);
    bus.Subscribe("M", &a);
    bus.Subscribe("N", &a);
    EXPECT_TRUE(w.Log().Contains("SubscribeMsg: recevier has been subscribed ,msg=M,recevier="));
    // Only the repeated subscription to "M" is reported, because the same receiver under another
    // name is not a duplicate.
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Info), 1u);
    EXPECT_EQ(Fired("M"), J{"a:M"});
    EXPECT_EQ(Fired("N"), J{"a:N"});
    EXPECT_TRUE(bus.Check("M", &a));
    EXPECT_FALSE(bus.Check("M", &b));
    EXPECT_FALSE(bus.Check("X", &a));
}

TEST_F(Bus, NullReceiversAreLoggedAndIgnored) {
    bus.Subscribe("M", nullptr);
    bus.UnSubscribe("M", nullptr);
    bus.UnSubscribe(nullptr);
    EXPECT_TRUE(w.Log().Contains("SubscribeMsg : recevier == null"));
    EXPECT_EQ(w.Log().Count("UnSubscribeMsg: recevier == null"), 2u);
    // One error comes from subscribing and two from the two forms of unsubscribing.
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(w.Log().Contains("Fire msg: msg has no receiver!M") == false);
    // The refused subscription left no entry for the name, so firing it warns as for a name that
    // was never subscribed.
    bus.Fire("M");
    EXPECT_TRUE(w.Log().Contains("Fire msg: msg has no receiver!M"));
}

TEST_F(Bus, UnsubscribingFromAllNamesAndClearAll) {
    SubscribeAll("M");
    bus.Subscribe("N", &b);
    bus.UnSubscribe("N", &a);  // not there: nothing happens
    // Without a name the receiver is taken out of every list. "N" had no other receiver and ends
    // up empty.
    bus.UnSubscribe(&b);
    EXPECT_EQ(Fired("M"), (J{"a:M", "c:M"}));
    EXPECT_EQ(Fired("N"), J{});
    bus.ClearAll();
    w.Log().Clear();
    bus.Fire("M");
    // Clearing forgets the names themselves, so the warning is back instead of the silence of an
    // emptied list.
    EXPECT_TRUE(w.Log().Contains("Fire msg: msg has no receiver!M"));
}

TEST_F(Bus, SelfUnsubscribeDuringDeliverySkipsTheNextReceiverOnce) {
    SubscribeAll("M");
    a.react = [this](auto&, auto&) {
        bus.UnSubscribe("M", &a);
        return false;
    };
    // Delivery goes by position. When the first probe removes itself, the second moves into
    // position 0, and the next position, 1, already holds the third. The second delivery runs over
    // the shortened list and skips nobody.
    EXPECT_EQ(Fired("M"), (J{"a:M", "c:M"}));
    EXPECT_EQ(Fired("M"), (J{"b:M", "c:M"}));
}

TEST_F(Bus, UnsubscribingAnEarlierReceiverDuringDeliveryAlsoShifts) {
    SubscribeAll("M");
    b.react = [this](auto&, auto&) {
        bus.UnSubscribe("M", &a);
        return false;
    };
    // The second probe is at position 1 when it removes the first. The list shrinks to two
    // entries, so the next position, 2, is past the end and the third probe is missed this once.
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M"}));
    EXPECT_EQ(Fired("M"), (J{"b:M", "c:M"}));
}

TEST_F(Bus, ReceiverSubscribedDuringDeliveryIsReachedInTheSameDelivery) {
    bus.Subscribe("M", &a);
    a.react = [this](auto&, auto&) {
        bus.Subscribe("M", &b);
        bus.Subscribe("Other", &c);  // a new name meanwhile leaves the delivery intact
        return false;
    };
    // The end of the list is looked up again as delivery goes on, so the probe added at the end is
    // still reached.
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M"}));
}

TEST_F(Bus, NestedFireRunsToItsEndBeforeTheOuterGoesOn) {
    SubscribeAll("Outer");
    bus.Subscribe("Inner", &c);
    bus.Subscribe("Inner", &a);
    a.react = [this](const std::string& name, auto&) {
        // Reacts to the outer name only. This probe also receives "Inner" and would otherwise fire
        // it again from within itself.
        if (name == "Outer") bus.Fire("Inner");
        return false;
    };
    EXPECT_EQ(Fired("Outer"), (J{"a:Outer", "c:Inner", "a:Inner", "b:Outer", "c:Outer"}));
}

TEST_F(Bus, EndlessNestingIsCutWithAnError) {
    bus.Subscribe("Loop", &a);
    a.react = [this](auto&, auto&) {
        bus.Fire("Loop");
        return false;
    };
    bus.Fire("Loop");
    // The probe is reached 64 times, each call nested in the one before. The next message is
    // dropped with a single error, and then all the calls return normally.
    EXPECT_EQ(journal.size(), 64u);
    EXPECT_EQ(w.Log().Count("Fire msg: msg[Loop] dropped: messages nested too deep"), 1u);
}

TEST_F(Bus, DestroyedPlainReceiverLeavesEveryListAndNoLaterReceiverIsSkipped) {
    // Held by a pointer so that the test can destroy this probe in the middle of a delivery.
    auto gone = std::make_unique<Probe>("x", journal);
    bus.Subscribe("M", &a);
    bus.Subscribe("M", gone.get());
    bus.Subscribe("M", &b);
    bus.Subscribe("N", gone.get());
    a.react = [&gone](auto&, auto&) {
        gone.reset();  // destroyed in the middle of a delivery
        return false;
    };
    // The destroyed probe was at position 1. The last one moves into its place and is the next to
    // be reached.
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M"}));
    a.react = nullptr;
    EXPECT_EQ(Fired("M"), (J{"a:M", "b:M"}));
    // The probe was the only receiver of "N", and its destruction removed it there too, although
    // no test code unsubscribed it.
    EXPECT_EQ(Fired("N"), J{});
}

TEST_F(Bus, DestroyedComponentReceiverIsNeverCalled) {
    auto& obj = engine::SceneObject::Create("Listener");
    auto& comp = obj.AddComponent<ReceiverComponent>();
    // The reference notices when the component is gone. The plain variable must not be used after
    // the destruction below.
    engine::Ref<ReceiverComponent> ref(comp);
    bus.Subscribe("M", &comp);
    bus.Subscribe("M", &a);
    bus.Fire("M");
    EXPECT_EQ(comp.calls, 1);
    engine::SceneObject::Destroy(&obj);
    // One engine step lets the destruction finish before the checks.
    w.Engine().Step(1.0 / 32);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Fired("M"), J{"a:M"});
}

TEST(BusAcrossWorlds, ResetGivesTheNextWorldAnEmptyBus) {
    std::vector<std::string> journal;
    // The probe outlives the first world and is never unsubscribed, so only the end of that world
    // can have removed it from the bus.
    Probe p("p", journal);
    {
        coretest::CoreWorld w;
        MsgDispatcher::GetInstance().Subscribe("M", &p);
    }
    coretest::CoreWorld w;
    MsgDispatcher::GetInstance().Fire("M");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(w.Log().Contains("Fire msg: msg has no receiver!M"));
}
