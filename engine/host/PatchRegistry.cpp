/*
 * Keeps one process-wide table from method name to replacement code; registering a name again
 * replaces its entry, and the process-wide reset empties the table.
 */
#include "engine/host/PatchRegistry.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// Built on first use, so it is ready even for code that runs during static initialisation.
std::map<std::string, PatchRegistry::Patch>& Slots() {
    static std::map<std::string, PatchRegistry::Patch> slots;
    return slots;
}

}  // namespace

void PatchRegistry::Register(const std::string& method, Patch patch) {
    if (method.empty() || !patch) {
        Log::Warning("patch registry: refused a patch without a method name or code");
        return;
    }
    Slots()[method] = std::move(patch);
}

bool PatchRegistry::IsPatched(const std::string& method) { return Slots().count(method) > 0; }

// Returns a copy, so a patch can replace or clear its own slot while the caller runs it. Test the
// result before calling it: an empty std::function throws.
PatchRegistry::Patch PatchRegistry::Find(const std::string& method) {
    auto it = Slots().find(method);
    return it == Slots().end() ? Patch{} : it->second;
}

void PatchRegistry::Clear() { Slots().clear(); }

}  // namespace engine

namespace engine {
namespace {
// No patch outlives the process-wide reset.
const ProcessState::Slot g_processReset("patch slots", [] { PatchRegistry::Clear(); }, ProcessState::kEngine, true);
}  // namespace
}  // namespace engine
