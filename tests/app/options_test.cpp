/*
 * Checks the command line parser through its two outcomes: a filled options object, or an empty
 * result with a message in error. Accepted lines are compared field by field, while refused ones
 * must give a message that names the offending option or value. The tables of bad lines mark the
 * limits of what is accepted, so a change to the parser's rules or wording shows up here.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

// Uses ASSERT_TRUE on each result because the following lines dereference it; an EXPECT would
// carry on into an empty optional.
TEST(Options, GoodLines) {
    std::string error;
    auto o = ParseOptions({"--headless", "--seconds", "5", "--fps", "60", "--data", "/tmp/x", "--log", "l.txt"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seconds, 5);
    EXPECT_EQ(o->fps, 60);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->logFile, "l.txt");
    auto shot = ParseOptions({"--seconds", "1", "--screenshot", "out/shot.png"}, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->screenshotFile, "out/shot.png");
    auto d = ParseOptions({}, error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fps, 32);
    // Any negative value means that no run time was given. It cannot be confused with user input,
    // since --seconds -1 is refused.
    EXPECT_LT(d->seconds, 0);
    EXPECT_EQ(d->screenshotFile, "");
    // The longest run that still counts its frames: 1e18 of them.
    auto longest = ParseOptions({"--fps", "1000", "--seconds", "1e15"}, error);
    ASSERT_TRUE(longest) << error;
    // 1e15 seconds at 1000 frames per second is 1e18 frames, which is still accepted. The double
    // holds 1e15 exactly, so plain equality is sound.
    EXPECT_EQ(longest->seconds, 1e15);
}

// The frame limit depends on two options together: 1.1e15 seconds at 1000 fps is 1.1e18 frames and
// is refused, though the same option passes with 1e15. Both orders are listed so that the check
// cannot depend on which option was read first.
TEST(Options, BadLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "abc"}, "abc"},
        {{"--seconds", "-1"}, "-1"},
        {{"--seconds", "inf"}, "'inf'"},
        {{"--seconds", "nan"}, "'nan'"},
        {{"--seconds", "1e400"}, "'1e400'"},
        // Finite, but too many frames to count, whichever option comes first.
        {{"--seconds", "1e300"}, "--seconds needs a number of seconds >= 0, not '1e300'"},
        {{"--seconds", "1e16", "--fps", "1000"}, "--seconds needs a number of seconds >= 0, not '1e16'"},
        {{"--fps", "1000", "--seconds", "1.1e15"}, "--seconds needs a number of seconds >= 0, not '1.1e15'"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "2.5"}, "2.5"},
        {{"--data"}, "--data"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        // Nothing is drawn without the window, in either order.
        {{"--headless", "--screenshot", "s.png"}, "--screenshot needs the window"},
        {{"--screenshot", "s.png", "--headless"}, "--screenshot needs the window"},
    };
    for (auto& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The message has to stay on a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(Options, ScreenSize) {
    std::string error;
    auto d = ParseOptions({}, error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->screenWidth, 1080);
    EXPECT_EQ(d->screenHeight, 1920);
    auto o = ParseOptions({"--screen", "1080x2340"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->screenWidth, 1080);
    EXPECT_EQ(o->screenHeight, 2340);
    // Each entry breaks one part of the form: a missing side, a zero or negative size, a capital
    // X, a plus sign, a fraction, a third number, too large a width, or a leading space.
    for (const char* bad : {"1080", "1080x", "x1920", "0x1920", "1080x-5", "1080X1920", "+1080x1920", "10.5x20",
                            "1080x1920x3", "99999x10", " 1080x1920"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseOptions({"--screen", bad}, error));
        EXPECT_NE(error.find("--screen"), std::string::npos) << error;
        // Searching with the quotes included proves that the value is repeated whole, even its
        // leading space.
        EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
    }
    EXPECT_FALSE(ParseOptions({"--screen"}, error));
    EXPECT_NE(error.find("needs a value"), std::string::npos);
}

TEST(Options, StartRoad) {
    std::string error;
    auto d = ParseOptions({}, error);
    ASSERT_TRUE(d);
    // With no options the game is online, and both server fields stay empty instead of holding a
    // default address.
    EXPECT_FALSE(d->offline);
    EXPECT_EQ(d->mode, "AssetBundler");
    EXPECT_TRUE(d->serverHost.empty());
    EXPECT_TRUE(d->assetServer.empty());

    auto o = ParseOptions({"--server", "game.example-1.net:9001", "--mode", "LocalAssetBundler", "--asset-server",
                           "https://127.0.0.1:8443/"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->serverHost, "game.example-1.net");
    EXPECT_EQ(o->serverPort, 9001);
    EXPECT_EQ(o->mode, "LocalAssetBundler");
    // The trailing slash given on the command line is dropped, while the scheme and port are kept.
    EXPECT_EQ(o->assetServer, "https://127.0.0.1:8443");
    auto off = ParseOptions({"--offline", "--mode", "Editor", "--asset-server", "http://assets"}, error);
    ASSERT_TRUE(off) << error;
    EXPECT_TRUE(off->offline);
    EXPECT_EQ(off->mode, "Editor");
    EXPECT_EQ(off->assetServer, "http://assets");

    // Port 65536 is one past the highest possible port, and 0 is refused as well. An asset server
    // must be only scheme, host and optional port, so a path or a user name fails. Modes are case
    // sensitive.
    const struct {
        std::vector<std::string> args;
        std::string mentions;
    } bad[] = {
        {{"--server"}, "--server needs a value"},
        {{"--server", "127.0.0.1"}, "'127.0.0.1'"},
        {{"--server", "127.0.0.1:65536"}, "'127.0.0.1:65536'"},
        {{"--server", "127.0.0.1:x"}, "'127.0.0.1:x'"},
        {{"--server", "a b:1"}, "'a b:1'"},
        {{"--mode", "assetbundler"}, "'assetbundler'"},
        {{"--asset-server", "ftp://h"}, "'ftp://h'"},
        {{"--asset-server", "http://"}, "'http://'"},
        {{"--asset-server", "http://h/Hotel"}, "'http://h/Hotel'"},
        {{"--asset-server", "http://u@h"}, "'http://u@h'"},
        {{"--asset-server", "http://h:0"}, "'http://h:0'"},
        {{"--offline", "--server", "h:1"}, "--offline and --server"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.mentions);
        // error is shared by the whole loop, so each refusal must write its own message for the
        // next check to pass.
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(Options, DevelopmentScenesOnlyWhenAsked) {
    std::string error;
    struct Case {
        std::vector<std::string> args;
        const char* scene;  // nullptr: refused
    };
    // Loading is the normal start scene but not a valid value for --dev-scene, and the short names
    // are case sensitive.
    const Case cases[] = {
        {{}, "Loading"},
        {{"--dev-scene", "editor"}, "MapEditor"},
        {{"--dev-scene", "drivers", "--headless"}, "TestDrivers"},
        {{"--dev-scene", "Editor"}, nullptr},
        {{"--dev-scene", "Loading"}, nullptr},
        {{"--dev-scene"}, nullptr},
    };
    for (const Case& c : cases) {
        // back() on an empty vector is undefined, hence the separate label for the case without
        // arguments.
        SCOPED_TRACE(c.args.empty() ? "no options" : c.args.back());
        auto o = ParseOptions(c.args, error);
        if (!c.scene) {
            EXPECT_FALSE(o);
            EXPECT_NE(error.find("--dev-scene"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->StartScene(), c.scene);
    }
    EXPECT_NE(OptionsUsage().find("--dev-scene"), std::string::npos);
}
