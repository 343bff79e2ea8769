#include "engine/host/HostBridge.h"

#include "engine/core/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

std::unique_ptr<HostBridge>& CurrentSlot() {
    static std::unique_ptr<HostBridge> slot;
    return slot;
}

}  // namespace

HostBridge& HostBridge::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<DesktopHost>();
    return *slot;
}

void HostBridge::SetCurrent(std::unique_ptr<HostBridge> bridge) { CurrentSlot() = std::move(bridge); }

void HostBridge::Deliver(const std::string& method, const std::string& payload) {
    // A payload may carry a sign-in token, so only its size is logged.
    std::string what = "host callback " + method + " (payload " + std::to_string(payload.size()) + " bytes)";
    if (!receiver_) {
        Log::Warning(what + " dropped: no receiver");
        return;
    }
    Log::Info(what);
    // A copy, so that a receiver may replace itself while it runs.
    Receiver receiver = receiver_;
    receiver(method, payload);
}

}  // namespace engine

namespace engine {
namespace {
// A bridge put in place (and its receiver) goes with the process-wide reset; the next use makes the desktop one.
const ProcessState::Slot g_processReset("host bridge", [] { HostBridge::SetCurrent(nullptr); }, ProcessState::kEngine, true);
}  // namespace
}  // namespace engine
