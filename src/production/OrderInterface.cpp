/*
 * Runs the order board from opening to closing: Start reads the tables and the map state, settles
 * which slot position shows which record, fills the slots and selects one. A tap selects through
 * SendTaskOnClick and fresh records come in through Reload; both redraw the details first and then
 * judge the ship button. The request taps only send a message, and the matching Return methods
 * apply the result once the map state has changed. Update compares a text key of the records to
 * notice other changes, and drives the countdown and the truck bar. hideId, orderTaskList and
 * curSendId tie records to slots, so they have to change together.
 */
#include "production/OrderInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/AudioMannager.h"
#include "core/UiDataManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Outline.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/MaterialInformationDetails.h"
#include "production/OrderItem.h"
#include "production/OrderTask.h"
#include "production/TruckSchedule.h"
#include "startup/net/SocketManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"
#include "world/MapData.h"

ENGINE_COMPONENT(OrderInterface, FIELD(orderTasksRt), FIELD(materialRt), FIELD(itemsRt), FIELD(shipmentsBut),
                 FIELD(exitBut), FIELD(refreshBut), FIELD(atOnceBut), FIELD(okBut), FIELD(bgBut), FIELD(narratorIco),
                 FIELD(dialogueTex), FIELD(goldTex), FIELD(zuanTex), FIELD(timeTex), FIELD(atOnceTex), FIELD(priceTex),
                 FIELD(rewardRt), FIELD(waitBgRt), FIELD(cancelPromptRt), FIELD(buildingHintRt), FIELD(sendLabelRt),
                 FIELD(truckProgressIco), FIELD(informationDetails));

namespace {

constexpr char kEnabledSprite[] = "qw2_common_btn_007_anniu02";
constexpr char kDisabledSprite[] = "qw2_common_btn_007_anniu03";
// Opening tags only; ShowDetails adds the closing tag after the owned amount.
constexpr char kShort[] = "<color=#ff0033>";
constexpr char kMet[] = "<color=#1de463>";

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }
std::string Cell(const RowData* row, const std::string& column) { return Tables().GetValue(row, column); }
std::shared_ptr<MapData> CurMap() { return GlobalDataManater::Instance().GetCurMapData(); }
ServiceUpManage* Hud() { return ServiceUpManage::instance.Get(); }
bool InTutorial() { return Tutorial::TutorialManager::IsTutorial; }

// The sounds need the audio manager of the running game.
void ButtonSound() {
    if (ServiceUpManage* hud = Hud(); hud && AudioMannager::Instance()) hud->AudioButtonPlay();
}

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

// An empty cell gives an empty list here, so loops over the parts simply do not run.
std::vector<std::string> Split(const std::string& cell) {
    return cell.empty() ? std::vector<std::string>{} : ExtensionString::ToStrArray2(cell, '#');
}

std::optional<engine::Sprite> SpriteOf(const std::string& name) {
    ServiceUpManage* hud = Hud();
    return hud && !name.empty() ? hud->GetCurSprite(name) : std::nullopt;
}

// The pointer goes into the map's own orderData vector. Use it at once and do not keep it across
// anything that can change the orders, since a vector may move its elements. An index outside the
// list, such as the -1 of an empty slot, gives null.
const OrderData* Record(int index) {
    std::shared_ptr<MapData> map = CurMap();
    if (!map || index < 0 || index >= static_cast<int>(map->orderData.size())) return nullptr;
    return &map->orderData[static_cast<size_t>(index)];
}

}  // namespace

// ---- Small helpers ----

std::string OrderInterface::FormatCountdown(double seconds) {
    // Fractions are dropped and a negative time counts as zero. 90061.7 becomes 90061, which gives
    // 25 hours, 1 minute and 1 second: "25:01:01". Hours are not wrapped at 24.
    const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return out;
}

// All or nothing: one bad part rejects the whole text. With n = 3, "2|0|1" gives {2, 0, 1}, while
// "2|2|1" is rejected because 2 was already seen.
std::vector<int> OrderInterface::ParsePermutation(const std::string& saved, int n) {
    if (saved.empty() || n <= 0) return {};
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(saved, '|');
    if (static_cast<int>(parts.size()) != n) return {};
    std::vector<int> out;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (const std::string& part : parts) {
        const int v = ExtensionString::ToInt(part);
        // A result of 0 counts only when the text is exactly "0"; otherwise unreadable text that
        // converts to 0 would pass as position 0. The range test has to come before the lookup in
        // seen, which is indexed by v.
        if (v < 0 || v >= n || (v == 0 && part != "0") || seen[static_cast<size_t>(v)]) return {};
        seen[static_cast<size_t>(v)] = true;
        out.push_back(v);
    }
    return out;
}

// Takes a position in orderTasksRt, not a record number; use hideId to get from record to
// position. Callers must expect null for a position out of range, an empty reference or an object
// without an OrderTask.
OrderTask* OrderInterface::SlotAt(int position) const {
    if (position < 0 || position >= static_cast<int>(orderTasksRt.size())) return nullptr;
    engine::RectTransform* rect = orderTasksRt[static_cast<size_t>(position)].Get();
    return rect ? rect->GetComponent<OrderTask>() : nullptr;
}

TruckSchedule* OrderInterface::Trucks() const { return TruckSchedule::Current(); }

// Without a truck panel the count is 0, so the test against truckSum then passes whenever the map
// has at least one truck.
int OrderInterface::InTransit() const {
    TruckSchedule* trucks = Trucks();
    return trucks ? trucks->GetInTransitTrucksSum() : 0;
}

bool OrderInterface::SelectedHasOrder() const {
    OrderTask* slot = curOrderTask.Get();
    return slot && slot->HasOrder();
}

// Every request starts with its id, the running number addId and the map id; the tail holds what
// is special to it. The number moves on only after a message was handed to the socket, so a
// request dropped for lack of a connection does not use one up.
void OrderInterface::Send(const std::string& id, std::vector<std::string> tail) {
    GlobalDataManater& player = GlobalDataManater::Instance();
    std::vector<std::string> request = {id, std::to_string(player.addId), player.CurMapId()};
    request.insert(request.end(), tail.begin(), tail.end());
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error("OrderInterface: no connection for request " + id);
        return;
    }
    socket->SendMsg(std::move(request));
    player.addId += 1;
}

// The sprite changes only when it can be found; the button is switched on or off either way.
void OrderInterface::SetButton(engine::Button* button, bool enabled) {
    if (!button) return;
    button->interactable = enabled;
    if (auto* image = button->GetComponent<engine::Image>())
        if (auto sprite = SpriteOf(enabled ? kEnabledSprite : kDisabledSprite)) image->sprite = sprite;
}

// ---- Opening ----

void OrderInterface::Start() {
    // Kept for the life of the board, so that Close sends the closing event exactly when the
    // opening event was sent, even if the tutorial state changes in between.
    tutorial_ = InTutorial();
    if (tutorial_) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialOpenUI);
    if (ServiceUpManage* hud = Hud()) {
        buildingMaterialsId = hud->buildingMaterialsId;
        if (AudioMannager::Instance()) hud->AudioPlay(true);
    }

    // Listeners hold a Ref and not a bare pointer, and look the board up at each tap, so a tap
    // that comes after the board is gone does nothing. The listener ids are kept for OnDestroy.
    engine::Ref<OrderInterface> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& ref, void (OrderInterface::*action)()) {
        engine::Button* button = ref.Get();
        if (!button) return;
        listeners_.emplace_back(ref, button->onClick.AddListener([self, action] {
            if (OrderInterface* board = self.Get()) (board->*action)();
        }));
    };
    // The background hides the material popup.
    if (engine::Button* bg = bgBut.Get())
        listeners_.emplace_back(bgBut, bg->onClick.AddListener([self] {
            OrderInterface* board = self.Get();
            if (MaterialInformationDetails* popup = board ? board->informationDetails.Get() : nullptr) popup->ShadeHidle();
        }));
    bind(exitBut, &OrderInterface::ExitOnClick);
    bind(refreshBut, &OrderInterface::RefreshOnClick);
    bind(shipmentsBut, &OrderInterface::ShipmentsOnClick);
    bind(atOnceBut, &OrderInterface::AtOnceOnClick);
    if (engine::Button* ok = okBut.Get())
        listeners_.emplace_back(okBut, ok->onClick.AddListener([self] {
            if (OrderInterface* board = self.Get()) Show(board->buildingHintRt.Get(), false);
        }));

    const RowData* refresh = Tables().GetRow("Cost", resfeshTimeCostId);
    if (!refresh) engine::Log::Warning(std::string("OrderInterface: no Cost row ") + resfeshTimeCostId);
    // The price stays text for the label and is turned into a number in SetRefreshTime; "0" stands
    // in when the row or its value is missing.
    curRefreshDiamond = refresh ? Cell(refresh, "numValue") : "0";
    if (curRefreshDiamond.empty()) curRefreshDiamond = "0";
    tutorialOrderId = Cell(Tables().GetRow("Cost", directOrdersId), "numValue");

    std::shared_ptr<MapData> map = CurMap();
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    const std::string starId = Cell(Tables().GetRow("SceneNumber", mapId), "star_id");
    const int stars = map ? map->StarNum : 0;
    // The number of trucks depends on both the map's star count and its star_id; the first row
    // that matches both is used.
    const RowData* starRow = nullptr;
    for (const RowData* row : Tables().GetRowList("SceneStar", {"lv", std::to_string(stars), "star_id", starId}))
        if (row) {
            starRow = row;
            break;
        }
    if (!starRow)
        engine::Log::Warning("OrderInterface: no SceneStar row for star " + std::to_string(stars) + " of map " + mapId +
                             "; the map has no trucks");
    truckSum = ExtensionString::ToInt(Cell(starRow, "truck"));
    // InitPermutation writes hideId by index, so the list needs its full size before that call.
    hideId.assign(orderTasksRt.size(), 0);

    const int records = map ? static_cast<int>(map->orderData.size()) : 0;
    // The tutorial shows exactly one order, whatever the map holds.
    curTaskSum = tutorial_ ? 1 : records;
    // FillSlots reads hideId[j] for every j below curTaskSum, and hideId has one entry for each
    // position. Without this cap, more orders than positions would read past its end.
    if (curTaskSum > static_cast<int>(orderTasksRt.size())) {
        engine::Log::Warning("OrderInterface: " + std::to_string(curTaskSum) + " orders but " +
                             std::to_string(orderTasksRt.size()) + " slot positions; the rest are not shown");
        curTaskSum = static_cast<int>(orderTasksRt.size());
    }
    if (!tutorial_ && records == 0) engine::Log::Info("OrderInterface: the map has no orders");

    // Has to run before FillSlots, which places the records by hideId.
    InitPermutation();
    FillSlots();

    // Trucks.
    TruckSchedule* trucks = Trucks();
    // The bar and the send label take turns: exactly one of them is meant to be visible. The bar
    // is considered only when no truck is left to send.
    bool barShown = false;
    if (InTransit() >= truckSum) {
        SetButton(shipmentsBut.Get(), false);
        if (trucks) {
            shortestIndex = trucks->GetShortestIndex(100000);
            barShown = trucks->GetShortestProgressBar(shortestIndex);
        }
    }
    isTruckProgressAction = barShown;
    if (engine::Image* bar = truckProgressIco.Get())
        if (engine::Transform* parent = bar->transform().Parent()) parent->gameObject().SetActive(barShown);
    Show(sendLabelRt.Get(), !barShown);

    // Selection.
    if (OrderTask* jump = jumpOrder.Get()) {
        // FillSlots has set jumpOrder if one of the shown orders gives the wanted material; that
        // order is opened first.
        SendTaskOnClick(*jump);
    } else {
        if (OrderTask* first = hideId.empty() ? nullptr : SlotAt(hideId[0])) SendTaskOnClick(*first);
        // A material was asked for but no slot was marked for it, so the hint is shown over the
        // normal selection.
        if (!buildingMaterialsId.empty()) Show(buildingHintRt.Get(), true);
    }
    if (engine::Text* price = priceTex.Get()) price->text = curRefreshDiamond;
    // A slot with time left opens in the waiting view even if its isRefreshTime flag did not lead
    // there during the selection.
    if (OrderTask* slot = curOrderTask.Get(); slot && slot->timeCount > 0) SetRefreshTime(true);
    if (MaterialInformationDetails* popup = informationDetails.Get()) popup->isOrderInterface = true;
    // Sets the starting point for Update, which would otherwise see a change on the first frame
    // and redraw everything.
    recordsKey_ = RecordsKey();
}

// Uses the saved order of positions if it still fits the number of positions; otherwise draws a
// new one and saves it, so the layout stays the same from one opening to the next.
void OrderInterface::InitPermutation() {
    const int n = static_cast<int>(orderTasksRt.size());
    std::string& saved = UiDataManager::GetInstance().playerSaveData.orderIndex;
    std::vector<int> parsed = ParsePermutation(saved, n);
    if (!parsed.empty()) {
        hideId = std::move(parsed);
        return;
    }
    if (!saved.empty())
        engine::Log::Warning("OrderInterface: the saved order positions \"" + saved + "\" do not fit " +
                             std::to_string(n) + " slot positions; new ones are drawn");
    for (int i = 0; i < n; ++i) hideId[static_cast<size_t>(i)] = i;
    // Swapping keeps every position in the list exactly once. With 6 positions and a first draw of
    // 4, {0, 1, 2, 3, 4, 5} becomes {4, 1, 2, 3, 0, 5}, so record 0 is shown at position 4. The
    // draw is used as an index and must stay below n.
    for (int k = 0; k < 3 && k < n; ++k)
        std::swap(hideId[static_cast<size_t>(k)], hideId[static_cast<size_t>(engine::Random::Range(0, n))]);
    SavePermutation();
}

void OrderInterface::SavePermutation() {
    std::string text;
    // Writes the format that ParsePermutation reads: {2, 0, 1} becomes "2|0|1".
    for (size_t i = 0; i < hideId.size(); ++i) text += (i ? "|" : "") + std::to_string(hideId[i]);
    UiDataManager& ui = UiDataManager::GetInstance();
    ui.playerSaveData.orderIndex = text;
    ui.SaveDataToPlayerPrefs();
}

// Clears and hides every position first, then shows only those that get a record, so nothing of an
// earlier fill stays behind. Entries join orderTaskList in record order, because Reload pairs
// entry j with record j.
void OrderInterface::FillSlots() {
    engine::Ref<OrderInterface> self(this);
    auto onTap = [self](OrderTask& slot) {
        ButtonSound();
        if (OrderInterface* board = self.Get()) board->SendTaskOnClick(slot);
    };
    orderTaskList.clear();
    for (size_t p = 0; p < orderTasksRt.size(); ++p) {
        OrderTask* slot = SlotAt(static_cast<int>(p));
        if (slot) {
            slot->orderId.clear();
            slot->curSendId = -1;
            slot->isRefreshTime = false;
            slot->SetSelected(false);
        }
        Show(orderTasksRt[p].Get(), false);
    }
    if (tutorial_) {
        OrderTask* slot = hideId.empty() ? nullptr : SlotAt(hideId[0]);
        if (!slot) return;
        Show(slot, true);
        slot->sendTaskOnClick = onTap;
        // The tutorial order comes from the Cost table and not from the map: slot number 0,
        // carriage 1 and no waiting time.
        slot->SetRecord(tutorialOrderId, 0, 1, 0);
        orderTaskList.emplace_back(slot);
        return;
    }
    std::shared_ptr<MapData> map = CurMap();
    for (int j = 0; j < curTaskSum; ++j) {
        OrderTask* slot = SlotAt(hideId[static_cast<size_t>(j)]);
        const OrderData* record = Record(j);
        if (!slot || !record) continue;
        Show(slot, true);
        slot->sendTaskOnClick = onTap;
        slot->SetRecord(record->orderId, ExtensionString::ToInt(record->sendId), ExtensionString::ToInt(record->carriageId),
                        record->timeRemaining);
        orderTaskList.emplace_back(slot);
        // Stops searching at the first order that gives the material, so only one slot is opened
        // and only one icon moves.
        if (!jumpOrder) SearchBuildingMaterial(*slot);
    }
}

// Looks for the wanted material among the order's goods. ShowDetails draws goods k at
// materialRt[k], so the same k finds the icon to move up and down. The slot is marked in jumpOrder
// even when that icon is missing.
void OrderInterface::SearchBuildingMaterial(OrderTask& slot) {
    if (buildingMaterialsId.empty()) return;
    const std::vector<std::string> goods = Split(Cell(Tables().GetRow("SceneOrder", slot.orderId), "goods"));
    for (size_t k = 0; k < goods.size(); ++k) {
        if (goods[k] != buildingMaterialsId) continue;
        engine::RectTransform* position = k < materialRt.size() ? materialRt[k].Get() : nullptr;
        engine::Transform* icon = position && position->transform().ChildCount() > 0 ? position->transform().GetChild(0) : nullptr;
        auto* rect = icon ? icon->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (rect)
            if (ServiceUpManage* hud = Hud()) {
                findRt = rect;
                curTween = hud->MyPingPong(*rect, rect->transform().LocalPosition().y + 10);
            }
        jumpOrder = &slot;
        return;
    }
}

// ---- Selecting and drawing ----

void OrderInterface::StopPointer() {
    engine::RectTransform* icon = findRt.Get();
    if (!icon) return;
    // The tween has to end before the icon is put back, or it would move the icon away again.
    curTween.Kill();
    icon->anchoredPosition = {0, 0};
    findRt.Reset();
}

void OrderInterface::SendTaskOnClick(OrderTask& slot) {
    // curIndex is still -1 during the first selection, so the pointer that FillSlots has just
    // started survives it. The next tap on a slot ends it.
    if (curIndex != -1) StopPointer();
    // A tap on the slot already selected skips the switch but still redraws below, which brings
    // the stock numbers up to date.
    if (&slot != curOrderTask.Get()) {
        curSendId = slot.curSendId;
        if (OrderTask* old = curOrderTask.Get()) old->SetSelected(false);
        slot.SetSelected(true);
        curOrderId = slot.orderId;
        curIndex = slot.curIndex;
        curOrderTask = &slot;
        SetRefreshTime(slot.isRefreshTime);
    }
    // ShowDetails works out isEnoughMaterial, which UpdateShipButton reads; swapped, the button
    // would follow the previously drawn order.
    ShowDetails();
    UpdateShipButton();
}

void OrderInterface::UpdateShipButton() {
    const bool hasOrder = SelectedHasOrder();
    // Shipping needs an order, a free truck and enough of every material. With 2 trucks in all and
    // 2 under way, 2 < 2 fails and the button stays off.
    SetButton(shipmentsBut.Get(), hasOrder && InTransit() < truckSum && isEnoughMaterial);
    SetButton(refreshBut.Get(), hasOrder);
}

void OrderInterface::ShowDetails() {
    const RowData* row = curOrderId.empty() ? nullptr : Tables().GetRow("SceneOrder", curOrderId);
    if (!row && !curOrderId.empty()) engine::Log::Warning("OrderInterface: no SceneOrder row " + curOrderId);
    // Kept beyond this call, because ShipmentsReturn reads the trip time from it.
    curRowData = row;
    ServiceUpManage* hud = Hud();
    if (engine::Text* text = dialogueTex.Get()) text->text = hud ? hud->GetLanguageMaterialsText(Cell(row, "string"), "desc_") : "";
    // A reward of zero hides the parent of its text, so the icon or frame beside it goes too.
    auto money = [](const engine::Ref<engine::Text>& ref, const std::string& value) {
        engine::Text* text = ref.Get();
        if (!text) return;
        text->text = value.empty() ? "0" : value;
        if (engine::Transform* parent = text->transform().Parent())
            parent->gameObject().SetActive(ExtensionString::ToDouble(value) != 0);
    };
    money(goldTex, Cell(row, "gold"));
    money(zuanTex, Cell(row, "zuan"));
    if (engine::Image* image = narratorIco.Get()) {
        image->sprite = SpriteOf(Cell(row, "image"));
        image->SetNativeSize();
    }

    const std::vector<std::string> goods = Split(Cell(row, "goods"));
    const std::vector<std::string> goodsCount = Split(Cell(row, "goods_count"));
    for (size_t k = 0; k < materialRt.size(); ++k) {
        engine::RectTransform* position = materialRt[k].Get();
        if (!position) continue;
        // Positions beyond the last goods entry are hidden, so a shorter order does not keep icons
        // of the one before.
        position->gameObject().SetActive(k < goods.size());
        if (k >= goods.size()) continue;
        engine::Transform& t = position->transform();
        if (t.ChildCount() > 0)
            if (auto* icon = t.GetChild(0)->gameObject().GetComponent<engine::Image>()) {
                icon->sprite = SpriteOf(Cell(Tables().GetRow("MaterialFacade", goods[k]), "icon_normal"));
                icon->SetNativeSize();
            }
        if (t.ChildCount() > 1)
            if (auto* count = t.GetChild(1)->gameObject().GetComponent<engine::Text>())
                count->text = "×" + (k < goodsCount.size() ? goodsCount[k] : std::string("0"));
    }
    if (goods.size() > materialRt.size())
        engine::Log::Warning("OrderInterface: order " + curOrderId + " pays more goods than the board shows");

    // The old rows go first, since the loop below creates a new row for each material of the
    // order.
    for (const auto& item : orderItems_)
        if (OrderItem* old = item.Get()) engine::SceneObject::Destroy(&old->gameObject());
    orderItems_.clear();
    // Starts as true, so an order without materials can be shipped; a single short material turns
    // it off.
    isEnoughMaterial = true;
    const std::vector<std::string> materials = Split(Cell(row, "materials"));
    const std::vector<std::string> counts = Split(Cell(row, "material_count"));
    engine::Ref<OrderInterface> self(this);
    for (size_t i = 0; i < materials.size(); ++i) {
        OrderItem* item = hudpage::Make<OrderItem>("orderItem", "OrderInterface",
                                                   itemsRt ? &itemsRt->transform() : &transform());
        const int owned = hud ? ExtensionString::ToInt(hud->GetMaterialSum(materials[i])) : 0;
        // A material without a matching count needs 0, so it does not block the shipment.
        const int need = i < counts.size() ? ExtensionString::ToInt(counts[i]) : 0;
        const bool enough = owned >= need;
        // Decided before the row object is checked, so a row that could not be made still counts
        // as short. With 3 owned and 5 needed the row reads 3/5 with the 3 in red, and shipping is
        // blocked.
        if (!enough) isEnoughMaterial = false;
        if (!item) continue;
        item->SetData(materials[i], SpriteOf(Cell(Tables().GetRow("MaterialFacade", materials[i]), "icon_normal")),
                      std::string(enough ? kMet : kShort) + std::to_string(owned) + "</color>/" + std::to_string(need));
        item->createAction = [self](const std::string& id) {
            OrderInterface* board = self.Get();
            if (!board) return;
            if (MaterialInformationDetails* popup = board->informationDetails.Get()) popup->SetData(id);
            if (InTutorial()) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialOpenUI);
        };
        orderItems_.emplace_back(item);
    }
}

// Swaps two views of the selected order: rewards, requirements and their two buttons, or the
// countdown with the diamond button. Whether the ship and discard buttons can be pressed is left
// to UpdateShipButton.
void OrderInterface::SetRefreshTime(bool on) {
    isRefreshTime = on;
    Show(rewardRt.Get(), !on);
    Show(itemsRt.Get(), !on);
    Show(refreshBut.Get(), !on);
    Show(shipmentsBut.Get(), !on);
    Show(waitBgRt.Get(), on);
    Show(cancelPromptRt.Get(), on);
    Show(atOnceBut.Get(), on);
    if (!on) return;
    // Worked out only when the waiting view is set, not on each frame. Owning exactly the price is
    // enough.
    const bool afford = GlobalDataManater::Instance().DiamondNum() >= ExtensionString::ToInt(curRefreshDiamond);
    SetButton(atOnceBut.Get(), afford);
    if (engine::Text* text = atOnceTex.Get()) {
        text->color = afford ? engine::Color::White() : greyColor;
        if (auto* outline = text->GetComponent<engine::Outline>()) outline->SetEnabled(afford);
    }
    if (engine::Text* price = priceTex.Get()) price->color = afford ? priceColor : greyColor;
}

// ---- Each frame ----

void OrderInterface::Update() {
    // A push that changed the orders while the board is open.
    if (!tutorial_) {
        std::string key = RecordsKey();
        if (key != recordsKey_) {
            recordsKey_ = std::move(key);
            RedrawFromMap();
        }
    }
    // The record is read before the test for zero. timeCount starts at 0, so with the steps
    // swapped the waiting view would close on its first frame.
    if (isRefreshTime) {
        if (const OrderData* record = Record(curSendId); record && record->timeRemaining != timeCount) {
            timeCount = record->timeRemaining;
            if (engine::Text* text = timeTex.Get()) text->text = FormatCountdown(timeCount);
        }
        if (timeCount <= 0) SetRefreshTime(false);
    }
    if (isTruckProgressAction) {
        TruckSchedule* trucks = Trucks();
        if (trucks && trucks->GetShortestProgressBar(shortestIndex)) {
            if (engine::Image* bar = truckProgressIco.Get()) bar->SetFillAmount(trucks->TruckProgressBarIco(shortestIndex));
        } else {
            // The truck has come back, but the button is released only if the order and the stock
            // allow it too. The selection may have changed while the bar was running.
            if (SelectedHasOrder() && InTransit() < truckSum && isEnoughMaterial) SetButton(shipmentsBut.Get(), true);
            isTruckProgressAction = false;
            if (engine::Image* bar = truckProgressIco.Get())
                if (engine::Transform* parent = bar->transform().Parent()) parent->gameObject().SetActive(false);
            Show(sendLabelRt.Get(), true);
        }
    }
}

// One text for all records in order, so a new, removed, moved or replaced order changes it.
// timeRemaining is left out, since a running countdown would otherwise cause a full redraw each
// time it moved.
std::string OrderInterface::RecordsKey() const {
    std::shared_ptr<MapData> map = CurMap();
    std::string key;
    if (map)
        for (const OrderData& r : map->orderData) key += r.sendId + "," + r.orderId + "," + r.effectiveTime + ";";
    return key;
}

void OrderInterface::RedrawFromMap() {
    std::shared_ptr<MapData> map = CurMap();
    const int records = map ? static_cast<int>(map->orderData.size()) : 0;
    const int shown = std::min(records, static_cast<int>(orderTasksRt.size()));
    engine::Log::Info("OrderInterface: the orders changed; " + std::to_string(records) + " are shown again");
    // A different number of orders needs the slots filled anew; with the same number, Reload
    // updates them where they stand.
    if (shown != curTaskSum || static_cast<int>(orderTaskList.size()) != curTaskSum) {
        curTaskSum = shown;
        StopPointer();
        // FillSlots searches for the wanted material only while jumpOrder is empty, so it is
        // cleared to let the new orders be searched.
        jumpOrder.Reset();
        curOrderTask.Reset();
        FillSlots();
        // The old selection is kept if its number still exists; otherwise the first record is
        // selected.
        if (curSendId < 0 || curSendId >= curTaskSum) curSendId = 0;
    }
    // With no orders left, an empty slot is selected so that the details are cleared too.
    // curOrderTask is reset first, as SendTaskOnClick would otherwise take the same slot for an
    // unchanged selection and keep its old state.
    if (curTaskSum == 0) {
        curSendId = -1;
        curOrderId.clear();
        if (OrderTask* first = hideId.empty() ? nullptr : SlotAt(hideId[0])) {
            curOrderTask.Reset();
            SendTaskOnClick(*first);
        }
        return;
    }
    Reload();
}

// ---- Requests and answers ----

void OrderInterface::ShipmentsOnClick() {
    OrderTask* slot = curOrderTask.Get();
    if (!slot || !slot->HasOrder()) return;
    ButtonSound();
    TruckSchedule* trucks = Trucks();
    // Remembered until the answer arrives: ShipmentsReturn finds the trip record by this truck
    // number.
    curFreeTruchIndex = trucks ? trucks->FindFreeTruchIndex() : "0";
    Send("704b", {std::to_string(slot->curSendId), curFreeTruchIndex, tutorial_ ? "1" : "0"});
}

void OrderInterface::RefreshOnClick() {
    OrderTask* slot = curOrderTask.Get();
    if (!slot || !slot->HasOrder()) return;
    ButtonSound();
    Send("7049", {std::to_string(slot->curSendId)});
}

void OrderInterface::AtOnceOnClick() {
    OrderTask* slot = curOrderTask.Get();
    if (!slot || !slot->HasOrder()) return;
    ButtonSound();
    // Reload selects by curSendId, so it is set to the slot this request is about before the
    // answer comes in.
    curSendId = slot->curSendId;
    Send("704a", {std::to_string(curSendId)});
}

void OrderInterface::RefreshReturn() {
    if (OrderTask* slot = curOrderTask.Get()) curSendId = slot->curSendId;
    if (engine::Text* price = priceTex.Get()) price->text = curRefreshDiamond;
    Reload();
    // Takes the new records as known, so Update does not redraw them a second time.
    recordsKey_ = RecordsKey();
    // Comes after Reload, which sets the view from the slot's own flag; the waiting view has to
    // win here.
    SetRefreshTime(true);
}

void OrderInterface::RefreshTimeEndReturn() {
    // Cleared up front because Reload can return early, in the tutorial or without a matching
    // slot, and then leaves the flag as it is.
    isRefreshTime = false;
    Reload();
    recordsKey_ = RecordsKey();
}

// Copies the map's records into the slots already shown and selects the one numbered curSendId
// again. The positions do not change. In the tutorial nothing is copied, since its order does not
// come from the map.
void OrderInterface::Reload() {
    if (tutorial_) return;
    for (int j = 0; j < curTaskSum && j < static_cast<int>(orderTaskList.size()); ++j) {
        OrderTask* slot = orderTaskList[static_cast<size_t>(j)].Get();
        const OrderData* record = Record(j);
        if (!slot || !record) continue;
        slot->SetRecord(record->orderId, ExtensionString::ToInt(record->sendId), ExtensionString::ToInt(record->carriageId),
                        record->timeRemaining);
    }
    // curSendId is used as an index below; -1 turned into an unsigned number would point far
    // beyond the list.
    if (curSendId < 0 || curSendId >= static_cast<int>(orderTaskList.size())) {
        engine::Log::Warning("OrderInterface: no shown order slot " + std::to_string(curSendId) + " to reload");
        return;
    }
    OrderTask* slot = orderTaskList[static_cast<size_t>(curSendId)].Get();
    if (!slot) return;
    if (OrderTask* old = curOrderTask.Get(); old && old != slot) old->SetSelected(false);
    curOrderTask = slot;
    curIndex = slot->curIndex;
    curOrderId = slot->orderId;
    SetRefreshTime(slot->isRefreshTime);
    slot->SetSelected(true);
    ShowDetails();
    UpdateShipButton();
}

void OrderInterface::ShipmentsReturn() {
    // Read before anything else: MoveShippedSlot selects another slot, and ShowDetails then
    // replaces curRowData with the row of the new order.
    const float tripTime = ExtensionString::ToFloat(Cell(curRowData, "need_seconds"));
    OrderTransportData record;
    bool found = false;
    if (std::shared_ptr<MapData> map = CurMap())
        for (const OrderTransportData& trip : map->orderTransportDataLs)
            if (trip.transportId == curFreeTruchIndex) {
                // A copy, so it can still be used after the map pointer is released. If no trip
                // matches, the truck panel gets an empty record instead.
                record = trip;
                found = true;
                break;
            }
    if (!found)
        engine::Log::Warning("OrderInterface: no trip record for truck " + curFreeTruchIndex +
                             " after the shipment; the truck is called back at once");
    TruckSchedule* trucks = Trucks();
    if (trucks) {
        // The trip goes to the truck panel before the slot moves and before InTransit is compared
        // with truckSum, because both of those later steps read the panel's count.
        trucks->FindFreeTruck(record, tripTime);
        shortestIndex = trucks->GetShortestIndex(tripTime);
    } else {
        engine::Log::Warning("OrderInterface: no truck panel on the main screen for the shipment");
    }
    MoveShippedSlot();
    if (InTransit() >= truckSum) {
        if (engine::Image* bar = truckProgressIco.Get())
            if (engine::Transform* parent = bar->transform().Parent()) parent->gameObject().SetActive(true);
        SetButton(shipmentsBut.Get(), false);
    }
    MsgDispatcher::GetInstance().Fire(
        GameEvents::Msg_AIActionEvent,
        AIActionMessage::WithNumber(AIActionEventType::SendTruck, ExtensionString::ToInt(curFreeTruchIndex)));
    if (CameraController* cam = CameraController::Instance.Get()) cam->LookRegion("storehouse", true, {}, {}, 20);
    // Comes last, since it destroys the board.
    Close();
}

// Shows the record that now has the shipped order's number at the first hidden position and hides
// the old one. When every position is already in use there is no target, and only the order of
// positions is saved.
void OrderInterface::MoveShippedSlot() {
    OrderTask* shipped = curOrderTask.Get();
    OrderTask* target = nullptr;
    for (size_t p = 0; p < orderTasksRt.size(); ++p)
        if (engine::RectTransform* rect = orderTasksRt[p].Get(); rect && !rect->gameObject().ActiveSelf()) {
            target = rect->GetComponent<OrderTask>();
            break;
        }
    if (shipped && target) {
        // Looked up while the shipped slot still has its number; that number is set to -1 further
        // down.
        const OrderData* record = Record(shipped->curSendId);
        Show(shipped, false);
        Show(target, true);
        if (record)
            target->SetRecord(record->orderId, ExtensionString::ToInt(record->sendId),
                              ExtensionString::ToInt(record->carriageId), record->timeRemaining);
        // Only the slot behind the entry changes, not its index, so Reload still finds the right
        // record for it.
        for (auto& entry : orderTaskList)
            if (entry.Get() == shipped) entry = target;
        shipped->curSendId = -1;
        SendTaskOnClick(*target);
    }
    // Shown positions first, in child order, then the hidden ones.
    std::vector<int> shown, hidden;
    for (size_t p = 0; p < orderTasksRt.size(); ++p) {
        engine::RectTransform* rect = orderTasksRt[p].Get();
        (rect && rect->gameObject().ActiveSelf() ? shown : hidden).push_back(static_cast<int>(p));
    }
    // Each position went into exactly one list, so hideId stays a permutation. With 5 positions of
    // which 0, 2 and 3 are shown, it becomes "0|2|3|1|4", and the next opening with three orders
    // fills the same three positions.
    hideId = shown;
    hideId.insert(hideId.end(), hidden.begin(), hidden.end());
    SavePermutation();
}

// ---- Closing ----

void OrderInterface::ExitOnClick() { Close(); }

void OrderInterface::Close() {
    if (ServiceUpManage* hud = Hud()) {
        // Start copies this value, so it is emptied here to keep the next opening from searching
        // for the same material again.
        hud->buildingMaterialsId.clear();
        if (AudioMannager::Instance()) hud->AudioPlay(false);
    }
    if (UiMainInterface* view = UiMainInterface::instance.Get()) view->BottomUiActive(true);
    if (tutorial_) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
    engine::SceneObject::Destroy(&gameObject());
}

void OrderInterface::OnDestroy() {
    // The buttons can be gone before the board, so each reference is checked before its listener
    // is removed.
    for (auto& [ref, id] : listeners_)
        if (engine::Button* button = ref.Get()) button->onClick.RemoveListener(id);
    listeners_.clear();
    // The tween may still be moving an icon of this board and has to end with it.
    curTween.Kill();
    // The slots hold a callback set by FillSlots; it is dropped here so that they no longer call
    // back into the board.
    for (const auto& ref : orderTasksRt)
        if (OrderTask* slot = ref ? ref->GetComponent<OrderTask>() : nullptr) slot->sendTaskOnClick = nullptr;
}
