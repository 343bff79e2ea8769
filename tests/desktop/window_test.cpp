// The window in this process on a virtual X server: the GUI pass draws the recorded buttons
// and a click on one comes back as its press, a resize becomes the engine's screen size, and
// closing the window is a quit request.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "desktop/Palette.h"
#include "desktop/Window.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "support/VirtualDisplay.h"
#include "support/TempDir.h"
#include "support/World.h"
#include "tests/desktop/OffscreenTarget.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define RESORT_LSAN 1
#endif
#endif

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

class WindowTest : public ::testing::Test {
protected:
    testsupport::VirtualDisplay display;
    void SetUp() override {
        if (!display.Ok()) GTEST_SKIP() << "no virtual X server: " << display.Error();
#ifdef RESORT_LSAN
        // The X libraries keep allocations of their own until the process ends.
        __lsan_disable();
#endif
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

    // A press and release on the button: the GUI pass sees it and queues the press. The
    // pointer is moved for real, as the GUI reads its position from the window system.
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 8 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    SDL_SetWindowInputFocus(shown);
    SDL_WarpMouseInWindow(shown, 100, 50);
    world.Step(3);
    PushButton(SDL_MOUSEBUTTONDOWN, 100, 50);
    world.Step(2);
    PushButton(SDL_MOUSEBUTTONUP, 100, 50);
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

}  // namespace
