/*
 * Loads an image file into a 32-bit surface so that a saved screenshot can be checked with the
 * same Pixel type and bottom-left coordinates as the off-screen target; ask Ok() before anything
 * else, since the other methods use the surface unchecked.
 */
#pragma once
// A screenshot file read back, pixels in the engine's coordinates (from the bottom left).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

#include "tests/desktop/OffscreenTarget.h"

namespace desktoptest {

class ScreenshotFile {
public:
    explicit ScreenshotFile(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // Converted so that each pixel is four bytes in the order r, g, b, a, whatever the
            // file's format. A failed load or conversion leaves the surface null.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~ScreenshotFile() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    ScreenshotFile(const ScreenshotFile&) = delete;
    ScreenshotFile& operator=(const ScreenshotFile&) = delete;
    bool Ok() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Pixel At(int x, int y) const {
        // Rows are stored from the top, so y 0 is the last one.
        const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    template <class Test>
    int Count(Test test) const {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace desktoptest
