// Looks, props, effects, bubbles and animations of a person.
#include "characters/ActionBase.h"

void ActionBase::SetBubbleStage(const std::string& bubbleName, const std::string& bubbleStayTime) {
    npcData.BubbleList.push_back({bubbleName, bubbleStayTime});
}

// Placeholders until the looks land.
void ActionBase::SetAnimation(const RowData*, AnimParentType) {}
void ActionBase::SetItemProp(const RowData*) {}
void ActionBase::SetEff(const RowData*) {}
void ActionBase::ReduceNPCStandStage() {}
void ActionBase::ReduceNPCStandStageByCompany() {}
void ActionBase::SetBubbleStage(const RowData*) {}
void ActionBase::SetBodyAnimation(const std::string&) {}
void ActionBase::SetHeadAnimation(const std::string&) {}
void ActionBase::SetItemAnimation(const std::string&) {}
void ActionBase::InitBaseBody() {}
void ActionBase::InitBaseHead() {}
void ActionBase::ChangeBodyModel(const std::string&) {}
void ActionBase::ChangeHeadModel(const std::string&) {}
void ActionBase::InitShadowTran() {}
void ActionBase::SetAnimAte(const std::string&, AnimParentType) {}
void ActionBase::SetUIWindowManagerAnimation(const std::string&) {}
void ActionBase::AddBubbleList(const std::vector<std::string>& bubble) { npcData.BubbleList.push_back(bubble); }
void ActionBase::Bubble() {}
void ActionBase::PlayBubble() {}
void ActionBase::CreateBubble(const std::vector<std::string>&) {}
void ActionBase::DestroyBubble() {}
