#include "core/Define.h"

#include <optional>

#include "core/ExcelDataHelper.h"
#include "engine/core/ProcessState.h"

namespace {
std::optional<std::string>& WakeupTimeSlot() {
    static std::optional<std::string> slot;
    return slot;
}
}  // namespace

const std::string& Define::wakeupTime() {
    auto& slot = WakeupTimeSlot();
    if (!slot) slot = Manager::ExcelDataHelper::Instance().GetValue("Config", "3", "deploy");
    return *slot;
}

void Define::ResetForTests() { WakeupTimeSlot().reset(); }

namespace {
// The wake-up time is read from the tables again after the process-wide reset.
const engine::ProcessState::Slot g_processReset("Define", [] { Define::ResetForTests(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
