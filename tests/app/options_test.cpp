#include <gtest/gtest.h>

#include "app/Options.h"

TEST(Options, GoodLines) {
    std::string error;
    auto o = ParseOptions({"--headless", "--seconds", "5", "--fps", "60", "--data", "/tmp/x", "--log", "l.txt"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seconds, 5);
    EXPECT_EQ(o->fps, 60);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->logFile, "l.txt");
    auto d = ParseOptions({}, error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fps, 32);
    EXPECT_LT(d->seconds, 0);
}

TEST(Options, BadLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "abc"}, "abc"},
        {{"--seconds", "-1"}, "-1"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "2.5"}, "2.5"},
        {{"--data"}, "--data"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
