/*
 * Checks MsgSystem through handlers that record their calls in locals of the test: one test covers
 * call order and removal by id, the other what Clear leaves. Each test builds a CoreWorld before
 * it registers anything. The handlers capture the locals by reference, so they may run only while
 * the test body is alive.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/MsgSystem.h"
#include "tests/core/CoreWorld.h"

TEST(MsgSystem, HandlersRunInOrderAddedAndRemoveByTheirId) {
    coretest::CoreWorld w;
    std::vector<std::string> calls;
    int first = MsgSystem::Add("E", [&](const std::vector<std::any>& arg) {
        calls.push_back("1:" + std::any_cast<std::string>(arg.at(0)));
    });
    MsgSystem::Add("E", [&](const std::vector<std::any>&) { calls.push_back("2"); });
    MsgSystem::Dispatch("E", {std::string("x")});
    EXPECT_EQ(calls, (std::vector<std::string>{"1:x", "2"}));
    MsgSystem::Remove("E", first);
    // The id is one Add gave out, but the name has no handlers; the call must change nothing and
    // log nothing.
    MsgSystem::Remove("Unknown", first);
    calls.clear();
    MsgSystem::Dispatch("E");
    MsgSystem::Dispatch("Nobody");
    EXPECT_EQ(calls, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(w.Log().Entries().empty()) << "dispatching an unknown name is silent";
}

TEST(MsgSystem, ClearKeepsOnlyPersistentNames) {
    coretest::CoreWorld w;
    int kept = 0, dropped = 0;
    MsgSystem::Add("Kept", [&](const std::vector<std::any>&) { ++kept; });
    MsgSystem::Add("Dropped", [&](const std::vector<std::any>&) { ++dropped; });
    MsgSystem::MarkAsPersistent("Kept");
    MsgSystem::Clear();
    MsgSystem::Dispatch("Kept");
    MsgSystem::Dispatch("Dropped");
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}
