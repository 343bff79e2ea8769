// The log of normal play stays readable: the first game hour of map 1 with its own population
// (the opening, the guests, staff and vehicles at work) writes no warning or error line more than
// 8 times and no info line more than 200 times, lines compared whole. A line that a routine, a
// heartbeat or every person that comes and goes repeats floods past these.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "characters/NewAIAssetLoad.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "tests/characters/Map1PeopleFixture.h"

namespace {

struct Budget {
    engine::LogLevel level;
    const char* name;
    size_t most;
};
constexpr Budget kBudgets[] = {
    {engine::LogLevel::Info, "info", 200}, {engine::LogLevel::Warning, "warning", 8}, {engine::LogLevel::Error, "error", 8}};

class Map1LogBudget : public map1test::Map1People {};

TEST_F(Map1LogBudget, TheFirstGameHourRepeatsNoLineBeyondItsLevelsBudget) {
    server.Reply("9998", {{"a003", "39320"}});
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    NewAIAssetLoad::Init();
    ASSERT_TRUE(LoadMap1(bus));
    GlobalDataManater::Instance().SetGameTime(6, 0);
    auto& clock = GlobalDataManater::Instance();
    int minutes = 0, lastTotal = clock.TotalMinutes();
    const long bound = static_cast<long>(2 * 60 * GlobalDataManater::MinuteInterval / world.FrameTime());
    for (long f = 0; f < bound && minutes < 60; ++f) {
        world.Step();
        // A heartbeat that went out waits, on the wall clock and without a frame, for its answer.
        if (socket->m_requestHeart) {
            ASSERT_TRUE(testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 10)) << "no heartbeat answer";
        }
        if (clock.TotalMinutes() != lastTotal) ++minutes;
        lastTotal = clock.TotalMinutes();
    }
    ASSERT_EQ(minutes, 60);

    std::map<std::pair<engine::LogLevel, std::string>, size_t> counts;
    for (const auto& e : world.Log().Entries()) ++counts[{e.level, e.text}];
    size_t lines = 0;
    for (const auto& [key, n] : counts) {
        lines += n;
        for (const Budget& b : kBudgets)
            if (key.first == b.level && n > b.most)
                ADD_FAILURE() << n << " times (at most " << b.most << ") the " << b.name << " line: " << key.second;
    }
    EXPECT_GT(lines, 100u);  // the hour was played and logged
}

}  // namespace
