#pragma once
// The world harness of the core tests; a test that makes several worlds starts each with an
// empty bus, pool and flags record, as every world's end resets the process-wide state.
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "core/UiDataManager.h"
#include "support/World.h"

namespace coretest {

class CoreWorld : public testsupport::World {
public:
    explicit CoreWorld(testsupport::WorldOptions options = {}) : World(options) {}
};

}  // namespace coretest
