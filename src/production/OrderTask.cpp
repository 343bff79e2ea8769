/*
 * Keeps one board slot in step with the map's order data and switches it between waiting and
 * ready. SetRecord stores the order and picks the state; while waiting, Update reads the remaining
 * time from the map each frame and does the switch to ready when it runs out. Both ways end in
 * CheckMaterial, which sets the not-met mark from the current stock.
 */
#include "production/OrderTask.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "hud/ServiceUpManage.h"
#include "production/OrderInterface.h"
#include "world/MapData.h"

ENGINE_COMPONENT(OrderTask);

namespace {

engine::Transform* ChildAt(engine::Transform& t, int index) { return t.ChildCount() > index ? t.GetChild(index) : nullptr; }

}  // namespace

void OrderTask::Awake() {
    curIndex = transform().SiblingIndex();
    if (engine::Transform* c = ChildAt(transform(), 0)) notMetRt = c->gameObject().GetComponent<engine::RectTransform>();
    if (engine::Transform* c = ChildAt(transform(), 1)) selectRt = c->gameObject().GetComponent<engine::RectTransform>();
    if (engine::Transform* c = ChildAt(transform(), 2)) typeIco = c->gameObject().GetComponent<engine::Image>();
}

void OrderTask::Start() {
    if (engine::Button* button = GetComponent<engine::Button>()) {
        engine::Ref<OrderTask> self(this);
        listener_ = button->onClick.AddListener([self] {
            OrderTask* slot = self.Get();
            if (slot && slot->sendTaskOnClick) slot->sendTaskOnClick(*slot);
        });
    }
    CheckMaterial();
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        // The slot swings between its resting place and 6 units below it, 0.5 for each direction.
        engine::Vector3 to = transform().LocalPosition();
        to.y -= 6;
        bob_ = engine::Tweens::LocalMove(transform(), to, 0.5f);
        bob_.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(engine::Ref<engine::Object>(rect));
    }
}

void OrderTask::OnDestroy() {
    if (engine::Button* button = GetComponent<engine::Button>(); button && listener_ >= 0)
        button->onClick.RemoveListener(listener_);
    listener_ = -1;
    sendTaskOnClick = nullptr;
}

void OrderTask::Update() {
    // A ready slot has no time to follow, and a slot without an order number has no entry in
    // orderData to read.
    if (!isRefreshTime || curSendId < 0) return;
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map || curSendId >= static_cast<int>(map->orderData.size())) return;
    // The time is copied from the map and not counted down here, so the slot cannot drift from the
    // order data.
    timeCount = map->orderData[static_cast<size_t>(curSendId)].timeRemaining;
    if (timeCount > 0) return;
    OrderInterface* board = ServiceUpManage::instance ? ServiceUpManage::instance->CurOrderInterface() : nullptr;
    // If the board has this very order selected, the selection mark must survive the change to
    // ready; otherwise it is cleared.
    SetRefreshTime(false, board && board->CurSendId() == curSendId);
    ShowOrderIcon();
    CheckMaterial();
}

void OrderTask::SetRecord(const std::string& order, int sendId, int carriage, double remaining) {
    orderId = order;
    curSendId = sendId;
    carriageId = carriage;
    // SetRefreshTime tests timeCount, so the time has to be stored before that call.
    timeCount = remaining;
    if (remaining > 0) {
        SetRefreshTime(true);
    } else {
        SetRefreshTime(false);
        ShowOrderIcon();
    }
    CheckMaterial();
}

void OrderTask::SetRefreshTime(bool on, bool keepSelection) {
    // Asking for the waiting state with timeCount at 0 falls through to the ready part below, so a
    // slot cannot wait for a time that is already over.
    if (on && timeCount > 0) {
        isRefreshTime = true;
        if (engine::Image* icon = typeIco.Get())
            if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) icon->sprite = hud->GetCurSprite(alarmSprite);
        return;
    }
    isRefreshTime = false;
    if (!keepSelection) SetSelected(false);
}

void OrderTask::SetSelected(bool selected) {
    if (engine::RectTransform* mark = selectRt.Get()) mark->gameObject().SetActive(selected);
}

void OrderTask::ShowOrderIcon() {
    engine::Image* icon = typeIco.Get();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!icon || !hud) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    icon->sprite = hud->GetCurSprite(tables.GetValue(tables.GetRow("SceneOrder", orderId), "icon"));
    icon->SetNativeSize();
}

void OrderTask::CheckMaterial() {
    // Starts from true, so a slot without an order, without listed materials or without a HUD
    // shows no mark. One short material settles it: with needs "5#3" and stocks 6 and 2, the first
    // passes and 3 > 2 ends the loop with false.
    isEnoughMaterial = true;
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* row = orderId.empty() ? nullptr : tables.GetRow("SceneOrder", orderId);
    const std::string materials = tables.GetValue(row, "materials");
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!materials.empty() && hud) {
        const auto ids = ExtensionString::ToStrArray2(materials, '#');
        const auto counts = ExtensionString::ToStrArray2(tables.GetValue(row, "material_count"), '#');
        for (size_t i = 0; i < ids.size(); ++i) {
            // A material without a matching count needs 0 and cannot make the order fall short by
            // itself.
            const int need = i < counts.size() ? ExtensionString::ToInt(counts[i]) : 0;
            if (need > ExtensionString::ToInt(hud->GetMaterialSum(ids[i]))) {
                isEnoughMaterial = false;
                break;
            }
        }
    }
    if (engine::RectTransform* mark = notMetRt.Get()) mark->gameObject().SetActive(!isEnoughMaterial);
}

std::string OrderTask::GetTimeText() const { return OrderInterface::FormatCountdown(timeSpan_); }
