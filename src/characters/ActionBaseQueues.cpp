// Queues, waits, going round, groups and the events a step raises when it starts.
#include "characters/ActionBase.h"

// Placeholders until the queue and wait behaviour lands.
void ActionBase::QueueMove() {}
void ActionBase::StayWait() {}
void ActionBase::BeginStayWait() {}
void ActionBase::StayWaitOver() {}
void ActionBase::EndDelayWait() {}
void ActionBase::BeginEndDelayWait() {}
void ActionBase::EndDelayWaitOver() {}
void ActionBase::IsSceneAnimPlay(const RowData*) {}
float ActionBase::GetStayTime(const RowData*) { return 0; }
float ActionBase::GetEndDelayTime(const RowData*) { return 0; }
void ActionBase::QueueServicePass() {}
void ActionBase::QueueTimeOutCount() {}
void ActionBase::GoRounds() {}
void ActionBase::StartRounds() {}
void ActionBase::AddMemberList(ActionBase* ab) {
    if (ab) npcData.memberList.push_back(engine::Ref<ActionBase>(*ab));
}
void ActionBase::SetEndPosByCompany(engine::Vector3) {}
void ActionBase::SetCircleTime(const RowData*) {}
