// The window in this process on a virtual X server: the GUI pass draws the recorded buttons
// and a click on one comes back as its press, a resize becomes the engine's screen size, and
// closing the window is a quit request.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "desktop/Palette.h"
#include "desktop/Window.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "support/VirtualDisplay.h"
#include "support/TempDir.h"
#include "support/World.h"
#include "tests/desktop/OffscreenTarget.h"

namespace {

// Records one button in each GUI pass and counts its presses.
class ButtonPanel : public engine::Component {
public:
    int presses = 0;
    void Awake() override { SetReceivesGui(true); }
    void OnGUI() override {
        if (engine::Gui::Button({40, 30, 120, 40}, "Build")) ++presses;
    }
};

// Records one text field over a text it keeps.
class FieldPanel : public engine::Component {
public:
    std::string text = "7";
    void Awake() override { SetReceivesGui(true); }
    void OnGUI() override { text = engine::Gui::TextField({40, 30, 120, 24}, text, 4); }
};

class WindowTest : public ::testing::Test {
protected:
    testsupport::VirtualDisplay display;
    void SetUp() override {
        if (!display.Ok()) {
            // Asked for, the window tests fail without a display; else they wait for one.
            if (testsupport::VirtualDisplay::Required()) FAIL() << "no virtual X server: " << display.Error();
            GTEST_SKIP() << "no virtual X server: " << display.Error();
        }
        testsupport::VirtualDisplay::IgnoreWindowLibraryLeaks();
    }
};

void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus());
    SDL_PushEvent(&e);
}

// The window the test opened, or null.
SDL_Window* ShownWindow() {
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 8 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    return shown;
}

// A press and release at a point of the window, the pointer moved there for real first, as the
// GUI reads its position from the window system; the frames after the release are the caller's.
void ClickInWindow(testsupport::World& world, SDL_Window* shown, int x, int y) {
    SDL_SetWindowInputFocus(shown);
    SDL_WarpMouseInWindow(shown, x, y);
    world.Step(3);
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    world.Step(2);
    PushButton(SDL_MOUSEBUTTONUP, x, y);
}

// The first window shows the whole screen: at its size when the display's usable area holds
// it with the window's frame, else smaller at the screen's aspect.
TEST(WindowFirstSize, FitsTheUsableAreaAtTheScreensAspect) {
    struct Case {
        int width, height, areaWidth, areaHeight;
        bool scaled;
    };
    const Case cases[] = {{1080, 1920, 1920, 1080, true},  {1080, 1920, 2400, 2400, false},
                          {540, 960, 1920, 1080, false},   {540, 960, 1366, 768, true},
                          {1920, 1080, 1280, 1024, true},  {360, 640, 1280, 1024, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " + std::to_string(c.areaWidth) +
                     "x" + std::to_string(c.areaHeight));
        desktop::Window::Size s = desktop::Window::FirstSize(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_LE(s.width, c.areaWidth - 16);
        EXPECT_LE(s.height, c.areaHeight - 48) << "room for the title bar";
        EXPECT_NEAR(static_cast<double>(s.width) / s.height, static_cast<double>(c.width) / c.height, 0.01) << "the aspect";
        if (c.scaled) {
            EXPECT_LT(s.scale, 1);
            EXPECT_GT(std::max(s.width / double(c.areaWidth - 16), s.height / double(c.areaHeight - 48)), 0.99)
                << "as large as fits";
        } else {
            EXPECT_EQ(s.scale, 1);
            EXPECT_EQ(s.width, c.width);
            EXPECT_EQ(s.height, c.height);
        }
        EXPECT_NEAR(s.scale * c.width, s.width, 1);
    }
}

// A screen larger than the display opens a window that shows it whole, scaled; the engine's
// screen keeps the size asked for, and a click lands where it points on that screen.
TEST_F(WindowTest, AScreenLargerThanTheDisplayIsShownScaled) {
    testsupport::World world;
    desktop::Window window;
    std::string error;
    ASSERT_TRUE(window.Open("resort test", 1080, 1920, error)) << error;  // on a 1280 x 1024 display
    EXPECT_EQ(engine::Screen::Width(), 1080);
    EXPECT_EQ(engine::Screen::Height(), 1920);
    SDL_Window* shown = ShownWindow();
    ASSERT_NE(shown, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(shown, &w, &h);
    EXPECT_LE(h, 1024 - 48);
    EXPECT_NEAR(static_cast<double>(w) / h, 1080.0 / 1920, 0.01);
    // A press at the window's middle is a press at the screen's middle.
    window.Attach(world.Engine());
    SDL_SetWindowInputFocus(shown);
    PushButton(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    world.Step(2);
    EXPECT_NEAR(engine::Input::MousePosition().x, 540, 4);
    EXPECT_NEAR(engine::Input::MousePosition().y, 960, 4);
    PushButton(SDL_MOUSEBUTTONUP, w / 2, h / 2);
    world.Step(2);
    testsupport::TempDir dir;
    std::string file = (dir.Path() / "scaled.png").string();
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, w) << "the window's own pixels";
    EXPECT_EQ(shot->h, h);
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, GuiPassButtonsResizesAndClosing) {
    testsupport::World world;
    desktop::Window window;
    std::string error;
    ASSERT_TRUE(window.Open("resort test", 320, 240, error)) << error;
    EXPECT_EQ(engine::Screen::Width(), 320);
    EXPECT_EQ(engine::Screen::Height(), 240);
    window.Attach(world.Engine());
    auto& panel = engine::SceneObject::Create("Panel").AddComponent<ButtonPanel>();
    world.Step(3);
    ASSERT_FALSE(engine::Gui::Recorded().empty());

    // A press and release on the button: the GUI pass sees it and queues the press.
    SDL_Window* shown = ShownWindow();
    ASSERT_NE(shown, nullptr);
    ClickInWindow(world, shown, 100, 50);
    world.Step(4);
    EXPECT_EQ(panel.presses, 1) << "the click on the GUI button comes back as one press";

    // The button is drawn at its rectangle (from the top left) over the game's picture.
    testsupport::TempDir dir;
    std::string file = (dir.Path() / "gui.png").string();
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p = static_cast<const uint8_t*>(shot->pixels) + yFromTop * shot->pitch + x * 4;
        return desktoptest::Pixel{p[0], p[1], p[2]};
    };
    EXPECT_FALSE(at(100, 50).Near(desktop::Palette::kBackground, 8)) << "no button drawn";
    EXPECT_FALSE(at(45, 35).Near(desktop::Palette::kBackground, 8)) << "no button at its corner";
    EXPECT_TRUE(at(100, 100).Near(desktop::Palette::kBackground)) << "the button reaches beyond its rectangle";
    EXPECT_TRUE(at(300, 220).Near(desktop::Palette::kBackground));
    SDL_FreeSurface(shot);

    // A resize of the window is the engine's new screen size.
    SDL_SetWindowSize(shown, 400, 300);
    for (int i = 0; i < 50 && engine::Screen::Width() != 400; ++i) {
        SDL_PumpEvents();
        world.Step();
    }
    EXPECT_EQ(engine::Screen::Width(), 400);
    EXPECT_EQ(engine::Screen::Height(), 300);

    // Closing the window asks the engine to quit.
    EXPECT_FALSE(world.Engine().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    world.Step();
    EXPECT_TRUE(world.Engine().QuitRequested());
}

// Text typed into a GUI text field after a click on it goes to the field, cut to its length,
// and not to the game's typed text.
TEST_F(WindowTest, GuiPassTextFieldTakesTypedText) {
    testsupport::World world;
    desktop::Window window;
    std::string error;
    ASSERT_TRUE(window.Open("resort test", 320, 240, error)) << error;
    window.Attach(world.Engine());
    auto& panel = engine::SceneObject::Create("Panel").AddComponent<FieldPanel>();
    world.Step(3);
    SDL_Window* shown = ShownWindow();
    ASSERT_NE(shown, nullptr);
    ClickInWindow(world, shown, 100, 42);
    world.Step(3);
    bool gameSawText = false;
    for (const char* typed : {"5", "0", "1", "2"}) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(shown);
        std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
        SDL_PushEvent(&e);
        world.Step(2);
        gameSawText = gameSawText || !engine::Input::InputString().empty();
    }
    world.Step(2);
    EXPECT_EQ(panel.text, "7501") << "typed after the text, cut to 4 characters";
    EXPECT_FALSE(gameSawText) << "the field's keys are not the game's";
}

}  // namespace
