/*
 * Checks that a LogCapture records entries with their levels and loses none when several threads
 * log at once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureSeesLevelsAndSwitch) {
    LogCapture cap;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::SetEnabled(false);
    Log::Error("hidden");
    // The switch is static, so it is turned back on for the tests that follow.
    Log::SetEnabled(true);
    EXPECT_EQ(cap.Entries().size(), 3u);
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(cap.Contains("hidden"));
}

TEST(Log, SafeFromManyThreads) {
    LogCapture cap;
    Log::SetStderr(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) Log::Info("line");
        });
    for (auto& t : threads) t.join();
    // 4 threads with 500 lines each.
    EXPECT_EQ(cap.Count("line"), 2000u);
}
