#pragma once
// The desktop window the game is shown in: it opens showing the engine's screen whole, at that
// size when the display's usable area holds it, else scaled down to fit it (the screen keeps
// its size and the picture and the pointer are scaled); it feeds the engine its mouse and
// keyboard, follows resizes into the engine's screen size at that scale, turns a close into
// a quit request, and draws each frame (FrameDrawer, then the immediate-mode GUI pass the
// engine recorded).
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace desktop {

class FrameDrawer;
class InputFeed;

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window for a screen of width x height; false with the reason when there is no
    // display to open it on.
    bool Open(const std::string& title, int width, int height, std::string& error);
    // The first size of the window for a screen of width x height on a display whose usable
    // area is areaWidth x areaHeight: the screen's size, or less at its aspect so that it
    // fits with room for the window's frame; never under a pixel.
    struct Size {
        int width, height;
        float scale;  // window pixels per screen pixel
    };
    static Size FirstSize(int width, int height, int areaWidth, int areaHeight);
    // Hooks the window onto the engine: events at each frame's start, drawing at its end.
    void Attach(engine::Engine& eng);
    void SetSpriteFolder(const std::string& folder);

    // Handles the pending window events.
    void PumpEvents(engine::Engine& eng);
    // Draws the engine's picture and shows it.
    void DrawFrame();
    // Draws the picture again (the state has not changed since the last frame) and writes it
    // as a PNG; false with a log line when it cannot be written.
    bool SaveScreenshot(const std::string& file);

private:
    void Render();
    void GuiPass();
    void FollowOutputSize();
    void NoteTaps(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameDrawer> drawer_;
    std::unique_ptr<InputFeed> input_;
    bool gui_ = false;
    float scale_ = 1;
    // Where the left button went down, in screen pixels from the bottom left, to tell a tap.
    bool leftDown_ = false;
    float downX_ = 0, downY_ = 0;
};

}  // namespace desktop
