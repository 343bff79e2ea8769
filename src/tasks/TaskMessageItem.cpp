#include "tasks/TaskMessageItem.h"

void TaskMessageItem::Awake() {}
void TaskMessageItem::Start() {}
void TaskMessageItem::OnDestroy() {}
void TaskMessageItem::SetRewardTypeSum(const TTask&, TaskManagement*, int) {}
void TaskMessageItem::SetEveryDataInit(const RowData*, int, TaskManagement*, int) {}
void TaskMessageItem::Init(const AchieveData&, AccomplishTaskPage*, int) {}
void TaskMessageItem::SetGetToButtonState(bool) {}
void TaskMessageItem::SetAlreadyReceived() {}
void TaskMessageItem::IsFinishUpdate() {}
std::string TaskMessageItem::TransitionString(int val) { return std::to_string(val); }
void TaskMessageItem::GetOnClick() {}
void TaskMessageItem::LeaveForClick() {}
void TaskMessageItem::EffectEnter() {}
void TaskMessageItem::ReceiveToEarnings() {}
bool TaskMessageItem::GetAwardValType(int index) const { return index >= 0 && index < 3 && isAwardValType[index]; }
int TaskMessageItem::GetAwardVal(int index) const { return index >= 0 && index < 3 ? awardVal[index] : 0; }
