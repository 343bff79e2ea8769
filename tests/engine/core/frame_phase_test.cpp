// Hooks of the BeforeFrame phase run before the frame takes in what arrived from outside, so
// a result waited for there is finished in that same frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "support/World.h"

namespace {

TEST(FramePhases, AResultWaitedForBeforeTheFrameIsFinishedInThatFrame) {
    testsupport::World world;
    std::vector<std::string> order;
    world.Engine().AddHook(engine::FramePhase::FrameStart, [&] { order.push_back("start"); });
    world.Engine().AddHook(engine::FramePhase::BeforeFrame, [&] { order.push_back("before"); });
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "start"}));

    const auto file = world.Dir().Write("local.txt", "bytes");
    auto& http = world.Engine().Http();
    auto op = http.Get(file.string());
    int waited = world.Engine().AddHook(engine::FramePhase::BeforeFrame, [&] {
        while (http.Arrived() < http.Pending()) ASSERT_TRUE(http.WaitForArrival(30));
    });
    world.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->body, "bytes");
    world.Engine().RemoveHook(waited);
}

}  // namespace
