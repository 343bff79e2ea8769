#include "characters/ActionBase.h"

#include "engine/nav/NavAgent.h"

void ActionBase::SetBubbleStage(const std::string& bubbleName, const std::string& bubbleStayTime) {
    npcData.BubbleList.push_back({bubbleName, bubbleStayTime});
}

void ActionBase::SetEndPosByQueue(engine::Vector3 ve3) {
    BeginTranMoveQueue();
    if (!npcGameComponent.navMeshAgent) npcGameComponent.navMeshAgent = gameObject().GetComponent<engine::NavAgent>();
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    if (!agent || !agent->IsActiveAndEnabled()) return;
    SwitAnimState("xingzou", AnimParentType::NPC);
    SwitAnimState("xingzou", AnimParentType::Item);
    agent->SetDestination(ve3);
}
