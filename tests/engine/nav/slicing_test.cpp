/*
 * Checks how path requests made in the same frame are shared out over later frames when a floor
 * has a per-frame limit. Agents ask together, the world is stepped, and after each step the tests
 * read which agents have left the pending state. Order of asking decides who is served first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NavFixture.h"

using namespace engine;
using namespace navtest;

namespace {

TEST(NavPathSlicing, RequestsOfOneFrameCompleteOverCeilOfNOverSliceFrames) {
    struct Case {
        int agents, slice;
    };
    for (Case c : std::vector<Case>{{10, 4}, {12, 4}, {1, 32}, {300, 32}, {5, 1}}) {
        SCOPED_TRACE(std::to_string(c.agents) + " agents, slice " + std::to_string(c.slice));
        testsupport::World w;
        Floor(c.slice);
        std::vector<NavAgent*> agents;
        for (int i = 0; i < c.agents; ++i)
            agents.push_back(&Agent("walker", {-9.0f + 0.06f * static_cast<float>(i % 300), 0, -9}));
        w.Step();
        for (NavAgent* a : agents) ASSERT_TRUE(a->SetDestination({8, 0, 8}));
        // Division rounded up: 10 agents at slice 4 give (10 + 3) / 4 = 3 frames, with 4, 8 and
        // then 10 paths done.
        int frames = (c.agents + c.slice - 1) / c.slice;
        for (int f = 1; f <= frames; ++f) {
            w.Step();
            int done = 0;
            for (size_t i = 0; i < agents.size(); ++i) {
                bool ready = !agents[i]->pathPending() && agents[i]->hasPath();
                done += ready;
                // First asked, first served.
                EXPECT_EQ(ready, static_cast<int>(i) < f * c.slice) << "agent " << i << " frame " << f;
            }
            EXPECT_EQ(done, std::min(c.agents, f * c.slice));
        }
    }
}

TEST(NavPathSlicing, AskingAgainWhilePendingKeepsOnePlaceInLine) {
    testsupport::World w;
    Floor(1);
    NavAgent& a = Agent("a", {-5, 0, 0});
    NavAgent& b = Agent("b", {5, 0, 0});
    w.Step();
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    ASSERT_TRUE(b.SetDestination({0, 0, 5}));
    ASSERT_TRUE(a.SetDestination({0, 0, -5}));  // a new destination before the path came
    w.Step();
    // The limit is 1, so a is served before b although its latest call came after b's.
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(b.pathPending());
    EXPECT_NEAR(a.corners().back().z, -5, 1e-4f);
    w.Step();
    EXPECT_FALSE(b.pathPending());
}

}  // namespace
