/*
 * Writes task events to the info log. The four handlers share one signature, ignore the sender and
 * build their text through Line, so the entries differ only in label and in the coins added for
 * rewards.
 */
#include "devtools/Notification.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(Notification);

namespace {

// The label is followed by three spaces, the fields are separated by two.
std::string Line(const char* event, const TaskEventArgs& e) {
    return std::string(event) + "   " + e.taskID + "  " + e.id + "  " + std::to_string(e.amount);
}

}  // namespace

void Notification::GetPrintInfoGetEvent(const std::any&, const TaskEventArgs& e) { engine::Log::Info(Line("GetEvent:", e)); }

void Notification::GetPrintInfoFinishEvent(const std::any&, const TaskEventArgs& e) {
    engine::Log::Info(Line("FinishEvent:", e));
}

void Notification::GetPrintInfoRewardEvent(const std::any&, const TaskEventArgs& e) {
    // The coin amount comes last, after the common part.
    engine::Log::Info(Line("RewardEvent:", e) + "   " + std::to_string(e.coin));
}

void Notification::GetPrintInfoCancelEvent(const std::any&, const TaskEventArgs& e) {
    engine::Log::Info(Line("CancelEvent:", e));
}
