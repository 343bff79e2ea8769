#include "tasks/tutorial/TutorialManager.h"

#include "engine/core/ProcessState.h"

namespace {
// The launcher sets the switch again, and a login the flag, after the process-wide reset.
const engine::ProcessState::Slot g_processReset("TutorialManager flags", [] {
    Tutorial::TutorialManager::EnableTutorial = false;
    Tutorial::TutorialManager::IsTutorial = false;
}, engine::ProcessState::kGameRegistry, true);
}  // namespace
