#pragma once
// A frame hook that a process-wide facility keeps on whichever engine runs. The engine owns
// its hooks, so the hook is gone with the engine; Ensure() puts it on the next engine and
// lets the facility drop what it kept for the previous one.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class FrameHook {
public:
    // onInstall runs each time the hook goes onto an engine, before the hook first runs.
    FrameHook(FramePhase phase, std::function<void()> run, std::function<void()> onInstall = {});
    ~FrameHook();
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    // Installs the hook on the running engine unless it is there already; false when no
    // engine runs.
    bool Ensure();

private:
    FramePhase phase_;
    std::function<void()> run_;
    std::function<void()> onInstall_;
    std::weak_ptr<int> installed_;  // shared with the hook the engine holds
    Engine* engine_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
