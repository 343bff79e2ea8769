/*
 * Runs each truck slot through one cycle: StartTrip marks it in transit, Update moves it along,
 * and CallBack frees it for the next trip. Trips enter through Start, which restores them from the
 * current map, or through FindFreeTruck. The parallel vectors share the slot index and get their
 * size in Start, so slots exist only once it has run. Remaining time is not counted down here:
 * Update copies it from the map's record and derives the bar, the icon position and the label from
 * it. CallBack also erases that record, so the map and the slots agree on which trips are open.
 */
#include "production/TruckSchedule.h"

#include <algorithm>
#include <cstdio>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "hud/UiMainInterface.h"
#include "world/MapData.h"

ENGINE_COMPONENT(TruckSchedule, FIELD(truckScheduleRt), FIELD(truckRt), FIELD(truckProgressBarRt), FIELD(progressBg));

namespace {

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

std::shared_ptr<MapData> CurMap() { return GlobalDataManater::Instance().GetCurMapData(); }

}  // namespace

TruckSchedule* TruckSchedule::Current() {
    UiMainInterface* view = UiMainInterface::instance.Get();
    engine::RectTransform* panel = view ? view->truckSchedule.Get() : nullptr;
    if (TruckSchedule* own = panel ? panel->GetComponent<TruckSchedule>() : nullptr) return own;
    return instance.Get();
}

// Until Start has filled indexId, SlotCount() is 0, so queries made through this reference find no
// truck.
void TruckSchedule::Awake() { instance = this; }

void TruckSchedule::Start() {
    const size_t n = truckRt.size();
    if (truckProgressBarRt.size() != n)
        engine::Log::Warning("TruckSchedule: " + std::to_string(n) + " truck icons but " +
                             std::to_string(truckProgressBarRt.size()) + " progress bars");
    // The icon list sets the slot count, so these vectors can be indexed by any valid slot without
    // a check. The bar list keeps its own length, which is why each use of it tests the index
    // first.
    indexId.assign(n, "");
    isInTransit.assign(n, false);
    transportTotalTime.assign(n, 0);
    curOrderTransport.assign(n, OrderTransportData());
    distanceRenderTime.assign(n, renderTime);
    isDisRender.assign(n, false);
    truckDistanceTex.assign(n, engine::Ref<engine::Text>());
    for (size_t i = 0; i < n; ++i) {
        indexId[i] = std::to_string(i + 1);
        engine::RectTransform* icon = truckRt[i].Get();
        // The distance text is expected as the first child of the icon's first child. SetLabel
        // later switches that middle object, the text's parent, and not the text itself.
        engine::Transform* holder = icon && icon->transform().ChildCount() > 0 ? icon->transform().GetChild(0) : nullptr;
        engine::Transform* label = holder && holder->ChildCount() > 0 ? holder->GetChild(0) : nullptr;
        truckDistanceTex[i] = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
        if (!truckDistanceTex[i]) engine::Log::Warning("TruckSchedule: truck " + indexId[i] + " has no distance text");
    }
    started_ = true;
    // Hiding comes before the restore loop because StartTrip shows the strip again; the other way
    // round, restored trips would stay hidden.
    Show(truckScheduleRt.Get(), false);

    if (std::shared_ptr<MapData> map = CurMap()) {
        for (const OrderTransportData& trip : map->orderTransportDataLs) {
            if (!trip.isInTransit) continue;
            // A restored trip goes back to the slot of its own truck number, not to the first free
            // one: transportId "2" matches indexId[1], so slot 1.
            const auto slot = std::find(indexId.begin(), indexId.end(), trip.transportId);
            if (slot == indexId.end()) {
                engine::Log::Warning("TruckSchedule: no truck slot for trip of truck " + trip.transportId);
                continue;
            }
            // The trip's length is that of the order now in its slot.
            const int sendId = ExtensionString::ToInt(trip.sendId);
            float total = 0;
            // sendId is a position in orderData written as text, so it is range-checked before it
            // is used as an index. When it is out of range total stays 0, which Update treats as a
            // finished trip.
            if (sendId >= 0 && sendId < static_cast<int>(map->orderData.size())) {
                const std::string& orderId = map->orderData[static_cast<size_t>(sendId)].orderId;
                auto& tables = Manager::ExcelDataHelper::Instance();
                const RowData* row = tables.GetRow("SceneOrder", orderId);
                if (!row) engine::Log::Warning("TruckSchedule: no SceneOrder row " + orderId + " for truck " + trip.transportId);
                total = ExtensionString::ToFloat(tables.GetValue(row, "need_seconds"));
            } else {
                engine::Log::Warning("TruckSchedule: truck " + trip.transportId + " carries order slot " + trip.sendId +
                                     ", which holds no order; it is shown as arrived");
            }
            StartTrip(static_cast<int>(slot - indexId.begin()), trip, total);
        }
    }

    if (engine::Button* bg = progressBg.Get()) {
        // The listener holds a Ref instead of a bare this, so a click that comes after the panel
        // is gone does nothing.
        engine::Ref<TruckSchedule> self(this);
        bgListener_ = bg->onClick.AddListener([self] {
            if (TruckSchedule* panel = self.Get()) panel->ShowDistances();
        });
    }
}

void TruckSchedule::OnDestroy() {
    if (engine::Button* bg = progressBg.Get(); bg && bgListener_ >= 0) bg->onClick.RemoveListener(bgListener_);
    bgListener_ = -1;
}

// A record is identified by transportId and sendId together. The pointer leads into the map's own
// list and holds only until that list changes, so copy from it at once, as Update does.
OrderTransportData* TruckSchedule::LiveRecord(int slot) const {
    const OrderTransportData& mine = curOrderTransport[static_cast<size_t>(slot)];
    if (mine.transportId.empty()) return nullptr;
    std::shared_ptr<MapData> map = CurMap();
    if (!map) return nullptr;
    for (OrderTransportData& trip : map->orderTransportDataLs)
        if (trip.transportId == mine.transportId && trip.sendId == mine.sendId) return &trip;
    return nullptr;
}

// Each call sets the countdown back to renderTime, so showing a label that is already visible
// gives it another full 4 seconds.
void TruckSchedule::SetLabel(int slot, bool shown) {
    engine::Text* text = truckDistanceTex[static_cast<size_t>(slot)].Get();
    if (engine::Transform* parent = text ? text->transform().Parent() : nullptr) parent->gameObject().SetActive(shown);
    isDisRender[static_cast<size_t>(slot)] = shown;
    distanceRenderTime[static_cast<size_t>(slot)] = renderTime;
}

// The slot must be valid and free, since an earlier trip in it would be overwritten. The record is
// stored as a copy that Update refreshes from the map.
void TruckSchedule::StartTrip(int slot, const OrderTransportData& record, float totalTime) {
    const size_t i = static_cast<size_t>(slot);
    curOrderTransport[i] = record;
    transportTotalTime[i] = totalTime;
    isInTransit[i] = true;
    Show(truckScheduleRt.Get(), true);
    Show(truckRt[i].Get(), true);
    if (i < truckProgressBarRt.size())
        if (engine::Image* bar = truckProgressBarRt[i].Get()) {
            bar->gameObject().SetActive(true);
            // The newest trip is drawn over the others.
            bar->transform().SetAsLastSibling();
        }
    SetLabel(slot, true);
}

// Scans from slot 0 just as FindFreeTruchIndex does, so a number fetched right before this call
// names the truck used here. The record needs the same transportId and sendId as the one in the
// map's list, or LiveRecord won't find it and the remaining time stands still.
void TruckSchedule::FindFreeTruck(const OrderTransportData& transportData, float fTime) {
    for (int i = 0; i < SlotCount(); ++i)
        if (!isInTransit[static_cast<size_t>(i)]) {
            StartTrip(i, transportData, fTime);
            return;
        }
    engine::Log::Warning("TruckSchedule: no free truck for the shipment");
}

// A result of 0 stands for an invalid slot or a missing bar as well as for a trip that has just
// begun.
float TruckSchedule::TruckProgressBarIco(int index) const {
    if (!Valid(index)) return 0;
    const size_t i = static_cast<size_t>(index);
    if (i < truckProgressBarRt.size())
        if (engine::Image* bar = truckProgressBarRt[i].Get()) return bar->fillAmount;
    return 0;
}

void TruckSchedule::Update() {
    for (int s = 0; s < SlotCount(); ++s) {
        const size_t i = static_cast<size_t>(s);
        if (!isInTransit[i]) continue;
        // With no matching record in the map, the slot goes on with its last copy.
        if (OrderTransportData* live = LiveRecord(s)) curOrderTransport[i] = *live;
        const OrderTransportData& trip = curOrderTransport[i];
        // A trip without a length has nothing to show but its arrival.
        const float total = transportTotalTime[i];
        // Fill is the share of the trip already done. With total 120 and finishTime 30 it is 1 -
        // 30 / 120 = 0.75, which puts the icon at y = 181.9 - 353.4 * 0.75 = -83.15 and makes the
        // label read 12.0km. The clamp keeps the icon on its track when finishTime is negative or
        // exceeds total.
        const float fill = total > 0 ? std::clamp(1 - trip.finishTime / total, 0.0f, 1.0f) : 1.0f;
        if (i < truckProgressBarRt.size())
            if (engine::Image* bar = truckProgressBarRt[i].Get()) bar->SetFillAmount(fill);
        if (engine::Text* text = truckDistanceTex[i].Get()) {
            char out[32];
            std::snprintf(out, sizeof out, "%.1fkm", std::max(trip.finishTime, 0.0f) * 0.4);
            text->text = out;
        }
        if (engine::RectTransform* icon = truckRt[i].Get())
            icon->anchoredPosition = {originPos.x + (destinationPos.x - originPos.x) * fill,
                                      originPos.y + (destinationPos.y - originPos.y) * fill};
        if (isDisRender[i]) {
            distanceRenderTime[i] -= engine::Time::DeltaTime();
            if (distanceRenderTime[i] <= 0) SetLabel(s, false);
        }
        // A full bar alone does not end a timed trip; the map's record must also have left
        // transit. A trip without a length skips that second test and ends on its first update.
        if (fill >= 1 && (!trip.isInTransit || total <= 0)) CallBack(s);
    }
}

void TruckSchedule::CallBack(int slot) {
    const size_t i = static_cast<size_t>(slot);
    // Listeners get the truck number, not the slot: slot 0 sends 1.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                      AIActionMessage::WithNumber(AIActionEventType::CallTruckBack, slot + 1));
    Show(truckRt[i].Get(), false);
    if (i < truckProgressBarRt.size()) Show(truckProgressBarRt[i].Get(), false);
    SetLabel(slot, false);
    transportTotalTime[i] = 0;
    isInTransit[i] = false;
    // The copy keeps the two identifying values, which the next line clears from the slot but the
    // search below still needs.
    const OrderTransportData done = curOrderTransport[i];
    curOrderTransport[i] = OrderTransportData();
    if (std::shared_ptr<MapData> map = CurMap(); map && !done.transportId.empty()) {
        auto& trips = map->orderTransportDataLs;
        auto it = std::find_if(trips.begin(), trips.end(), [&](const OrderTransportData& t) {
            return t.transportId == done.transportId && t.sendId == done.sendId;
        });
        // A record left in the list with its transit flag set would be restored as a new trip at
        // the next Start.
        if (it != trips.end()) trips.erase(it);
    }
    engine::Log::Info("TruckSchedule: truck " + indexId[i] + " is back");
    // This count is right only because the slot's flag was cleared above; the strip goes away with
    // the last truck.
    if (!IsInTransitTrucks()) Show(truckScheduleRt.Get(), false);
}

int TruckSchedule::GetInTransitTrucksSum() const {
    return static_cast<int>(std::count(isInTransit.begin(), isInTransit.end(), true));
}

bool TruckSchedule::IsInTransitTrucks() const { return GetInTransitTrucksSum() > 0; }

// Numbers start at 1, which leaves "0" free to mean that no truck is available.
std::string TruckSchedule::FindFreeTruchIndex() const {
    for (int i = 0; i < SlotCount(); ++i)
        if (!isInTransit[static_cast<size_t>(i)]) return indexId[static_cast<size_t>(i)];
    engine::Log::Info("没有多余的空车！！");
    return "0";
}

// With fTime 60 and remaining times 80, 45 and 45, slot 0 is passed over, slot 1 becomes the best,
// and slot 2 replaces it because equal times also count. A result of 0 can mean slot 0 or no
// match.
int TruckSchedule::GetShortestIndex(float fTime) const {
    int best = 0;
    float bestTime = fTime;
    for (int i = 0; i < SlotCount(); ++i) {
        const size_t s = static_cast<size_t>(i);
        if (!isInTransit[s]) continue;
        const float left = curOrderTransport[s].finishTime;
        if (left <= bestTime) {
            best = i;
            bestTime = left;
        }
    }
    return best;
}

// Tells whether the slot is in transit; no bar is read and no times are compared.
bool TruckSchedule::GetShortestProgressBar(int index) const { return Valid(index) && isInTransit[static_cast<size_t>(index)]; }

// Takes a truck number, unlike GetShortestProgressBar, which takes a slot: 1 here asks about slot
// 0.
bool TruckSchedule::GetIsOrderSame(int index) const {
    const std::string number = std::to_string(index);
    for (int i = 0; i < SlotCount(); ++i)
        if (isInTransit[static_cast<size_t>(i)] && indexId[static_cast<size_t>(i)] == number) return true;
    return false;
}

void TruckSchedule::ShowDistances() {
    for (int i = 0; i < SlotCount(); ++i)
        if (isInTransit[static_cast<size_t>(i)]) SetLabel(i, true);
}
