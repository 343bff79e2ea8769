/*
 * Records draws in place of pixels: a clear or a draw marks the texture created, and a clear or a
 * release empties the list.
 */
#include "engine/render/RenderTexture.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth) : width_(width), height_(height), depth_(depth) {
    if (width_ < 1 || height_ < 1) {
        Log::Error("render texture size " + std::to_string(width) + "x" + std::to_string(height) + " taken as at least 1x1");
        if (width_ < 1) width_ = 1;
        if (height_ < 1) height_ = 1;
    }
    if (depth_ < 0) depth_ = 0;
}

void RenderTexture::Release() {
    // The size and the clear colour outlive a release; only the drawing goes.
    created_ = false;
    draws_.clear();
}

void RenderTexture::ClearColour(Color color) {
    created_ = true;
    clearColor_ = color;
    draws_.clear();
}

void RenderTexture::AddDraw(DrawRecord draw) {
    created_ = true;
    draws_.push_back(std::move(draw));
}

}  // namespace engine
