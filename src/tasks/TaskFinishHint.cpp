#include "tasks/TaskFinishHint.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(TaskFinishHint, FIELD(presentationText), FIELD(rewardTypeRt), FIELD(rectTf), FIELD(dataRt),
                 FIELD(getButton));

void TaskFinishHint::Start() {}
void TaskFinishHint::Update() {}
void TaskFinishHint::OnDestroy() {}
void TaskFinishHint::NumberOfRreward() {}
void TaskFinishHint::SuccessfulReturn() {}
void TaskFinishHint::IsLeave() {}
void TaskFinishHint::MoveEnd() {}
void TaskFinishHint::GetOnClick() {}
void TaskFinishHint::ErrorMoveDes() {}
void TaskFinishHint::SlideOut() {}
