#include "production/ProductionInterface.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/anim/SkeletonAnimation.h"
#include "production/Drag.h"
#include "production/OrderJumpToInformationPage.h"

ENGINE_COMPONENT(ProductionInterface, FIELD(boxRt), FIELD(productionAreaRt), FIELD(completeAreaRt), FIELD(completeRt),
                 FIELD(selectItemBut), FIELD(selectItemTex), FIELD(selectItemRt), FIELD(contentRt), FIELD(curScrollRect),
                 FIELD(arrowsRt), FIELD(atOnceCompleteBut), FIELD(timeText), FIELD(buyText), FIELD(informationPageRt),
                 FIELD(productName), FIELD(tradingValue), FIELD(needMoney), FIELD(productionVal), FIELD(productivityVal),
                 FIELD(consumptionMoneyItemRt), FIELD(materialItemsRt), FIELD(queueFullRt), FIELD(effShanDianTf),
                 FIELD(productionAnimation), FIELD(orderJumpToInformationPage));

// The window's behaviour follows in the next commits; these bodies only let callers link.
void ProductionInterface::Awake() {}
void ProductionInterface::Start() {}
void ProductionInterface::Update() {}
void ProductionInterface::OnDestroy() {}
void ProductionInterface::Init(int, const std::string&) {}
void ProductionInterface::UnLockStateUpdate() {}
void ProductionInterface::ProductionCasingReturn(bool) {}
void ProductionInterface::FinishedProductRuturn() {}
void ProductionInterface::AtOnceFinishReturn() {}
bool ProductionInterface::IsFreeProductionQueue() const { return false; }
bool ProductionInterface::IsQueueWait() const { return false; }
void ProductionInterface::IsQueueFullTs(bool value) { isQueueFullTs_ = value; }
void ProductionInterface::SetInformationPageState(bool, engine::Vector3) {}
void ProductionInterface::SetCurSelectItem(int curSelect) { curSel = curSelect; }
void ProductionInterface::DragAction(engine::Ref<engine::Image>, engine::Ref<Drag>) {}
void ProductionInterface::ProductionCasingOnClick(int) {}
void ProductionInterface::ConfirmOnClick() {}
void ProductionInterface::AtOnceCompleteOnClick() {}
void ProductionInterface::FinishedProductOnClick(int) {}
void ProductionInterface::SetDiamondSum() {}
void ProductionInterface::ArrowsRenderUpdate() {}
void ProductionInterface::QueueDataRefresh() {}
void ProductionInterface::RefreshQueue() {}
void ProductionInterface::RefreshIsGreyStateUpdate() {}
bool ProductionInterface::IsCompleteProductionFull() { return false; }
void ProductionInterface::ProduceNextOne() {}
int ProductionInterface::CountCompleteProductionSum() const { return 0; }
std::string ProductionInterface::FormatCountdown(double) { return "00:00:00"; }
int ProductionInterface::FinishNowPrice(double) const { return 0; }
