#include "tasks/tutorial/TutorialManager.h"

#include "engine/core/ProcessState.h"

namespace {
// The launcher sets the switch again, and a login the flag, after the process-wide reset.
const engine::ProcessState::Slot g_processReset("TutorialManager flags", [] {
    Tutorial::TutorialManager::EnableTutorial = false;
    Tutorial::TutorialManager::IsTutorial = false;
}, engine::ProcessState::kGameRegistry, true);
}  // namespace

namespace Tutorial {

// The step machine's members the overlay calls; they do nothing until the machine is built.
void TutorialManager::ClickDialog() {}
void TutorialManager::Finish2() {}
void TutorialManager::FinishServer() {}
void TutorialManager::OpenRegionUICallback() {}
engine::Routine TutorialManager::OpenBuildPage() { co_return; }

}  // namespace Tutorial
