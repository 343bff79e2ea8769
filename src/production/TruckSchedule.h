#pragma once
// The truck strip of the main screen: one slot per delivery truck of the map, each with its
// icon moving down a track, a progress bar and a distance label. It starts the trips the order
// board ships, restores the trips in transit when the main screen starts, and calls a truck
// back once its trip is over. The trip records belong to the current map; a slot reads its
// record's remaining time there each frame.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "production/OrderTransportData.h"

class TruckSchedule : public engine::Component {
public:
    static constexpr engine::Vector2 originPos{0, 181.9f};
    static constexpr engine::Vector2 destinationPos{0, -171.5f};
    static constexpr float renderTime = 4.0f;

    // ---- Per truck slot (slot i carries truck number i + 1) ----
    std::vector<std::string> indexId;
    std::vector<bool> isInTransit;
    std::vector<float> transportTotalTime;
    std::vector<OrderTransportData> curOrderTransport;
    std::vector<float> distanceRenderTime;
    std::vector<bool> isDisRender;
    std::vector<engine::Ref<engine::Text>> truckDistanceTex;

    // ---- Set in the template ----
    engine::Ref<engine::RectTransform> truckScheduleRt;
    std::vector<engine::Ref<engine::RectTransform>> truckRt;
    std::vector<engine::Ref<engine::Image>> truckProgressBarRt;
    engine::Ref<engine::Button> progressBg;

    // The panel last started (the main screen holds one).
    static inline engine::Ref<TruckSchedule> instance;
    // The panel of the current main screen, else the one last started; none without one.
    static TruckSchedule* Current();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Used by the order board ----
    int GetInTransitTrucksSum() const;
    bool IsInTransitTrucks() const;
    // The truck number of the first free slot; "0" when every truck is out.
    std::string FindFreeTruchIndex() const;
    // Starts a trip in the first free slot; nothing when every truck is out.
    void FindFreeTruck(const OrderTransportData& transportData, float fTime);
    // The slot in transit whose trip ends soonest among those not above fTime (the later
    // slot on equal times); 0 when none qualifies.
    int GetShortestIndex(float fTime) const;
    bool GetShortestProgressBar(int index) const;
    float TruckProgressBarIco(int index) const;
    bool GetIsOrderSame(int index) const;
    // Shows every travelling truck's distance label again.
    void ShowDistances();

    int SlotCount() const { return static_cast<int>(indexId.size()); }

private:
    void StartTrip(int slot, const OrderTransportData& record, float totalTime);
    void CallBack(int slot);
    // The live copy of a slot's record in the map's trip list, or none.
    OrderTransportData* LiveRecord(int slot) const;
    void SetLabel(int slot, bool shown);
    bool Valid(int slot) const { return slot >= 0 && slot < SlotCount(); }

    int bgListener_ = -1;
    bool started_ = false;
};
