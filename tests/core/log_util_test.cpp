/*
 * Checks the exact text and level that the two logging helpers, LogUtil and LogUtil_dvk, hand to
 * the engine log. The first test runs a table of functions that write, and the second covers those
 * that stay silent and the engine's global switch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/LogUtil.h"
#include "core/LogUtil_dvk.h"
#include "engine/core/Log.h"

namespace {
// The expected entry is the prefix, the message and the suffix joined together. Only the socket
// line has no closing markup.
struct Case {
    const char* name;
    std::function<void(std::string_view)> write;
    engine::LogLevel level;
    std::string prefix, suffix;
};
}  // namespace

TEST(LogUtil, EachLevelWritesItsPrefixAndMarkup) {
    engine::Log::SetStderr(false);
    const std::vector<Case> cases{
        {"I", LogUtil::I, engine::LogLevel::Info, "I-----<color=green>", "</color>"},
        {"U", LogUtil::U, engine::LogLevel::Info, "U-----<color=blue>", "</color>"},
        {"W", LogUtil::W, engine::LogLevel::Warning, "W-----<color=yellow>", "</color>"},
        {"E", LogUtil::E, engine::LogLevel::Error, "E-----<color=red>", "</color>"},
        {"dvk.I", LogUtil_dvk::I, engine::LogLevel::Info, "I-----<color=green>", "</color>"},
        {"dvk.U", LogUtil_dvk::U, engine::LogLevel::Info, "U-----<color=blue>", "</color>"},
        {"dvk.W", LogUtil_dvk::W, engine::LogLevel::Warning, "W-----<color=yellow>", "</color>"},
        {"dvk.LogError", LogUtil_dvk::LogError, engine::LogLevel::Error, "E-----<color=red>", "</color>"},
        {"dvk.LogSocket", LogUtil_dvk::LogSocket, engine::LogLevel::Info, "Socket----:", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty message still has to give one entry, made of the markup alone.
        for (std::string msg : {"7022 a023", ""}) {
            // A fresh capture for each message lets the test demand exactly one entry.
            engine::LogCapture log;
            c.write(msg);
            auto entries = log.Entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].level, c.level);
            EXPECT_EQ(entries[0].text, c.prefix + msg + c.suffix);
        }
    }
}

TEST(LogUtil, SilentOperationsAndTheGlobalSwitch) {
    engine::Log::SetStderr(false);
    engine::LogCapture log;
    // These four write nothing even while logging is switched on.
    LogUtil::V("v");
    LogUtil::D("d");
    LogUtil_dvk::D("d");
    LogUtil_dvk::Log("log");
    EXPECT_TRUE(log.Entries().empty());
    engine::Log::SetEnabled(false);
    LogUtil::I("i");
    LogUtil::E("e");
    LogUtil_dvk::LogSocket("s");
    LogUtil_dvk::LogError("e");
    // The switch is global, so it goes back on before the check and later tests can log again.
    engine::Log::SetEnabled(true);
    EXPECT_TRUE(log.Entries().empty());
}
