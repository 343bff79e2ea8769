#include "tasks/TaskManagement.h"

void TaskManagement::Awake() {}
void TaskManagement::Start() {}
void TaskManagement::OnDestroy() {}
void TaskManagement::SetDataInit() {}
void TaskManagement::GetTaskName() {}
void TaskManagement::OnClickClosed() {}
void TaskManagement::LabelPageOnClick(int) {}
void TaskManagement::MoveEnd() {}
void TaskManagement::EffectEnter() {}
void TaskManagement::FirstAppearance() {}
void TaskManagement::SetTabLook(int, bool) {}
