#pragma once
// The order board of the current map. It shows the map's order slots, the selected order's
// narrator line, rewards and requirements against the stock, and sends the three order
// requests: discard ("7049"), end the waiting time for diamonds ("704a") and ship with a free
// truck ("704b"). The server holds the orders and the trips; the board redraws from the map
// state when the answers and pushes come back.
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class MaterialInformationDetails;
class OrderItem;
class OrderTask;
class RowData;
class TruckSchedule;

class OrderInterface : public engine::Component {
public:
    static constexpr char resfeshTimeCostId[] = "2000";
    static constexpr char directOrdersId[] = "1000";

    // ---- State ----
    std::vector<engine::Ref<OrderTask>> orderTaskList;
    // hideId[j]: the slot position at which record j is shown.
    std::vector<int> hideId;
    int truckSum = 0;
    int curTaskSum = 0;
    int curIndex = -1;
    engine::Ref<OrderTask> curOrderTask;
    int curSendId = -1;
    std::string curOrderId;
    const RowData* curRowData = nullptr;
    bool isEnoughMaterial = false;
    bool isRefreshTime = false;
    double timeCount = 0;
    std::string curRefreshDiamond = "0";
    std::string tutorialOrderId;
    bool isTruckProgressAction = false;
    int shortestIndex = 0;
    std::string curFreeTruchIndex = "0";
    engine::Ref<OrderTask> jumpOrder;
    engine::Ref<engine::RectTransform> findRt;
    engine::Tween curTween;
    // The building material the board was opened for; empty when none.
    std::string buildingMaterialsId;
    static constexpr engine::Color greyColor{83 / 255.f, 103 / 255.f, 137 / 255.f, 1};
    static constexpr engine::Color priceColor{203 / 255.f, 95 / 255.f, 15 / 255.f, 1};

    // ---- Set in the template ----
    std::vector<engine::Ref<engine::RectTransform>> orderTasksRt;
    // Goods positions: icon at child 0, count text at child 1.
    std::vector<engine::Ref<engine::RectTransform>> materialRt;
    engine::Ref<engine::RectTransform> itemsRt;
    engine::Ref<engine::Button> shipmentsBut, exitBut, refreshBut, atOnceBut, okBut, bgBut;
    engine::Ref<engine::Image> narratorIco;
    engine::Ref<engine::Text> dialogueTex, goldTex, zuanTex, timeTex, atOnceTex, priceTex;
    engine::Ref<engine::RectTransform> rewardRt, waitBgRt, cancelPromptRt, buildingHintRt, sendLabelRt;
    // A filled image; the bar shown or hidden is its parent.
    engine::Ref<engine::Image> truckProgressIco;
    engine::Ref<MaterialInformationDetails> informationDetails;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- The answers of "7049", "704a" and "704b" ----
    void RefreshReturn();
    void RefreshTimeEndReturn();
    void ShipmentsReturn();

    // The selected slot's order slot number, read by each slot.
    int CurSendId() const { return curSendId; }

    // ---- Taps ----
    void SendTaskOnClick(OrderTask& slot);
    void ShipmentsOnClick();
    void RefreshOnClick();
    void AtOnceOnClick();
    void ExitOnClick();

    // The requirement rows of the selected order.
    const std::vector<engine::Ref<OrderItem>>& OrderItems() const { return orderItems_; }
    // Seconds as hours (two digits or more), minutes and seconds: "01:02:05".
    static std::string FormatCountdown(double seconds);
    // The positions of a saved permutation of n slot positions; none when the text is not one
    // (a wrong count of parts, a repeated, out-of-range or unreadable position).
    static std::vector<int> ParsePermutation(const std::string& saved, int n);

private:
    void InitPermutation();
    void SavePermutation();
    void FillSlots();
    void SearchBuildingMaterial(OrderTask& slot);
    void ShowDetails();
    void SetRefreshTime(bool on);
    void UpdateShipButton();
    void SetButton(engine::Button* button, bool enabled);
    void MoveShippedSlot();
    void Reload();
    void Close();
    void StopPointer();
    // The map's order records changed outside the board's own requests (a push).
    void RedrawFromMap();
    std::string RecordsKey() const;
    OrderTask* SlotAt(int position) const;
    TruckSchedule* Trucks() const;
    int InTransit() const;
    bool SelectedHasOrder() const;
    void Send(const std::string& id, std::vector<std::string> tail);

    std::vector<engine::Ref<OrderItem>> orderItems_;
    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
    std::string recordsKey_;
    bool tutorial_ = false;
};
