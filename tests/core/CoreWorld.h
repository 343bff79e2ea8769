#pragma once
// The world harness with the resets of the core singletons registered, so that a test that
// makes several worlds starts each with an empty bus, pool and flags record.
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "core/UiDataManager.h"
#include "support/World.h"

namespace coretest {

inline testsupport::WorldOptions WithCoreResets(testsupport::WorldOptions options) {
    static const bool registered = [] {
        testsupport::World::AddResetHook([] {
            MsgDispatcher::ResetForTests();
            ObjectPoolManager::DestroyInstance();
            UiDataManager::ResetForTests();
        });
        return true;
    }();
    (void)registered;
    return options;
}

class CoreWorld : public testsupport::World {
public:
    explicit CoreWorld(testsupport::WorldOptions options = {}) : World(WithCoreResets(options)) {}
};

}  // namespace coretest
