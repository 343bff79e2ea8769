/*
 * Keeps a column of event bubbles on the screen and turns the player's answers into messages for
 * the rest of the game. Arrival messages and the bus timer lead to CreatTriggerEvent, which adds a
 * row; OpenDialog shows an offer, and its answer comes back through AdOnClickBack, which also
 * clears the pending flags of bus, cleaning and night. When a bubble goes, DestroyEvent closes the
 * gap. The count in curIndex is kept apart from the children of the transform, so LateUpdate
 * compares the two after a bubble was added.
 */
#include "tasks/EventManager.h"

#include <charconv>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "tasks/PromptDialogBox.h"
#include "tasks/TriggerEvent.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"

ENGINE_COMPONENT(EventManager);

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kInX = 101;

MsgDispatcher& EventBus() { return MsgDispatcher::GetInstance(); }

// A whole decimal number and nothing else.
bool WholeNumber(std::string_view text, int& out) {
    // from_chars takes a leading minus but no plus sign or spaces. "12a" stops before the end and
    // is refused, and a number too large for int comes back with an error code.
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The rows of the stack: bubbles being removed at the frame's end no longer count.
int LiveRows(const engine::Transform& node) {
    int rows = 0;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (engine::Transform* child = node.GetChild(i); child && !child->gameObject().IsDestroying()) ++rows;
    return rows;
}

engine::RectTransform* RectOf(engine::Transform& t) { return t.gameObject().GetComponent<engine::RectTransform>(); }

}  // namespace

void EventManager::Awake() { ReadTables(); }

void EventManager::ReadTables() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    const RowData* scene = tables.GetRow("Scene", "id", mapId);
    if (!scene) engine::Log::Warning("EventManager: no Scene row " + mapId + "; the map has no bus");
    busRefreshTime = ExtensionString::ToFloat(tables.GetValue(scene, "bus_time"));
    tranfficType = ExtensionString::ToInt(tables.GetValue(scene, "traffic_type"));
    if (busRefreshTime > 0) {
        const std::string range = tables.GetValue(scene, "bus_num");
        const size_t cut = range.find('_');
        int low = 0, high = 0;
        if (cut == std::string::npos || !WholeNumber(std::string_view(range).substr(0, cut), low) ||
            !WholeNumber(std::string_view(range).substr(cut + 1), high)) {
            engine::Log::Warning("EventManager: Scene " + mapId + " bus_num \"" + range +
                                 "\" is not two whole numbers joined by '_'; the map has no bus");
            // A zero refresh time makes the check below mark the bus as pending, which keeps
            // Update from running the timer.
            busRefreshTime = 0;
        } else {
            // busMin and busMax are set only once both halves have parsed: "3_8" gives 3 and 8.
            busMin = low;
            busMax = high;
            const std::string area = tables.GetValue(scene, "bus_area_id");
            // Kinds 2 and 3 share this region; GoToTheLocationArea uses the kind as the index.
            locationAreaName[2] = area;
            locationAreaName[3] = area;
        }
    }
    // Without a bus the timer never runs: the bus stays pending until a bus dialog is answered.
    if (busRefreshTime <= 0) isHaveBus = true;
    GetUpTime = ExtensionString::ToInt(tables.GetValue("Config", "3", "deploy"));
    MoonComeOutTime = ExtensionString::ToInt(tables.GetValue("Config", "4", "deploy"));
    IsFirstAppearance = UiDataManager::GetInstance().playerSaveData.isEventFirstAppearance;
}

void EventManager::Start() { EventBus().Subscribe(GameEvents::Msg_AIActionEvent, this); }

// Start handed the bus a raw pointer to this component, so it has to be taken off before the
// component goes.
void EventManager::OnDestroy() { EventBus().UnSubscribe(GameEvents::Msg_AIActionEvent, this); }

bool EventManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName != GameEvents::Msg_AIActionEvent) return false;
    const int kind = AIActionMessage::Kind(args);
    if (kind != static_cast<int>(AIActionEventType::VIPCarArrive) && kind != static_cast<int>(AIActionEventType::SponsorArrive))
        return false;
    engine::Ref<engine::SceneObject> sender;
    if (args.size() > 1) {
        // The pointer form of any_cast gives null on another type instead of throwing. The arrival
        // can still get its bubble; only the saved position keeps its earlier value.
        if (const auto* ref = std::any_cast<engine::Ref<engine::SceneObject>>(&args[1]))
            sender = *ref;
        else
            engine::Log::Warning("EventManager: an arrival without the arriving transform");
    }
    if (kind == static_cast<int>(AIActionEventType::VIPCarArrive))
        VipGuest(sender);
    else
        BusinessmanAppearPrompted(0, sender);
    return false;
}

void EventManager::Update() {
    if (Tutorial::TutorialManager::IsTutorial) return;
    // With the stack full or a bus pending the timer stands still and keeps the seconds it has; it
    // does not start over.
    if (curIndex > Max_Sum - 1 || isHaveBus) return;
    initTime += engine::Time::DeltaTime();
    if (initTime < busRefreshTime) return;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->SetAdButtonIsGrey(false);
    CreatTriggerEvent(2);
    initTime = 0;
    isHaveBus = true;
}

// Does its check only in a frame where CreatTriggerEvent set isHaveInit, after the frame's
// updates, so that additions and removals made by them are both counted. On a mismatch the rows
// are laid out again and a warning is logged; curIndex itself is left as it is.
void EventManager::LateUpdate() {
    if (!isHaveInit) return;
    curQueueSum = LiveRows(transform());
    if (curQueueSum != curIndex) {
        QueueRealignment();
        engine::Log::Warning("EventManager: the stack holds " + std::to_string(curQueueSum) + " rows, counted " +
                             std::to_string(curIndex));
    }
    isHaveInit = false;
}

void EventManager::SetDataInit(std::shared_ptr<engine::SpriteAtlas> spriteAtlas) {
    curIndex = 0;
    curSpriteAtlas = std::move(spriteAtlas);
}

void EventManager::CreatTriggerEvent(int iType) {
    engine::Log::Info("createTriggerEvent:" + std::to_string(iType));
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("triggerEvent"));
    TriggerEvent* bubble = made ? made->GetComponent<TriggerEvent>() : nullptr;
    engine::RectTransform* rt = made ? made->GetComponent<engine::RectTransform>() : nullptr;
    if (!bubble || !rt) {
        if (made) engine::SceneObject::Destroy(made);
        engine::Log::Error("EventManager: the triggerEvent template has no TriggerEvent or no RectTransform");
        return;
    }
    // Counted before the new bubble is attached, so it does not count itself: with two live rows
    // it takes row 2, the third place.
    const int row = LiveRows(transform());
    made->transform().SetParent(&transform(), false);
    bubble->SetDataInit(iType, transform().Parent(), row, *this);
    engine::Ref<EventManager> self(this);
    // The callback holds a handle, not a pointer, so a bubble that outlives this manager calls
    // into nothing.
    bubble->destroyEvent = [self](int index) {
        if (EventManager* m = self.Get()) m->DestroyEvent(index);
    };
    if (iType == 0 || iType == 1) curList.emplace_back(bubble);

    const engine::Vector2 at = rt->anchoredPosition;
    // The first bubble sets the pitch and the place of row 0, before it is shifted or slid. A
    // height of 100 gives a pitch of 120, so row 2 sits 240 below initialPoint. Slot uses both
    // values for later moves.
    if (heightOffSet < 1) {
        heightOffSet = rt->sizeDelta.y + 20;
        initialPoint = at;
    }
    rt->anchoredPosition = {at.x, at.y - heightOffSet * static_cast<float>(row)};
    engine::Ref<TriggerEvent> placed(bubble);
    // The hint waits for the slide to end, and by then the manager or the bubble may be gone, so
    // both handles are looked up again.
    engine::Tweens::AnchorPos(*rt, {kInX, rt->anchoredPosition.y}, kSlideSeconds).OnComplete([self, placed] {
        EventManager* m = self.Get();
        TriggerEvent* b = placed.Get();
        if (m && b) m->EventFingerHint(*b);
    });

    isHaveInit = true;
    ++curIndex;
    if (iType == 3) {
        IsHaveClean = true;
        IsRemoveClean = false;
    } else if (iType == 4) {
        MoonCameOutState = 1;
    }
}

void EventManager::BusinessmanAppearPrompted(int luxuryType, engine::Ref<engine::SceneObject> target) {
    (void)luxuryType;
    // A full stack drops the arrival before targetTf changes, so the sponsor already remembered
    // stays the target.
    if (curIndex >= Max_Sum) return;
    targetTf = target;
    // The position is copied on arrival, so the camera can still go there once the object has
    // gone.
    if (engine::SceneObject* t = target.Get()) businessmanAppearPos = t->transform().Position();
    CreatTriggerEvent(0);
}

void EventManager::VipGuest(engine::Ref<engine::SceneObject> target) {
    if (curIndex >= Max_Sum) return;
    vipTf = target;
    if (engine::SceneObject* t = target.Get()) vipPos = t->transform().Position();
    CreatTriggerEvent(1);
}

void EventManager::FindToGetEvent(int type) {
    for (const engine::Ref<TriggerEvent>& ref : curList)
        if (TriggerEvent* b = ref.Get(); b && b->type == type) {
            b->TriggerOnClick();
            return;
        }
}

// Erases the first live entry of the kind from curList; the bubble itself is not touched. Dead
// handles met on the way are erased too, and since erase invalidates the iterator, the search
// starts over by calling itself. With a dead handle, a VIP and a sponsor in the list, type 0
// removes the dead handle, then passes the VIP and removes the sponsor.
void EventManager::DelKeyModelEvent(int type) {
    for (auto it = curList.begin(); it != curList.end(); ++it)
        if (TriggerEvent* b = it->Get(); !b || b->type == type) {
            const bool match = b != nullptr;
            curList.erase(it);
            if (match) return;
            DelKeyModelEvent(type);
            return;
        }
}

// Closes the gap left by row index: of rows 0 to 3, losing row 1 turns 2 into 1 and 3 into 2,
// while row 0 stays. The leaving bubble must already be marked as destroying, or it is counted
// among those that remain.
void EventManager::DestroyEvent(int index) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    int remaining = 0;
    for (int i = 0; i < transform().ChildCount(); ++i) {
        engine::Transform* child = transform().GetChild(i);
        TriggerEvent* b = child ? child->gameObject().GetComponent<TriggerEvent>() : nullptr;
        if (!b || b->gameObject().IsDestroying()) continue;
        ++remaining;
        if (b->curIndex <= index) continue;
        b->curIndex -= 1;
        if (engine::RectTransform* rt = b->CurRectTf())
            engine::Tweens::AnchorPos(*rt, Slot(b->curIndex, rt->anchoredPosition.x), kSlideSeconds);
    }
    curIndex = remaining;
    if (isRefresh) {
        isRefresh = false;
        StartRoutine(RefreshQueue());
    }
}

// Does not rely on the old indexes, unlike DestroyEvent: rows numbered 0, 2 and 3 become 0, 1 and
// 2. curIndex is left to the caller.
void EventManager::QueueRealignment() {
    int row = 0;
    for (int i = 0; i < transform().ChildCount(); ++i) {
        engine::Transform* child = transform().GetChild(i);
        TriggerEvent* b = child ? child->gameObject().GetComponent<TriggerEvent>() : nullptr;
        if (!b || b->gameObject().IsDestroying()) continue;
        b->curIndex = row;
        if (engine::RectTransform* rt = RectOf(*child))
            engine::Tweens::AnchorPos(*rt, Slot(row, rt->anchoredPosition.x), kSlideSeconds);
        ++row;
    }
}

engine::Routine EventManager::RefreshQueue() {
    // Waits as long as the slides DestroyEvent has just started, so that the new moves begin from
    // settled places.
    co_yield engine::WaitSeconds{kSlideSeconds};
    QueueRealignment();
    curIndex = LiveRows(transform());
}

engine::Routine EventManager::CheckQueue() {
    co_yield engine::WaitSeconds{0.1};
    curQueueSum = LiveRows(transform());
    if (curQueueSum != curIndex) {
        QueueRealignment();
        engine::Log::Warning("EventManager: the stack holds " + std::to_string(curQueueSum) + " rows, counted " +
                             std::to_string(curIndex));
    }
}

PromptDialogBox* EventManager::OpenDialog(int kind, const std::string& typeName, engine::Transform* parentTf) {
    engine::SceneObject* made = CreateDialogBoxObj();
    if (!made) {
        engine::Log::Warning("EventManager: no promptDialogBox template; no offer");
        return nullptr;
    }
    PromptDialogBox* dialog = made->GetComponent<PromptDialogBox>();
    // Both failures return before a handle is stored, so VehicleInit sees null and leaves the bus
    // flags alone.
    if (!dialog) {
        if (made) engine::SceneObject::Destroy(made);
        engine::Log::Error("EventManager: the promptDialogBox template has no PromptDialogBox; no offer");
        return nullptr;
    }
    if (parentTf) made->transform().SetParent(parentTf, false);
    dialog->SetDataInit(kind, typeName, curSpriteAtlas, SpeedUpMaxTime, SpeedUpEffect, ExchangeTime,
                        GetBusPersonGetOffSum());
    engine::Ref<EventManager> self(this);
    dialog->adOnClickBack = [self](int clickType, const std::string& buttonName) {
        if (EventManager* m = self.Get()) m->AdOnClickBack(clickType, buttonName);
    };
    if (engine::RectTransform* rt = made->GetComponent<engine::RectTransform>())
        engine::Tweens::AnchorPos(*rt, {0, rt->anchoredPosition.y}, kSlideSeconds);
    promptDialogBox = made;
    promptDialogBoxScr = dialog;
    return dialog;
}

void EventManager::VehicleInit() {
    // Refuses while a page or an offer dialog is open. The flags change only after the dialog was
    // made, since a failed one would never be answered and the bus would stay pending.
    if (!IsNullPage() || promptDialogBox.Get()) return;
    if (!OpenDialog(2, "", transform().Parent())) return;
    initTime = 0;
    isHaveBus = true;
}

void EventManager::AdOnClickBack(int clickType, const std::string& buttonName) {
    const bool taken = buttonName == "Right";
    if (!taken && buttonName != "Left") return;
    MsgDispatcher& bus = EventBus();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    switch (clickType) {
        case 0:
            // An accepted offer keeps the sponsor in place; SendSucceed sends the same two
            // messages once the money is booked.
            if (!taken) {
                bus.Fire(GameEvents::Msg_BusinessmanLeave);
                bus.Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::SponsorLeave));
            }
            break;
        case 1:
            bus.Fire(GameEvents::Msg_AIActionEvent,
                     AIActionMessage::Event(taken ? AIActionEventType::CallVIP : AIActionEventType::VIPCarLeave));
            break;
        case 2:
            // Lets the timer run again. It was set to zero when the bus bubble or dialog was made,
            // so the next bubble is a full busRefreshTime away. The ad button is greyed on a
            // decline and comes back when Update makes the next bubble.
            isHaveBus = false;
            if (hud) hud->SetAdButtonIsGrey(!taken);
            break;
        case 3:
            if (taken) bus.Fire(GameEvents::Msg_StartClean);
            // Cleaning every room raises the cleaning bubble's removal during the call above.
            IsHaveClean = false;
            IsRemoveClean = false;
            break;
        case 4:
            MoonCameOutState = 0;
            if (taken) bus.Fire(GameEvents::Msg_SkipNight);
            break;
        default:
            break;
    }
}

void EventManager::SendSucceed() {
    MsgDispatcher& bus = EventBus();
    bus.Fire(GameEvents::Msg_BusinessmanLeave);
    bus.Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::SponsorLeave));
    PromptDialogBox* dialog = promptDialogBoxScr.Get();
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        // The HUD has just taken the booked amount from the dialog's text.
        hud->EarningsEffectInit(targetTf, hud->CurAddGreenBackVal);
        hud->DiamondOrGreenBackEffectInit(0);
    }
    if (dialog) dialog->SendSucceedLevel();
}

void EventManager::GoToTheLocationArea(int type) {
    CameraController* cam = CameraController::Instance.Get();
    if (!cam) return;
    // Sponsor and VIP have a remembered point, bus and cleaning a named region. Other types do
    // nothing, which also keeps the index inside locationAreaName.
    if (type == 0 || type == 1)
        cam->SetTargetPos(type == 0 ? businessmanAppearPos : vipPos, cam->m_ScaleMax, {}, true);
    else if (type >= 2 && type <= 3)
        cam->LookRegion(locationAreaName[static_cast<size_t>(type)], true, {}, {0, 0, 0}, 20);
}

int EventManager::GetBusPersonGetOffSum() const {
    // Covers a cell with its bounds the wrong way round: "8_3" gives 8 each time.
    if (busMax < busMin) return busMin;
    return engine::Random::Range(busMin, busMax + 1);
}

void EventManager::EventFingerHint(TriggerEvent& scr) {
    scr.isEnterEnd = true;
    if (Tutorial::TutorialManager::IsTutorial) return;
    if (scr.type < 0 || scr.type >= 5) return;
    auto& flags = UiDataManager::GetInstance();
    // The saved first-arrival flag is cleared only after the checks have passed, so a hint held
    // back by the tutorial, another finger or an open task window is offered again with the next
    // bubble of that kind.
    if (!flags.playerSaveData.eventFirstEnter[static_cast<size_t>(scr.type)]) return;
    if (Tutorial::TutorialManager::FingerShowing()) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (hud && hud->CurTaskManagement()) return;
    if (Tutorial::TutorialManager* tut = Tutorial::TutorialManager::Instance.Get())
        tut->ShowFinger(&scr.gameObject(), &scr.gameObject(), false, 0, false);
    eventEnterId = scr.type;
    scr.isFingersOpen = true;
    flags.playerSaveData.eventFirstEnter[static_cast<size_t>(scr.type)] = false;
    flags.SaveDataToPlayerPrefs();
}

void EventManager::SetFirstAppearanceSave() {
    auto& flags = UiDataManager::GetInstance();
    flags.playerSaveData.isEventFirstAppearance = false;
    flags.SaveDataToPlayerPrefs();
    IsFirstAppearance = false;
}

engine::SceneObject* EventManager::CreateDialogBoxObj() {
    return Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("promptDialogBox"));
}

bool EventManager::IsNullPage() const {
    const ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return !hud || hud->IsNullPage();
}

void EventManager::PlayEventAudio(const std::string& audioName) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioPlay(audioName);
}

void EventManager::HiringManagersItemInit(bool isTaskInterface, engine::Transform* parentTf) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->HiringManagersItemInit(isTaskInterface, parentTf);
}

void EventManager::SetRandomEventEffectInit(int index, engine::Vector3 pos, engine::Transform& parentTf) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->SetRandomEventEffectInit(index, pos, parentTf);
}
