// The tutorial steps that work on open pages: production, truck orders, the roulette's round,
// the card pages and the server chain. Each highlights one control and ends with the page's
// own message.
#include <string>

#include "core/ExtensionString.h"
#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "hud/ServiceUpManage.h"
#include "startup/LoadingHubWindow.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/RegionData.h"

namespace {

using E = GameEvents;

MsgDispatcher& PageBus() { return MsgDispatcher::GetInstance(); }
void PagePause() { engine::Time::SetTimeScale(0); }
void PageResume() { engine::Time::SetTimeScale(1); }

const std::string kProduction = "FunctionInterface/goodsproperty(Clone)/ProductionInterface/";
const std::string kRecipeTiles = kProduction + "ChoiceArea/PrimaryCommodity/primaryView/Viewport/Content";
constexpr int kTileWaitFrames = 10;
const std::string kOrders = "FunctionInterface/OrderInterface(Clone)/";
const std::string kRoulette = "FunctionInterface/roulette(Clone)/GameMainUI/";

// The three bet fields of the tutorial round, in the order they are highlighted.
const char* const kBetFields[] = {
    "MiddleInterface/BetsFrame1/Red",
    "MiddleInterface/BetsFrame1/712",
    "MiddleInterface/BetsFrame1/BetsView/Viewport/Content/Bets (12)",
};

// The production lines hold the drop target as their fifth child.
constexpr int kDropTargetIndex = 4;
// The finished goods show in the eighth slot of the complete area.
constexpr int kFinishedSlotIndex = 7;
// The collection is shown once the kitchen has this many finished productions.
constexpr int kFinishedToCollect = 2;

}  // namespace

namespace Tutorial {

// ---- Production ----

void TutorialManager::ShowProduceItem() {
    const RowData* row = Manager::ExcelDataHelper::Instance().GetRow("Tutorial", m_curTutorialId);
    const std::string* num = row ? row->GetValue("num") : nullptr;
    // The row's "num" is the tile's place among the recipe tiles (they keep their template's name).
    const int index = ExtensionString::ToInt(num ? *num : std::string());
    // The area panel opened by the step before lays its tiles out on its first frame: wait for
    // them, a few frames at most, before looking.
    if (!m_produceTilesAwaited) {
        engine::SceneObject* tiles = GetUI(kRecipeTiles).Get();
        if (!tiles || tiles->transform().ChildCount() <= index) {
            m_produceTilesAwaited = true;
            StartRoutine(AwaitProduceTiles(index));
            return;
        }
    }
    m_produceTilesAwaited = false;
    const UiRect tile = GetUIItemChild(kRecipeTiles, index);
    engine::SceneObject* area = GetUI(kProduction + "ProductionArea").Get();
    if (!area || area->transform().ChildCount() <= kDropTargetIndex) {
        engine::Log::Error("Tutorial Exception:could not found dragTarget!!!");
        return;
    }
    engine::Ref<engine::SceneObject> target(&area->transform().GetChild(kDropTargetIndex)->gameObject());
    SetMask(tile, true, true, 0.9f, target);
    PageBus().Subscribe(E::Msg_TutorialDragItem, this);
}

engine::Routine TutorialManager::AwaitProduceTiles(int index) {
    const std::string row = m_curTutorialId;
    for (int frame = 0; frame < kTileWaitFrames; ++frame) {
        engine::SceneObject* tiles = GetUI(kRecipeTiles).Get();
        if (tiles && tiles->transform().ChildCount() > index) break;
        co_yield engine::NextFrame{};
    }
    // Another row may have taken over meanwhile.
    if (m_curTutorialId == row) ShowProduceItem();
    else m_produceTilesAwaited = false;
}

void TutorialManager::OnDragProduce(const std::vector<std::any>& args) {
    const int* phase = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
    if (!phase) {
        engine::Log::Warning("tutorial: a drag message without its phase");
        return;
    }
    switch (*phase) {
        case 0: SetMask(UiRect{0, 0, 0, 0}, false, false, 0); break;
        case 1: {
            const bool* placed = args.size() > 1 ? std::any_cast<bool>(&args[1]) : nullptr;
            if (placed && *placed) {
                ResetMask();
                StopRoutine(m_produceCheck);
                m_produceCheck = StartRoutine(CheckProduceState());
            } else {
                ShowProduceItem();
            }
            break;
        }
        case 3: OnProcduce(true); break;
        default: break;
    }
}

engine::Routine TutorialManager::CheckProduceState() {
    checkProduceState = true;
    while (true) {
        co_yield engine::WaitRealSeconds{1};
        if (!checkProduceState) co_return;  // the confirmation came
        if (LoadingHubWindow::Instance().IsShowing()) continue;
        OnProcduce(false);
        co_return;
    }
}

void TutorialManager::OnProcduce(bool success) {
    PageBus().UnSubscribe(E::Msg_TutorialDragItem, this);
    checkProduceState = false;
    if (success)
        ShowNextTutorial();
    else
        ShowProduceItem();
}

// ---- Collecting ----

engine::Routine TutorialManager::WaitProduceFinish() {
    PageResume();
    bool warned = false;
    while (true) {
        const auto kitchen = GlobalDataManater::Instance().GetRegion("restaurant");
        if (kitchen && kitchen->ProduceFinishNum() >= kFinishedToCollect) {
            ShowProduceReward();
            co_return;
        }
        if (!kitchen && !warned) {
            warned = true;
            engine::Log::Warning("tutorial: no region restaurant to collect from yet");
        }
        co_yield engine::WaitRealSeconds{1};
    }
}

void TutorialManager::ShowProduceReward() {
    PageResume();
    SetMask(GetUIItemChild(kProduction + "ProductionArea/CompleteArea", kFinishedSlotIndex), true, true, 0);
    PageBus().Subscribe(E::Msg_TutorialGainProduce, this);
}

void TutorialManager::OnGainProduceClick() {
    PageBus().UnSubscribe(E::Msg_TutorialGainProduce, this);
    PageResume();
    ResetMask();
    StartRoutine(CheckGainProduce());
}

engine::Routine TutorialManager::CheckGainProduce() {
    co_yield engine::WaitRealSeconds{0.5};
    OnGainProduce(true);
}

void TutorialManager::OnGainProduce(bool success) {
    if (success)
        ShowNextTutorial();
    else
        ShowProduceReward();
}

// ---- Orders: each ends with the order page's own message ----

void TutorialManager::ShowPageControl(const UiRect& rect, const char* endMessage) {
    PageResume();
    SetMask(rect, true, true, 0);
    PageBus().Subscribe(endMessage, this);
}

void TutorialManager::ShowOrderMenu() {
    ShowPageControl(GetUIItem("UiMainInterface/RightLowerInterface/TrucksButton"), E::Msg_TutorialOpenUI);
}
void TutorialManager::ShowOrderItem() {
    ShowPageControl(GetUIItemChild(kOrders + "Panel/Items", 0), E::Msg_TutorialOpenUI);
}
void TutorialManager::ShowOrderGoto() {
    ShowPageControl(GetUIItem(kOrders + "Panel/InformationDetails/Panel/ProductPage/GoProduce"),
                    E::Msg_TutorialCloseUI);
}
void TutorialManager::ShowSendOrderBtn() {
    ShowPageControl(GetUIItem(kOrders + "Panel/Ship"), E::Msg_TutorialCloseUI);
}

// ---- Roulette ----

void TutorialManager::ShowChip() {
    const UiRect bar = GetUIItem(kRoulette + "DownInterface/ChipView/ChipView2");
    SetMask(UiRect{bar.x - 10, bar.y, bar.z - 50, bar.w - 50}, true, true, 0.8f);
}

void TutorialManager::ShowBets() {
    // Past the three fields the index still counts, and the cut-out closes at the centre.
    UiRect field{0, 0, 0, 0};
    if (m_betIndex >= 0 && m_betIndex < 3) field = GetUIItem(kRoulette + kBetFields[m_betIndex]);
    ++m_betIndex;
    SetMask(field, true, true, 0.8f);
}

void TutorialManager::BetCallback() {
    ResetMask();
    if (m_betIndex <= 2) ShowNextTutorial();
}

void TutorialManager::ShowRouletterClose() {
    PagePause();
    SetMask(GetUIItem(kRoulette + "UpInterface/CloseButton"), true, true, 0);
}

void TutorialManager::ShowRouletteBtn() {
    SetMask(GetUIItem("UiMainInterface/PlayerInformation/SelectItem/SelectMapButton1"), true, true, 0);
}

// ---- Cards ----

void TutorialManager::ShowCardMenu() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->NextAreaOnClick();
    SetMask(GetUIItem("UiMainInterface/RightLowerInterface/CardButton"), true, true, 0);
}

void TutorialManager::ShowCardPieceBtn() {
    SetMask(GetUIItem("FunctionInterface/CardView(Clone)/GetDebris"), true, true, 0);
}

void TutorialManager::ShowCardBoxBtn() {
    AutoHideFingerByClick = true;
    SetMask(GetUIItem("BuyBoxItem", 0, "buyButton"), true, true, 0);
}

void TutorialManager::OpenCardPageCallback() {
    if (!IsTutorial) {
        if (engine::Prefs::HasKey("CardTutorial") || GlobalDataManater::Instance().CurMapId() != "1") return;
        engine::Prefs::SetInt("CardTutorial", 1);
        if (!m_dialog) InitDialog(nullptr, true);
        IsTutorial = true;
    }
    ResetMask();
    ShowTutorial("401");
}

void TutorialManager::OpenCardBoxPageCallback() {
    ResetMask();
    ShowTutorial("403");
}

// ---- Server chain ----

void TutorialManager::ShowServerIcon() {
    PageResume();
    ResetMask();
    PageBus().Fire(E::Msg_TutorialShowServerIcon);
    StartRoutine(CheckServerIcon());
}

engine::Routine TutorialManager::CheckServerIcon() {
    engine::Log::Info(std::string("server:") + (m_showServerIcon ? "True" : "False"));
    co_yield engine::WaitRealSeconds{0.2};
    engine::Log::Info(std::string("server:") + (m_showServerIcon ? "True" : "False"));
    if (!m_showServerIcon) Finish2();
}

void TutorialManager::OnFirstServer(const std::vector<std::any>& args) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->isKeyDown = false;
    m_showServerIcon = true;
    engine::Ref<engine::SceneObject> node;
    if (!args.empty())
        if (const auto* given = std::any_cast<engine::Ref<engine::SceneObject>>(&args[0])) node = *given;
    ShowFingerOnModel(node, -100);
    m_showServerFinger = true;
    PageBus().Subscribe(E::Msg_TutorialServerTimeup, this);
}

void TutorialManager::FinishServer() {
    // Only the finger phase ends here: a call or time-out outside it must not end another
    // tutorial, and the phase ends once.
    if (!m_showServerFinger) return;
    m_showServerFinger = false;
    PageBus().UnSubscribe(E::Msg_TutorialServerTimeup, this);
    m_showFingerTf = {};
    Finish2();
}

void TutorialManager::CallServer() { ResetMask(); }

}  // namespace Tutorial
