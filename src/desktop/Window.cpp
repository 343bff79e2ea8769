#include "desktop/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "desktop/FrameDrawer.h"
#include "desktop/InputFeed.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace desktop {

Window::Size Window::FirstSize(int width, int height, int areaWidth, int areaHeight) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The window manager's frame (title bar, borders) is not part of the usable area's count.
    const float roomW = std::max(1, areaWidth - 16), roomH = std::max(1, areaHeight - 48);
    const float scale = std::min({1.0f, roomW / width, roomH / height});
    if (scale >= 1) return {width, height, 1};
    return {std::max(1, static_cast<int>(std::floor(width * scale))), std::max(1, static_cast<int>(std::floor(height * scale))),
            scale};
}

Window::Window() : input_(std::make_unique<InputFeed>()) {}

Window::~Window() {
    drawer_.reset();
    if (gui_) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
    // A window needs a window system; without one SDL would fall back to drawing off screen,
    // which shows nobody anything. SDL_VIDEODRIVER still picks any driver on purpose.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = chosen && *chosen;
    auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!explicitDriver && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program quits on signals its own way
    if (!explicitDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, set("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!explicitDriver && (driver == "offscreen" || driver == "dummy")) {
        error = "no window system answered";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    Size first{width, height, 1};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        first = FirstSize(width, height, usable.w, usable.h);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.width, first.height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // No vertical sync: the run's own loop paces the frames (or runs them as fast as they go).
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    // The screen keeps its size in a smaller window: the renderer's logical size is the
    // screen's, so SDL scales the picture to the window and the pointer back to the screen. The window manager may give another size than asked for; the
    // engine's screen follows it at that scale.
    int w = first.width, h = first.height;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    scale_ = std::min(static_cast<float>(w) / std::max(width, 1), static_cast<float>(h) / std::max(height, 1));
    if (!(scale_ > 0) || scale_ > 0.999f) scale_ = 1;
    FollowOutputSize();
    drawer_ = std::make_unique<FrameDrawer>(renderer_);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the GUI keeps no layout file
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);
    gui_ = true;
    SDL_StartTextInput();
    return true;
}

void Window::Attach(engine::Engine& eng) {
    eng.AddHook(engine::FramePhase::FrameStart, [this, &eng] { PumpEvents(eng); });
    eng.AddHook(engine::FramePhase::FrameEnd, [this] { DrawFrame(); });
}

void Window::SetSpriteFolder(const std::string& folder) {
    if (drawer_) drawer_->SetSpriteFolder(folder);
}

void Window::PumpEvents(engine::Engine& eng) {
    input_->BeforeFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (gui_) ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) {
            if (!eng.QuitRequested()) engine::Log::Info("resort: the window was closed, quitting");
            eng.RequestQuit();
            continue;
        }
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            if (drawer_) drawer_->ForgetPictures();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                FollowOutputSize();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_->ReleaseAll();
            }
            continue;
        }
        // What lands on the GUI pass's buttons is the GUI's, not the game's.
        bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL;
        if (gui_ && mouse && ImGui::GetIO().WantCaptureMouse) continue;
        // So are the keys typed into one of its text fields.
        bool keys = e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT;
        if (gui_ && keys && ImGui::GetIO().WantTextInput) continue;
        NoteTaps(e);
        input_->Handle(e, engine::Screen::Height());
    }
}

void Window::FollowOutputSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    const int sw = std::max(1, static_cast<int>(std::lround(w / scale_)));
    const int sh = std::max(1, static_cast<int>(std::lround(h / scale_)));
    if (scale_ != 1) SDL_RenderSetLogicalSize(renderer_, sw, sh);
    engine::Screen::SetSize(sw, sh);
}

// A left press and release close together is a tap; the drawer outlines the region it hits.
void Window::NoteTaps(const SDL_Event& e) {
    if ((e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) || e.button.button != SDL_BUTTON_LEFT) return;
    const float x = static_cast<float>(e.button.x), y = static_cast<float>(engine::Screen::Height() - e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        leftDown_ = true;
        downX_ = x;
        downY_ = y;
        return;
    }
    if (!leftDown_) return;
    leftDown_ = false;
    if (std::hypot(x - downX_, y - downY_) < 10 && drawer_) drawer_->NoteTap(x, y);
}

void Window::Render() {
    if (!renderer_) return;
    drawer_->Draw(engine::Screen::Width(), engine::Screen::Height());
    GuiPass();
}

// The labels and buttons the components recorded in their GUI pass, at their rectangles
// (from the top left, as that pass lays them out). A click on a button is queued as its press
// for the next frame, as the engine's GUI expects.
void Window::GuiPass() {
    if (!gui_) return;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const auto& entries = engine::Gui::Recorded();
    if (!entries.empty()) {
        ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({io.DisplaySize.x / scale_, io.DisplaySize.y / scale_});
        ImGui::Begin("gui pass", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            ImGui::SetCursorPos({entry.rect.x, entry.rect.y});
            ImGui::PushID(static_cast<int>(i));
            if (entry.kind == engine::Gui::Entry::Kind::Label) {
                ImGui::TextUnformatted(entry.text.c_str());
            } else if (entry.kind == engine::Gui::Entry::Kind::TextField) {
                // Room for the longest text the field takes (4 bytes a character), else some more.
                std::vector<char> buffer(entry.maxLength >= 0 ? static_cast<size_t>(entry.maxLength) * 4 + 1
                                                              : entry.text.size() + 256);
                std::copy_n(entry.text.begin(), std::min(entry.text.size(), buffer.size() - 1), buffer.begin());
                ImGui::SetNextItemWidth(entry.rect.width);
                if (ImGui::InputText("##field", buffer.data(), buffer.size()))
                    engine::Gui::QueueText(entry.field, buffer.data());
            } else if (ImGui::Button(entry.text.c_str(), {entry.rect.width, entry.rect.height})) {
                engine::Gui::QueuePress(entry.text);
            }
            ImGui::PopID();
        }
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void Window::DrawFrame() {
    Render();
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool Window::SaveScreenshot(const std::string& file) {
    if (!renderer_) return false;
    Render();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // The window's pixels as they are, whatever the drawing scale.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    if (logicalW > 0) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    if (logicalW > 0) SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
    if (!ok) engine::Log::Error("resort: cannot write the screenshot '" + file + "': " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    SDL_RenderPresent(renderer_);
    return ok;
}

}  // namespace desktop
