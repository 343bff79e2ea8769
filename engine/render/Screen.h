#pragma once
// The screen's size in pixels, a setting of the run (1080 x 1920 portrait unless set).
namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 pixel are refused with a log line.
    static void SetSize(int width, int height);
};

}  // namespace engine
