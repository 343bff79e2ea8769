/*
 * Holds the screen size and the requested frame rate as values for the whole process; a refused
 * value leaves the earlier one in place.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_width = 1080;
int g_height = 1920;
int g_targetFrameRate = -1;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }

void Screen::SetSize(int width, int height) {
    // One bad side refuses both: 0x500 changes nothing. CanvasScaler takes logarithms of these
    // sizes, so they have to stay above 0.
    if (width < 1 || height < 1) {
        Log::Error("screen size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return;
    }
    g_width = width;
    g_height = height;
}

int Screen::TargetFrameRate() { return g_targetFrameRate; }

void Screen::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond != -1 && (framesPerSecond < 1 || framesPerSecond > 1000)) {
        Log::Error("target frame rate " + std::to_string(framesPerSecond) + " refused (-1, or 1 to 1000)");
        return;
    }
    g_targetFrameRate = framesPerSecond;
}

}  // namespace engine
