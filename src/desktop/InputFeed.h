#pragma once
// Turns window events into the engine's input. The left button is the primary pointer and
// touch 0 (press, drag, release); the right button drags two fingers together (the two-finger
// pan); the wheel pinches two fingers around the pointer, apart to zoom in, together to zoom
// out; keys and typed text go in as keys and text. Window positions are from the top left,
// the engine's from the bottom left.
union SDL_Event;

namespace desktop {

class InputFeed {
public:
    void Handle(const SDL_Event& event, int screenHeight);
    // Once a frame, before it runs: moves or ends the pinch the wheel started.
    void BeforeFrame();
    // Lets go of everything held (the window lost focus).
    void ReleaseAll();

private:
    enum class Drag { None, Left, Right };
    Drag drag_ = Drag::None;
    float x_ = 0, y_ = 0;  // the pointer, engine pixels
    bool pinching_ = false;
    bool justBegan_ = false;
    float pinchX_ = 0, pinchY_ = 0, spread_ = 0;
    int pinchSteps_ = 0;
    int idleFrames_ = 0;
};

}  // namespace desktop
