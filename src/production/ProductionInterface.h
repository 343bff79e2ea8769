#pragma once
// The manufacture window of a producing area, inside its area panel: two tabs of recipe tiles,
// the row of production lines, the tray of finished goods, the countdown of the first line
// with its finish-now button, and the purchase of further lines. It draws the region's
// production state as the server last sent it and never changes that state itself.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace engine

class CostConfirmationPage;
class Drag;
class GlobalDataManater;
class ItemsBox;
class OrderJumpToInformationPage;
class RegionData;
class ServiceUpManage;

class ProductionInterface : public engine::Component {
public:
    // What a tile calls once the server answered its start request: the tile's picture and
    // the tile.
    using DragActionFn = std::function<void(engine::Ref<engine::Image>, engine::Ref<Drag>)>;

    // ---- State ----
    std::string areaName;
    // Seconds left on the first line slot.
    double timeCount = 0;
    std::vector<engine::Ref<ItemsBox>> itemsBoxList;
    std::vector<engine::Ref<ItemsBox>> completeAreaList;
    DragActionFn dragAction;
    engine::Ref<CostConfirmationPage> costConfirmationPage;
    // Production power used for the estimated time of waiting entries.
    int productivityPerSecond = 0;
    // 0 primary tab, 1 advanced tab.
    int curSel = 0;
    // Free lines of the map and lines that can be bought.
    int produceLine = 0;
    int canActivateSum = 0;
    // Seconds since the countdown text was last written; 1 forces a rewrite.
    float changeTime = 1;
    float fQueueFullCount = 0;
    bool isTimeUpdate = false;
    // The tray is full: the countdown stops.
    bool isFull = false;
    // Index of the next line slot that can be bought.
    int productionCasingIndex = 0;
    // Diamonds per finish-now unit.
    int procTimePrice = 0;
    int curAreaId = 0;
    std::array<engine::Ref<engine::Image>, 2> curSelIco;
    std::vector<std::string> activateBoxPrice;
    // One flag per recipe tile: re-check its materials on its next frame.
    std::vector<bool> refreshIsGrey;
    std::array<bool, 2> isArrowsRender{true, true};
    // The recipe tiles, in recipe order.
    std::vector<engine::Ref<Drag>> curDrag;
    // The tile that last sent a start request.
    engine::Ref<Drag> CurDrag;
    std::string ratesId = "2001";
    // Display name of the product on the first line slot, for the finish-now dialog.
    std::string acceleratorName;
    // Seconds per finish-now unit.
    int rates = 0;
    // The product found after the last collection and its gained count.
    std::array<int, 1> iItemId{};
    std::array<int, 1> finishedSum{};
    bool isOneInit = false;
    // The line slot whose purchase is being confirmed.
    int onClickIndex = 0;

    // ---- Set in the template ----
    // Positions of the line slots in row order (each with its frame image) and their parent.
    std::vector<engine::Ref<engine::RectTransform>> boxRt;
    engine::Ref<engine::RectTransform> productionAreaRt;
    // Positions of the tray slots and their parent (where finished goods fly from).
    std::vector<engine::Ref<engine::RectTransform>> completeAreaRt;
    engine::Ref<engine::RectTransform> completeRt;
    // The two tabs: buttons, captions, selection marks, tile containers, scroll views.
    std::vector<engine::Ref<engine::Button>> selectItemBut;
    std::vector<engine::Ref<engine::Text>> selectItemTex;
    std::vector<engine::Ref<engine::RectTransform>> selectItemRt;
    std::vector<engine::Ref<engine::RectTransform>> contentRt;
    std::vector<engine::Ref<engine::ScrollRect>> curScrollRect;
    std::vector<engine::Ref<engine::RectTransform>> arrowsRt;
    engine::Ref<engine::Button> atOnceCompleteBut;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> buyText;
    // The recipe information page, filled by the tiles.
    engine::Ref<engine::RectTransform> informationPageRt;
    engine::Ref<engine::Text> productName, tradingValue, needMoney, productionVal, productivityVal;
    engine::Ref<engine::RectTransform> consumptionMoneyItemRt;
    engine::Ref<engine::RectTransform> materialItemsRt;
    engine::Ref<engine::RectTransform> queueFullRt;
    engine::Ref<engine::RectTransform> effShanDianTf;
    engine::Ref<engine::SkeletonAnimation> productionAnimation;
    engine::Ref<OrderJumpToInformationPage> orderJumpToInformationPage;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Called by the area panel ----
    void Init(int areaId, const std::string& areaName);
    engine::RectTransform* CurRt() const { return curRt_.Get(); }
    // Every tile re-checks its unlock state.
    void UnLockStateUpdate();

    // ---- Called by the HUD's reply routing ----
    void ProductionCasingReturn(bool isAdd);
    void FinishedProductRuturn();
    void AtOnceFinishReturn();

    // ---- Used by the recipe tiles and the order-jump page ----
    // An open line slot holds no product.
    bool IsFreeProductionQueue() const;
    // The region holds more than 6 line entries.
    bool IsQueueWait() const;
    bool IsQueueFullTs() const { return isQueueFullTs_; }
    // Setting it restarts the hint's 1.5 s.
    void IsQueueFullTs(bool value);
    std::shared_ptr<RegionData> CurRegionData() const { return curRegionData_; }
    void SetInformationPageState(bool isActive, engine::Vector3 position);
    // 0 primary tab, 1 advanced tab.
    void SetCurSelectItem(int curSelect);
    // The start request of a tile was answered: redraw the queue, flag every tile.
    void DragAction(engine::Ref<engine::Image> image, engine::Ref<Drag> tile);

    // ---- Buttons and slot taps ----
    void ProductionCasingOnClick(int iIndex);
    void ConfirmOnClick();
    void AtOnceCompleteOnClick();
    void FinishedProductOnClick(int index);
    void SetDiamondSum();
    // Run whenever a tab's list scrolls.
    void ArrowsRenderUpdate();

    // ---- Drawing ----
    void QueueDataRefresh();
    void RefreshQueue();
    void RefreshIsGreyStateUpdate();
    bool IsCompleteProductionFull();
    void ProduceNextOne();
    int CountCompleteProductionSum() const;
    // The countdown text of a number of seconds ("01:02:05").
    static std::string FormatCountdown(double seconds);
    // Diamonds to finish seconds at once; 0 while the rate is 0.
    int FinishNowPrice(double seconds) const;
    bool IsProductionLookRunning() const { return productionLook_; }

private:
    void LocalProductsInit(int areaId);
    void ShowTabList(int tab, bool shown);
    std::shared_ptr<class GoodsUpAttribute> EstimateFacilityIsUnlock(int areaItem, int areaId);
    void ProductionCasingIndexUpdate();
    void ProductionCasingState();
    void SetAddButtonGrey(ItemsBox& box, bool grey);
    void StartProductionLook();
    // The particles pause too, except when the queue is only being drawn again.
    void StopProductionLook(bool pauseParticles = true);
    void WriteCountdown();
    void ShowGoTo();
    void BindTraySlot(ItemsBox& box);
    // need_power over the production power; 0 (logged once) without power.
    double EstimatedSeconds(int needPower);
    void OrderProductIdInit();
    ItemsBox* FirstFreeLine() const;
    ItemsBox* FirstFreeTray() const;
    ServiceUpManage* Hud() const;

    engine::Ref<engine::RectTransform> curRt_;
    std::shared_ptr<RegionData> curRegionData_;
    engine::Ref<engine::Animator> tffAnimator_;
    engine::Ref<engine::ParticleSystem> particleSystem_;
    bool isQueueFullTs_ = false;
    bool productionLook_ = false;
    // The divisor-0 cases are logged once each per window.
    mutable bool loggedZeroRate_ = false;
    bool loggedZeroPower_ = false;
    std::vector<int> tabListeners_;
    std::vector<int> scrollListeners_;
    int atOnceListener_ = -1;
};
