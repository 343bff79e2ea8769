/*
 * Runs the tutorial as a chain of rows from a table. ShowTutorial stores a row's id and its nextId
 * and starts the step that the row's type names. A tap on the dialog or a bus message later
 * completes the step, and ShowNextTutorial then reports progress, waits and shows the next row.
 * The id "0" stops the chain in place and "-1" ends it through Finish. InitTutorial starts or
 * resumes the main chain, while separate routines start side chains at rows such as 100, 200, 300
 * and 400. Pausing steps set the time scale to 0, and the completion paths set it back.
 */
#include "tasks/tutorial/TutorialManager.h"

#include <stdexcept>
#include <utility>

#include "core/AudioMannager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "core/SceneHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialType.h"
#include "world/CameraController.h"
#include "world/RegionData.h"

ENGINE_COMPONENT(Tutorial::TutorialManager);

namespace {
// The launcher sets the switch again, and a login the flag, after the process-wide reset.
const engine::ProcessState::Slot g_processReset("TutorialManager flags", [] {
    Tutorial::TutorialManager::EnableTutorial = false;
    Tutorial::TutorialManager::IsTutorial = false;
}, engine::ProcessState::kGameRegistry, true);

constexpr char kTable[] = "Tutorial";
// OnMsgHandler starts the side chains at rows 100 and 200 only while this is the current map.
constexpr char kMainMap[] = "1";

// Subscribed when the component starts, in this order.
const char* const kStartMessages[] = {
    GameEvents::Msg_TutorialStartServer,    GameEvents::Msg_TutorialFirstServer,
    GameEvents::Msg_TutorialCallServer,     GameEvents::Msg_TutorialStartOxygen,
    GameEvents::Msg_TutorialFrontDeskEmploy, GameEvents::Msg_TutorialRouletteStart,
    GameEvents::Msg_TutorialRouletteChip,   GameEvents::Msg_TutorialRouletteBet,
    GameEvents::Msg_TutorialRouletteFinish, GameEvents::Msg_TutorialRouletteClose,
    GameEvents::Msg_TutorialStartCard,      GameEvents::Msg_TutorialOpenCardPage,
    GameEvents::Msg_TutorialOpenCardShop,
};

// Dropped by the end of a side tutorial: the region guide's subscriptions.
const char* const kRegionGuideMessages[] = {
    GameEvents::Msg_TutorialSelectItem, GameEvents::Msg_upgradeSuccess, GameEvents::Msg_TutorialClickStaffeBtn,
    GameEvents::Msg_employSuccess};

// The AI event kind that advances the tutorial.
constexpr int kNextTutorialEvent = 21;

MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }
const Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }
GlobalDataManater& Player() { return GlobalDataManater::Instance(); }

const RowData* Row(const std::string& id) { return Tables().GetRow(kTable, id); }

// A cell of the row; the empty string for no row or no such column.
std::string Cell(const RowData* row, const char* key) {
    if (!row) return {};
    const std::string* v = row->GetValue(key);
    return v ? *v : std::string();
}

// The dialog's tweens and typing and the wait in NextDelay run on real time, so they go on while
// the game stands still.
void Pause() { engine::Time::SetTimeScale(0); }
// Pauses do not nest: one Resume ends any number of them and sets the scale to 1, whatever it was
// before.
void Resume() { engine::Time::SetTimeScale(1); }

void RegionHighlightOff() { Brindle::Utils::SceneHelper::Instance().SetRegionHighLight("", false); }

void PlaySound(const std::string& name) {
    AudioMannager* audio = AudioMannager::Instance();
    if (!audio) return;
    auto clip = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::AudioClip>(GameConfigs::GetAudioPath(name));
    // A missing sound is only logged, and the step goes on without it.
    if (!clip) {
        engine::Log::Warning("tutorial: no sound " + name);
        return;
    }
    audio->_PlaySound(std::move(clip), true);
}

// A missing argument throws invalid_argument, and a value of another type than int makes any_cast
// throw bad_any_cast.
int ArgInt(const std::vector<std::any>& args, size_t i) {
    if (i >= args.size()) throw std::invalid_argument("missing argument " + std::to_string(i));
    return std::any_cast<int>(args[i]);
}

}  // namespace

namespace Tutorial {

void TutorialManager::Awake() {
    Instance = engine::Ref<TutorialManager>(this);
    // While this flag is unset, ShowTutorial swallows one NewCustom or CreateCar row and sets it;
    // set here, such rows run from the first one.
    m_inited = true;
}

void TutorialManager::Start() {
    // The main tutorial starts only if it is switched on for this player and neither the oxygen
    // tutorial nor another row has begun.
    if (IsTutorial && !m_tutorialOxygen && m_curTutorialId.empty()) {
        engine::Ref<TutorialManager> self(this);
        Brindle::Asset::AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
            GameConfigs::GetUIPath("tutorialmanager"), [self](std::shared_ptr<engine::DocumentAsset> doc) {
                TutorialManager* manager = self.Get();
                if (!manager) return;
                if (!doc || !doc->IsTemplate()) {
                    engine::Log::Error("tutorial: the template tutorialmanager did not load");
                    return;
                }
                manager->StartRoutine(manager->InitTutorial());
            });
    }
    // Subscribed even when the main tutorial does not run, since the side tutorials start from
    // these messages.
    for (const char* msg : kStartMessages) Bus().Subscribe(msg, this);
}

void TutorialManager::OnDestroy() {
    Bus().UnSubscribe(this);
    // Cleared only while it still points here, so a newer manager that took over in its own Awake
    // stays reachable.
    if (Instance.Get() == this) Instance.Reset();
}

engine::Routine TutorialManager::InitTutorial() {
    engine::Log::Info("Tutorial InitDialog");
    co_yield engine::WaitSeconds{0.2};
    // The template is in the cache by now, so the overlay is built before this returns.
    InitDialog(nullptr, true);
    // An index above 0 is progress from an earlier session and resumes there; otherwise the chain
    // begins at row 1.
    if (Player().TutorialIndex > 0) {
        co_yield engine::WaitSeconds{1};
        InitTutorialIndex();
    } else {
        ShowTutorial("1");
    }
    Bus().Subscribe(GameEvents::Msg_updateMapValue, this);
}

void TutorialManager::InitTutorialIndex() {
    const int index = Player().TutorialIndex;
    // Used only for an index of 0 or less; InitTutorial calls this with a positive one.
    std::string id = "4";
    if (index > 0) {
        // Resume rows sit at multiples of 1000, so index 3 resumes at row 3000. The multiplication
        // is done in 64 bits so that a huge index cannot overflow.
        id = std::to_string(static_cast<int64_t>(index) * 1000);
        if (!Row(id)) {
            engine::Log::Warning("tutorial: no resume row " + id + " for the tutorial index " + std::to_string(index) +
                                 "; the tutorial ends");
            id = "-1";
        }
    }
    ShowTutorial(id);
}

// The id is taken by value because callers pass m_nextTutorialId, which is overwritten below while
// id is still needed for the log and for ShowRegion.
void TutorialManager::ShowTutorial(std::string id) {
    // The row can be null here; that counts as an error only after "0" and "-1", which need no
    // row, have been dealt with.
    const RowData* row = Row(id);
    const auto kind = static_cast<TutorialType>(ExtensionString::ToInt(Cell(row, "type")));
    if ((kind == TutorialType::NewCustom || kind == TutorialType::CreateCar) && !m_inited) {
        m_inited = true;
        return;
    }
    try {
        // Leaves everything as it is: the flags, the overlay and the current row stay, and a later
        // message can still go on from there.
        if (id == "0") return;
        if (id == "-1") {
            Finish();
            return;
        }
        // Thrown to reach the catch below, which ends the tutorial.
        if (!row) throw std::runtime_error("no row \"" + id + "\" in the table " + kTable);
        // Both ids are stored before the step starts, because steps read them: ShowDialog decides
        // on the pause from them and looks up the role action of the current row.
        m_curTutorialId = id;
        m_nextTutorialId = Cell(row, "nextId");
        if (const std::string sound = Cell(row, "sound"); !sound.empty()) PlaySound(sound);
        engine::Log::Info("tutorialType:" + TutorialTypeName(kind) + " id:" + id);

        // The cases only start a step. Most wait for the player, and the chain moves on when a tap
        // or a message leads to ShowNextTutorial.
        switch (kind) {
            case TutorialType::Dialog:
                // The text column depends on the language: the name "English" reads
                // "dialogText_English".
                ShowDialog(Cell(row, "dialogName"),
                           Cell(row, ("dialogText_" + LocalizationManager::Instance().LanguageName()).c_str()), "");
                break;
            case TutorialType::NewCustom: StartRoutine(CreateCustom()); break;
            case TutorialType::Follow: SetFollow(Cell(row, "sendAIEvent")); break;
            case TutorialType::ShowRegionClick:
                m_upgradeNum = ExtensionString::ToInt(Cell(row, "num"));
                ShowUpgradeRegion(Cell(row, "regionId"), ExtensionString::ToFloat(Cell(row, "cameraSize")),
                                  ExtensionString::ToInt(Cell(row, "tips")));
                break;
            case TutorialType::ShowBuildTips: ShowBuildRegionTips(Cell(row, "regionId")); break;
            case TutorialType::Upgrade:
                // Lifted by FinishRegionGuide when the upgrade's success message arrives.
                Pause();
                ShowUpgradeItem(ExtensionString::ToInt(Cell(row, "num")));
                break;
            case TutorialType::ShowRegion: ShowRegion(id); break;
            case TutorialType::Employ:
                Pause();
                Employ();
                break;
            case TutorialType::Server: ShowServerIcon(); break;
            case TutorialType::SelectChip: ShowChip(); break;
            case TutorialType::Betting: ShowBets(); break;
            case TutorialType::CloseRouletter: ShowRouletterClose(); break;
            case TutorialType::Produce: ShowProduceItem(); break;
            case TutorialType::GainProduce: StartRoutine(WaitProduceFinish()); break;
            case TutorialType::SendOrder: ShowSendOrderBtn(); break;
            case TutorialType::Build: ShowBuildBtn(); break;
            case TutorialType::CreateCar: StartRoutine(CreateCar()); break;
            case TutorialType::ShowOrderMenu: ShowOrderMenu(); break;
            case TutorialType::ShowOrderItem: ShowOrderItem(); break;
            case TutorialType::ShowOrderGoto: ShowOrderGoto(); break;
            case TutorialType::ShowCardMenu: ShowCardMenu(); break;
            case TutorialType::ShowCardPieceBtn: ShowCardPieceBtn(); break;
            case TutorialType::ShowCardBoxBtn: ShowCardBoxBtn(); break;
            default: break;  // kinds that do nothing: the chain stays on this row
        }
    } catch (const std::exception& e) {
        // A step that fails to start ends the tutorial, so a bad row cannot hold the player in it;
        // Finish also resumes the time that a step may have stopped.
        engine::Log::Error(std::string("tutorial error:") + e.what());
        Finish();
    }
}

// Completes the current row: its save point and tracking event are sent first, then the next row
// is scheduled.
void TutorialManager::ShowNextTutorial() {
    const RowData* row = Row(m_curTutorialId);
    if (const std::string savePoint = Cell(row, "savePoint"); !savePoint.empty()) {
        // The message carries the player's present index and the new save point. Without a
        // connection the loss is logged and the chain goes on.
        if (SocketManager* socket = SocketManager::instance.Get())
            socket->SendMsg({"7053", std::to_string(Player().TutorialIndex), savePoint});
        else
            engine::Log::Warning("tutorial: no connection for the save point " + savePoint);
    }
    if (const std::string track = Cell(row, "trackEvent"); !track.empty())
        if (AdManager* ads = AdManager::instance.Get()) ads->TrackEvent(track, "");
    ResetMask();
    // The wait for the next row runs as a routine on this object, so an object on its way out ends
    // the tutorial instead.
    if (gameObject().IsDestroying()) {
        engine::Log::Error("tutorial obj destroyed!!!");
        Finish();
        return;
    }
    // A second completion of the same step replaces the wait: the next row is shown once.
    StopRoutine(m_nextDelay);
    m_nextDelay = StartRoutine(NextDelay(ExtensionString::ToFloat(Cell(row, "nextDelay"))));
    // Compares the row to come, not the one just done: before rows 9, 24 and 43 the region
    // highlight goes off at once, without waiting for the delay.
    if (m_nextTutorialId == "9" || m_nextTutorialId == "24" || m_nextTutorialId == "43") RegionHighlightOff();
}

engine::Routine TutorialManager::NextDelay(float delay) {
    // Half a second is added to the table's value, so a nextDelay of 1.5 waits two seconds. Real
    // time lets the wait end even if the game is paused.
    co_yield engine::WaitRealSeconds{delay + 0.5};
    // Read after the wait, so it is the next id as it stands then.
    ShowTutorial(m_nextTutorialId);
}

void TutorialManager::ShowDialog(const std::string& name, const std::string& textStr, const std::string& iconName) {
    Dialog* dialog = m_dialog.Get();
    // When the call comes from ShowTutorial, its catch turns this into the end of the tutorial.
    if (!dialog) throw std::runtime_error("no dialog to show row " + m_curTutorialId);
    const int cur = ExtensionString::ToInt(m_curTutorialId);
    const int next = ExtensionString::ToInt(m_nextTutorialId);
    // Row 5 leading to 6 pauses the game; row 3 leading to 4 does not, nor does 100 leading to
    // 101. A next id of "0" or "-1" is below 100 as well, so a last row from 4 up pauses too. Rows
    // 300 to 999 pause whatever follows.
    if ((cur >= 4 && next < 100) || (cur >= 300 && cur <= 999)) Pause();
    dialog->Show(name, textStr, iconName);
    if (const std::string action = Cell(Row(m_curTutorialId), "roleAction"); !action.empty()) ShowRoleAction(action);
}

// Called by the dialog for a tap on a completed text. The chain stops at "0", goes straight on to
// another dialog row, or closes the box first and then moves on.
void TutorialManager::ClickDialog() {
    Dialog* dialog = m_dialog.Get();
    if (m_nextTutorialId == "0") {
        Resume();
        if (dialog) dialog->Hide(nullptr);
        return;
    }
    // Between two dialog rows the box stays up and the game stays paused as it was.
    // ShowNextTutorial is bypassed, so this row's savePoint, trackEvent and nextDelay cells have
    // no effect here.
    if (ExtensionString::ToInt(Cell(Row(m_nextTutorialId), "type")) == static_cast<int>(TutorialType::Dialog)) {
        ShowTutorial(m_nextTutorialId);
        return;
    }
    // With no box there is no slide to wait for, so the callback's work is done directly.
    if (!dialog) {
        HideDialogCallback();
        return;
    }
    engine::Ref<TutorialManager> self(this);
    // The Ref guards against the manager going away during the half second the box needs to slide
    // out.
    dialog->Hide([self] {
        if (TutorialManager* manager = self.Get()) manager->HideDialogCallback();
    });
}

// Runs after the box has slid out, so game time starts again only once the dialog is gone.
void TutorialManager::HideDialogCallback() {
    Resume();
    ShowNextTutorial();
}

// Completes a step that the player did in the game's own windows, such as an upgrade or opening or
// closing a window, where no dialog has to slide out first.
void TutorialManager::FinishRegionGuide() {
    ResetMask();
    Resume();
    ShowNextTutorial();
}

// Ends the chain for the id "-1", for a failed step and for a closed roulette. The pending wait is
// stopped first, or it would bring up another row after the end.
void TutorialManager::Finish() {
    StopRoutine(m_nextDelay);
    IsShowingFinger = false;
    engine::Prefs::SetInt("Tutorial", 1);
    IsTutorial = false;
    Resume();
    DestroyOverlay();
    ResetMask();
    RegionHighlightOff();
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->SetUiActive(true, true);
    // Only chains that end on a row below 100 announce it; the roulette chain from row 300 ends
    // without this message.
    if (ExtensionString::ToInt(m_curTutorialId) < 100) Bus().Fire(GameEvents::Msg_TutorialFinish);
}

// The end used for side tutorials. Unlike Finish it drops the region guide's subscriptions, gives
// the HUD its isKeyDown flag back, leaves the "Tutorial" preference alone and fires its own
// message.
void TutorialManager::Finish2() {
    StopRoutine(m_nextDelay);
    for (const char* msg : kRegionGuideMessages) Bus().UnSubscribe(msg, this);
    IsShowingFinger = false;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->isKeyDown = true;
    RegionHighlightOff();
    IsTutorial = false;
    ResetMask();
    DestroyOverlay();
    Resume();
    Bus().Fire(GameEvents::Msg_TutorialFinish2);
}

// OnMsgHandler uses this for both the chain at row 100 and the one at row 200. The id is taken by
// value because it is needed after the wait, when the caller's string is gone.
engine::Routine TutorialManager::ShowOxygenTutorial(std::string tutorialId) {
    // An earlier end of a tutorial destroys the overlay, so it is built again when needed.
    if (!m_dialog) InitDialog(nullptr, true);
    ResetMask();
    // Set before the wait, so a start message that arrives during that second fails the IsTutorial
    // test in OnMsgHandler and cannot open a second chain.
    IsTutorial = true;
    co_yield engine::WaitSeconds{1};
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->NextAreaOnClick();
    ShowTutorial(tutorialId);
}

engine::Routine TutorialManager::StartRouletteTutorial() {
    if (!m_dialog) InitDialog(nullptr, true);
    ResetMask();
    IsTutorial = true;
    co_yield engine::WaitSeconds{1};
    // Dialog rows in this range pause the game, as do those of the card chain at 400; see the
    // range test in ShowDialog.
    ShowTutorial("300");
}

engine::Routine TutorialManager::StartCardTutorial() {
    if (!m_dialog) InitDialog(nullptr, true);
    ResetMask();
    IsTutorial = true;
    co_yield engine::WaitSeconds{1};
    ShowTutorial("400");
}

// Starts at the same row 200 as the front desk message does, but waits two seconds instead of one.
engine::Routine TutorialManager::ShowServerTutorial() {
    if (!m_dialog) InitDialog(nullptr, true);
    ResetMask();
    IsTutorial = true;
    co_yield engine::WaitSeconds{2};
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->NextAreaOnClick();
    ShowTutorial("200");
}

// Turns game messages into starts, completions and ends of steps. A message meant to act once is
// unsubscribed before its action runs, so a repeat cannot advance the chain twice.
bool TutorialManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    using E = GameEvents;
    engine::Log::Info("receive msg:" + msgName);
    const std::string& m = msgName;
    auto drop = [this](const char* msg) { Bus().UnSubscribe(msg, this); };
    if (m == E::Msg_TutorialStartOxygen) {
        // Tested before the drop: a message refused because another tutorial is running, or on
        // another map, stays subscribed and can start this one later.
        if (!IsTutorial && Player().CurMapId() == kMainMap) {
            drop(E::Msg_TutorialStartOxygen);
            m_tutorialOxygen = true;
            StartRoutine(ShowOxygenTutorial("100"));
        }
    } else if (m == E::Msg_TutorialFrontDeskEmploy) {
        if (!IsTutorial && Player().CurMapId() == kMainMap) {
            const auto frontDesk = Player().GetRegion("front_desk");
            // Exactly one employee means the first hire. With any other number nothing starts and
            // the subscription stays.
            if (frontDesk && frontDesk->GetDayEmployeeNum() == 1) {
                drop(E::Msg_TutorialFrontDeskEmploy);
                StartRoutine(ShowOxygenTutorial("200"));
            }
        }
    } else if (m == E::Msg_TutorialStartServer || m == E::Msg_TutorialRouletteStart ||
               m == E::Msg_TutorialOpenRegionUI || m == E::Msg_employSuccess) {
        // These messages have no action here; the first arrival just ends the subscription.
        drop(m.c_str());
    } else if (m == E::Msg_TutorialFirstServer) {
        drop(E::Msg_TutorialFirstServer);
        OnFirstServer(args);
    } else if (m == E::Msg_TutorialCallServer || m == E::Msg_TutorialServerTimeup) {
        // The call and the timeout both end the same step. Dropping the two together keeps the
        // later one from finishing it again.
        drop(E::Msg_TutorialCallServer);
        drop(E::Msg_TutorialServerTimeup);
        FinishServer();
    } else if (m == E::Msg_TutorialRouletteChip) {
        drop(E::Msg_TutorialRouletteChip);
        ShowNextTutorial();
    } else if (m == E::Msg_TutorialRouletteBet) {
        BetCallback();
    } else if (m == E::Msg_TutorialRouletteFinish) {
        drop(E::Msg_TutorialRouletteFinish);
        ShowNextTutorial();
        if (SocketManager* socket = SocketManager::instance.Get()) socket->SendMsg({"7035", "0"});
    } else if (m == E::Msg_TutorialRouletteClose) {
        // The finish message is dropped as well, so one that arrives after the close cannot
        // advance a chain that has ended.
        drop(E::Msg_TutorialRouletteFinish);
        drop(E::Msg_TutorialRouletteClose);
        Finish();
    } else if (m == E::Msg_AIActionEvent) {
        // Events of another kind leave the subscription in place, and the step goes on waiting.
        if (ArgInt(args, 0) == kNextTutorialEvent) {
            drop(E::Msg_AIActionEvent);
            // Releases the camera from the target it was following before the next row is shown.
            if (CameraController* camera = CameraController::Instance.Get()) camera->SetFollow({}, false);
            ShowNextTutorial();
        }
    } else if (m == E::Msg_TutorialSelectItem) {
        ShowUpgradeBtn();
    } else if (m == E::Msg_upgradeSuccess) {
        // Not unsubscribed here, so further upgrades are counted too; Finish2 drops the message.
        ++m_curUpgradeIndex;
        FinishRegionGuide();
    } else if (m == E::Msg_TutorialClickStaffeBtn) {
        drop(E::Msg_TutorialClickStaffeBtn);
        ShowEmployBtn();
    } else if (m == E::Msg_TutorialCloseUI || m == E::Msg_TutorialOpenUI) {
        drop(m.c_str());
        FinishRegionGuide();
    } else if (m == E::Msg_TutorialDragItem) {
        OnDragProduce(args);
    } else if (m == E::Msg_TutorialGainProduce) {
        OnGainProduceClick();
    }
    // "Msg_TutorialStartCard", "Msg_TutorialOpenCardPage", "Msg_TutorialOpenCardShop" and
    // "Msg_updateMapValue" are received and kept, and change nothing.
    return false;
}

}  // namespace Tutorial
