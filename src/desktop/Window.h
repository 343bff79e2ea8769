#pragma once
// The desktop window the game is shown in: it opens at the engine's screen size, feeds the
// engine its mouse and keyboard, follows resizes into the engine's screen size, turns a close
// into a quit request, and draws each frame (FrameDrawer, then the immediate-mode GUI pass
// the engine recorded).
#include <memory>
#include <string>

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

    // Opens the window; false with the reason when there is no display to open it on.
    bool Open(const std::string& title, int width, int height, std::string& error);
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

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameDrawer> drawer_;
    std::unique_ptr<InputFeed> input_;
    bool gui_ = false;
};

}  // namespace desktop
