#include "tasks/EveryDataTaskPane.h"

void EveryDataTaskPane::Awake() {}
void EveryDataTaskPane::Start() {}
void EveryDataTaskPane::Update() {}
void EveryDataTaskPane::OnDestroy() {}
void EveryDataTaskPane::SetDataInit(TaskManagement*) {}
void EveryDataTaskPane::GetAwardReturn() {}
void EveryDataTaskPane::DailyRewardReturn(bool) {}
void EveryDataTaskPane::GetDailyRewardOnClick() {}
void EveryDataTaskPane::EffectEnter() {}
void EveryDataTaskPane::SetEffectState(bool) {}
void EveryDataTaskPane::DailyRewardInit() {}
void EveryDataTaskPane::TimeInit() {}
void EveryDataTaskPane::TimeUpdata() {}
void EveryDataTaskPane::TaskInit(const RowData*) {}
void EveryDataTaskPane::SortingList() {}
void EveryDataTaskPane::NewDayResetInit() {}
void EveryDataTaskPane::EffectInit() {}
void EveryDataTaskPane::AddPoints(int) {}
void EveryDataTaskPane::ShowPoints() {}
TaskMessageItem* EveryDataTaskPane::RowAt(int) const { return nullptr; }
int EveryDataTaskPane::RowCount() const { return 0; }
bool EveryDataTaskPane::AnyClaimable() const { return false; }
