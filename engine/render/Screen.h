#pragma once
// The screen's size in pixels, a setting of the run (1080 x 1920 portrait unless set), and the
// frame rate the game asks the display for.
namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 pixel are refused with a log line.
    static void SetSize(int width, int height);

    // Frames per second the game asks for; -1 (the default) leaves it to the platform. It is a
    // request to the front end that paces real frames: the virtual clock of headless runs and
    // tests keeps its own frame time, so runs stay reproducible. Values other than -1 and 1 to
    // 1000 are refused with a log line.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
