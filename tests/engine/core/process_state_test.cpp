/*
 * Checks the registry through which process-wide state is put back to its beginning. A Slot pairs
 * a name with a reset function; Arm enters it, and ResetAll runs the entered resets and takes them
 * out again, except for permanent ones. The order depends on rank first and on the order of arming
 * second. The program's own slots share the registry, so the tests filter by the "test." prefix
 * and compare only their own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

using engine::ProcessState;

namespace {

// The resets of this test's slots, in the order they ran (the program's own slots run too).
std::vector<std::string> ran;

// Names of this file's slots in the order the registry lists them; rfind at position 0 is a
// starts-with test.
std::vector<std::string> OursJoined() {
    std::vector<std::string> out;
    for (const std::string& name : ProcessState::Joined())
        if (name.rfind("test.", 0) == 0) out.push_back(name);
    return out;
}

struct Case {
    const char* what;
    std::vector<std::string> armed;  // in the order the state is made
    std::vector<std::string> order;  // the order of the resets
};

}  // namespace

TEST(ProcessState, ResetsTheNewestFirstWithinARankAndLowerRanksFirst) {
    ProcessState::Slot a("test.a", [] { ran.push_back("test.a"); });
    ProcessState::Slot b("test.b", [] { ran.push_back("test.b"); });
    ProcessState::Slot c("test.c", [] { ran.push_back("test.c"); });
    ProcessState::Slot engineSide("test.engine", [] { ran.push_back("test.engine"); }, ProcessState::kEngine);
    ProcessState::Slot registry("test.registry", [] { ran.push_back("test.registry"); }, ProcessState::kGameRegistry);
    // The slots are made once and armed in a different order per case. Any name not listed falls
    // through to the registry slot.
    const auto slot = [&](const std::string& name) -> ProcessState::Slot& {
        if (name == "test.a") return a;
        if (name == "test.b") return b;
        if (name == "test.c") return c;
        if (name == "test.engine") return engineSide;
        return registry;
    };
    // In the last case, test.a goes first although the registry was armed before it and the engine
    // slot after it: the default rank comes before kGameRegistry, and that before kEngine.
    const Case cases[] = {
        {"made a, b, c", {"test.a", "test.b", "test.c"}, {"test.c", "test.b", "test.a"}},
        {"made c, a, b", {"test.c", "test.a", "test.b"}, {"test.b", "test.a", "test.c"}},
        {"the engine's made first", {"test.engine", "test.a", "test.b"}, {"test.b", "test.a", "test.engine"}},
        {"a registry made before a singleton", {"test.registry", "test.a", "test.engine"},
         {"test.a", "test.registry", "test.engine"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ran.clear();
        for (const auto& name : k.armed) slot(name).Arm();
        // Joined already lists the slots in reset order, so it can be compared with the same list
        // as the run itself.
        EXPECT_EQ(OursJoined(), k.order);
        ProcessState::ResetAll();
        EXPECT_EQ(ran, k.order);
        EXPECT_TRUE(OursJoined().empty());
    }
}

TEST(ProcessState, AResetStateJoinsAgainOnlyWhenMadeAgainWhileAPermanentOneStays) {
    int made = 0, forever = 0;
    ProcessState::Slot once("test.once", [&] { ++made; });
    // The last argument makes the slot permanent: it is listed without an Arm.
    ProcessState::Slot kept("test.kept", [&] { ++forever; }, ProcessState::kGameRegistry, true);
    once.Arm();
    once.Arm();  // made twice counts once
    EXPECT_EQ(OursJoined(), (std::vector<std::string>{"test.once", "test.kept"}));
    ProcessState::ResetAll();
    // By now test.once has left, so this second reset reaches only the permanent slot.
    ProcessState::ResetAll();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(forever, 2);
    EXPECT_FALSE(once.Armed());
    EXPECT_EQ(OursJoined(), std::vector<std::string>{"test.kept"});

    once.Arm();
    ProcessState::ResetAll();
    EXPECT_EQ(made, 2);

    // Reset by hand: it leaves, and the next reset does not run it; a permanent one stays.
    once.Arm();
    once.Disarm();
    kept.Disarm();
    ProcessState::ResetAll();
    EXPECT_EQ(made, 2);
    // One for each of the four ResetAll calls, as Disarm does not remove a permanent slot.
    EXPECT_EQ(forever, 4);
}

TEST(ProcessState, StateMadeAgainByAResetIsResetInAFurtherPass) {
    int innerResets = 0;
    ProcessState::Slot inner("test.inner", [&] { ++innerResets; });
    // The outer one is older, so it goes later; its teardown reaches for the inner one again.
    ProcessState::Slot outer("test.outer", [&] { inner.Arm(); });
    outer.Arm();
    inner.Arm();
    ProcessState::ResetAll();
    // Inner is newer and is reset first; outer's reset then arms it again, and a further pass
    // resets it a second time.
    EXPECT_EQ(innerResets, 2);
    EXPECT_TRUE(OursJoined().empty());
}

TEST(ProcessState, AResetThatFailsOrNeverEndsIsLoggedAndTheOthersStillRun) {
    engine::LogCapture log;
    bool afterRan = false;
    ProcessState::Slot after("test.after", [&] { afterRan = true; });
    // Armed after test.after and therefore reset before it, so the throw comes while the other is
    // still waiting.
    ProcessState::Slot failing("test.failing", [] { throw std::runtime_error("broken teardown"); });
    after.Arm();
    failing.Arm();
    ProcessState::ResetAll();
    EXPECT_TRUE(afterRan);
    EXPECT_TRUE(log.Contains("process state: resetting test.failing failed: broken teardown"));

    // Filled in once the slot exists; the lambda reads it only when a reset runs.
    ProcessState::Slot* self = nullptr;
    int passes = 0;
    ProcessState::Slot again("test.again", [&] {
        ++passes;
        self->Arm();
    });
    self = &again;
    again.Arm();
    ProcessState::ResetAll();  // returns
    EXPECT_GE(passes, 2);
    // A slot that arms itself in each reset would keep the passes going without end, so their
    // number is limited.
    EXPECT_LE(passes, 8);
    EXPECT_TRUE(log.Contains("process state: still made again after"));
    EXPECT_TRUE(log.Contains("test.again"));
    // Its last reset armed it once more, so it is still entered after ResetAll has given up.
    again.Disarm();
}

TEST(ProcessState, ASlotThatGoesAwayLeavesTheRegistry) {
    {
        ProcessState::Slot gone("test.gone", [] { ran.push_back("test.gone"); });
        gone.Arm();
    }
    // Cleared after the slot's scope has ended, so the list shows just what ResetAll runs.
    ran.clear();
    EXPECT_TRUE(OursJoined().empty());
    ProcessState::ResetAll();
    EXPECT_TRUE(ran.empty());
}
