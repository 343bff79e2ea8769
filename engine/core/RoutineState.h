#pragma once
// Scheduler-side state of one started routine (internal to the engine).
#include <cstdint>
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class Component;

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    uint64_t sequence = 0;  // start order
    Component* owner = nullptr;
    std::shared_ptr<bool> ownerAlive;
    std::weak_ptr<RoutineState> parent;  // a routine waiting for this one to end
    size_t slot = 0;  // index in the engine's list of routines
    bool done = false;
    bool queuedEndOfFrame = false;  // in the engine's end-of-frame list

    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

}  // namespace engine
