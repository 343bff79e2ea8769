#pragma once
// Scheduler-side state of one started routine (internal to the engine).
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class Component;

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<bool> ownerAlive;
    std::weak_ptr<RoutineState> parent;  // a routine waiting for this one to end
    bool done = false;
    bool running = false;
    bool stopRequested = false;

    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

}  // namespace engine
