/*
 * Forwards each call to the clock of the current engine, looked up anew every time, or to one
 * shared idle clock when there is none.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
Engine::Clock* C() {
    static Engine::Clock idle;
    Engine* e = Engine::Current();
    return e ? &e->GetClock() : &idle;
}
}  // namespace

float Time::DeltaTime() { return C()->deltaTime; }
float Time::UnscaledDeltaTime() { return C()->unscaledDeltaTime; }
float Time::TimeScale() { return C()->timeScale; }
// Negative scales are stored as 0. Without an engine the value lands in the idle clock and stays
// there.
void Time::SetTimeScale(float scale) { C()->timeScale = scale < 0 ? 0 : scale; }
double Time::TimeSinceStart() { return C()->time; }
double Time::UnscaledTime() { return C()->unscaledTime; }
double Time::RealtimeSinceStartup() { return C()->realtime; }
double Time::TimeSinceLevelLoad() { return C()->time - C()->levelLoadTime; }
long Time::FrameCount() { return C()->frameCount; }

}  // namespace engine
