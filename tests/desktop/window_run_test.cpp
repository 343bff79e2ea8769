// The game run in its window on a virtual X server: the screenshot of the last frame at the
// size asked for, the way a run without any display ends, and the map's picture once the
// start-up road leads there offline.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/Palette.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/desktop/OffscreenTarget.h"
#include "tests/desktop/ScreenshotFile.h"

namespace {

namespace fs = std::filesystem;
using desktop::Palette;
using desktoptest::Pixel;

using testsupport::Execute;
using testsupport::Outcome;

std::string Resort() { return std::string(RESORT_BINARY_DIR) + "/src/resort"; }

using Picture = desktoptest::ScreenshotFile;

TEST(WindowRun, WithoutADisplayItSaysSoInOneLineAndExitsTwo) {
    testsupport::TempDir dir;
    Outcome r = Execute("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + Resort() + "' --seconds 1 --data '" +
                        dir.Str() + "/data'",
                    dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("resort: no display to open the window on", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("--headless runs without one"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(WindowRun, ScreenshotNeedsTheWindow) {
    testsupport::TempDir dir;
    Outcome r = Execute("'" + Resort() + "' --headless --seconds 1 --screenshot '" + dir.Str() + "/shot.png'", dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.Path() / "shot.png"));
}

class WindowShot : public ::testing::Test {
protected:
    testsupport::VirtualDisplay display;
    testsupport::TempDir dir;
    void SetUp() override {
        if (!display.Ok()) {
            // Asked for, the window tests fail without a display; else they wait for one.
            if (testsupport::VirtualDisplay::Required()) FAIL() << "no virtual X server: " << display.Error();
            GTEST_SKIP() << "no virtual X server: " << display.Error();
        }
    }
    Outcome Shoot(const std::string& options, const std::string& file) {
        return Execute("'" + Resort() + "' " + options + " --screen 360x640 --data '" + dir.Str() + "/data' --screenshot '" +
                       (dir.Path() / file).string() + "'",
                   dir);
    }
};

// The start scene for a second: the window at the size asked for, the picture written when
// the run ends, and the run ending as a quit does (the preferences saved).
TEST_F(WindowShot, TheLastFrameIsWrittenAtTheScreenSize) {
    Outcome r = Shoot("--seconds 1", "start.png");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("resort: screenshot written to"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "prefs.json")) << "the preferences were not saved";
    Picture shot(dir.Path() / "start.png");
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    EXPECT_EQ(shot.Width(), 360);
    EXPECT_EQ(shot.Height(), 640);
    // The start scene's screen is drawn over the background: the login screen, and with no game
    // server to reach, the connection-loss box over it.
    const int background = shot.Count([](const auto& p) { return p.Near(Palette::kBackground); });
    EXPECT_LT(background, shot.Width() * shot.Height()) << "nothing but the background was drawn";
}

// Before the map loads, the loading page shows its notice: light text left of the spinner at
// the middle of the screen, and no map yet.
TEST_F(WindowShot, TheLoadingPageShowsItsNoticeBeforeTheMapLoads) {
    Outcome r = Shoot("--seconds 0.1 --offline", "loading.png");
    ASSERT_EQ(r.code, 0) << r.err;
    Picture shot(dir.Path() / "loading.png");
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    int text = 0;
    for (int y = 290; y < 360; ++y)
        for (int x = 0; x < 100; ++x) {
            Pixel p = shot.At(x, y);
            text += (p.r + p.g + p.b) / 3 > 120;
        }
    EXPECT_GT(text, 20) << "the notice's text";
    EXPECT_EQ(shot.Count([](const Pixel& p) { return p.Near(Palette::kGround); }), 0) << "the map is not shown yet";
}

TEST_F(WindowShot, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Outcome r = Shoot("--seconds 0.1", "no-such-folder/shot.png");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("resort: cannot write the screenshot"), std::string::npos) << r.err;
}

// Ten seconds offline reach the map: the ground and the regions show in their colours.
// Needs the start-up road's --offline run (the in-process map picture test checks places).
TEST_F(WindowShot, TenSecondsOfflineShowTheMap) {
    Outcome help = Execute("'" + Resort() + "' --help", dir);
    if (help.out.find("--offline") == std::string::npos) GTEST_SKIP() << "this build has no --offline run";
    Outcome r = Shoot("--seconds 10 --offline", "map.png");
    ASSERT_EQ(r.code, 0) << r.err;
    Picture shot(dir.Path() / "map.png");
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    EXPECT_EQ(shot.Width(), 360);
    EXPECT_EQ(shot.Height(), 640);
    int ground = shot.Count([](const Pixel& p) { return p.Near(Palette::kGround); });
    EXPECT_GT(ground, 0) << "the ground shows where nothing covers it";
    int regions = shot.Count([](const Pixel& p) {
        for (engine::Color c : Palette::RegionColors())
            if (p.Near(c)) return true;
        return false;
    });
    EXPECT_GT(regions, 0) << "a region shows in its colour";
}

}  // namespace
