#pragma once
// A picture the front end draws into without any window: an SDL software renderer on a plain
// surface, read back pixel by pixel in the engine's coordinates (from the bottom left).
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "desktop/FrameDrawer.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"

namespace desktoptest {

struct Pixel {
    int r = 0, g = 0, b = 0;
    bool Near(engine::Color c, int tolerance = 3) const {
        auto ch = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        return std::abs(r - ch(c.r)) <= tolerance && std::abs(g - ch(c.g)) <= tolerance && std::abs(b - ch(c.b)) <= tolerance;
    }
    bool operator==(const Pixel&) const = default;
};

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) : width_(width), height_(height) {
        engine::Screen::SetSize(width, height);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_) drawer_ = std::make_unique<desktop::FrameDrawer>(renderer_);
        if (drawer_) drawer_->SetOutputFormat(surface_->format->format);
    }
    ~OffscreenTarget() {
        drawer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Ok() const { return drawer_ != nullptr; }
    desktop::FrameDrawer& Drawer() { return *drawer_; }
    void Draw() {
        drawer_->Draw(width_, height_);
        SDL_RenderPresent(renderer_);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // x from the left, y from the bottom, as the engine counts.
    Pixel At(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + (height_ - 1 - y) * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    Pixel At(engine::Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // Counts the pixels of a region (engine coordinates, half-open) that satisfy the test.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
    SDL_Surface* Surface() const { return surface_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<desktop::FrameDrawer> drawer_;
};

}  // namespace desktoptest
