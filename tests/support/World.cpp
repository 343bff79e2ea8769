/*
 * Builds an engine whose data folders all lie in the test's temporary folder, then drives it frame
 * by frame at the fixed frame time from the options. The folder and the log capture are members
 * declared before the engine, so they exist when it starts and outlive it.
 */
#include "support/World.h"

#include <chrono>
#include <thread>

#include "engine/core/ProcessState.h"
#include "engine/input/InputInjector.h"

namespace testsupport {

World::World(WorldOptions options) : options_(options) {
    if (options_.quietLog) engine::Log::SetStderr(false);
    engine::Log::SetEnabled(true);
    engine::EngineSettings s;
    s.applicationData = (dir_.Path() / "app").string();
    s.streamingAssets = (dir_.Path() / "streaming").string();
    s.persistentData = (dir_.Path() / "persistent").string();
    s.temporaryCache = (dir_.Path() / "cache").string();
    if (options_.filePreferences) s.preferencesFile = (dir_.Path() / "persistent" / "prefs.json").string();
    engine_ = std::make_unique<engine::Engine>(s);
}

World::~World() {
    engine_.reset();
    // After the engine: what its teardown made again (a receiver leaving the bus) goes too.
    engine::ProcessState::ResetAll();
    // A test may have switched the log off; the next one gets it switched on.
    engine::Log::SetEnabled(true);
}

void World::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(options_.frameTime);
}

void World::Seconds(double seconds) { engine_->RunFor(seconds, options_.frameTime); }

bool World::StepUntil(const std::function<bool()>& condition, double wallSeconds, long maxFrames) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    for (long i = 0; i < maxFrames; ++i) {
        // The condition is tested before each step, so one that already holds costs no frame.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine_->Step(options_.frameTime);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The last permitted frame may have made the condition true, so it is tested once more.
    return condition();
}

void World::DragPointer(engine::Vector2 from, engine::Vector2 to, int steps) {
    engine::InputInjector::PointerMove(from);
    engine::InputInjector::PointerDown(from);
    Step();
    for (int step = 1; step <= steps; ++step) {
        // The cast keeps the fraction from integer division: from x 0 to 10 in 5 steps the moves
        // land on 2, 4, 6, 8 and 10.
        engine::InputInjector::PointerMove(from + (to - from) * (static_cast<float>(step) / steps));
        Step();
    }
    engine::InputInjector::PointerUp(to);
    Step();
}

}  // namespace testsupport
