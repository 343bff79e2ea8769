#pragma once
// A running engine for one test: virtual clock, a fresh temporary data folder, a log capture,
// and the process-wide reset when it ends.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "support/TempDir.h"

namespace testsupport {

struct WorldOptions {
    double frameTime = 1.0 / 32;
    bool filePreferences = false;  // a preferences file in the temporary folder
    bool quietLog = true;          // keep stderr free of engine lines
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::Engine& Engine() { return *engine_; }
    engine::LogCapture& Log() { return log_; }
    const TempDir& Dir() const { return dir_; }
    double FrameTime() const { return options_.frameTime; }

    void Step(int frames = 1);
    // Steps whole frames until the seconds of virtual time are reached.
    void Seconds(double seconds);
    // Steps frames until the condition holds, allowing real time to pass between frames for
    // peers on real sockets; false after the wall-clock limit or the frame limit.
    bool StepUntil(const std::function<bool()>& condition, double wallSeconds = 5, long maxFrames = 1000000);
    // A finger pressed at `from`, moved to `to` in `steps` even frames and lifted there: one
    // frame for the press, one per move, one for the lift.
    void DragPointer(engine::Vector2 from, engine::Vector2 to, int steps = 5);

private:
    WorldOptions options_;
    TempDir dir_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
