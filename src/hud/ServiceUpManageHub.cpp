// The message hub of the HUD controller: the bus messages of the main screen, handed to the
// main screen view, the open page and the HUD's own totals and effects.
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "casino/UILimitGamble.h"
#include "core/AudioMannager.h"
#include "core/CheckedNarrow.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/ObjectPoolManager.h"
#include "core/ReplyFields.h"
#include "core/ServerJson.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Log.h"
#include "facilities/BuildingAreaPage.h"
#include "facilities/GoldReservesPage.h"
#include "facilities/GoodsAttribute.h"
#include "facilities/GoodsProperty.h"
#include "facilities/OfflineEarnings.h"
#include "facilities/SingleFacilityItem.h"
#include "facilities/SuperpositionEarnings.h"
#include "hud/HudArguments.h"
#include "hud/ServiceUpManage.h"
#include "hud/UISelectHead.h"
#include "hud/UiMainInterface.h"
#include "production/Drag.h"
#include "production/OrderInterface.h"
#include "production/ProductionInterface.h"
#include "production/WarehouseInterface.h"
#include "shop/AndroidSettingPlanePage.h"
#include "shop/SpecialShopInterface.h"
#include "shop/VipPurchaseInterface.h"
#include "staff/CardData.h"
#include "staff/CardPage.h"
#include "staff/EmployeePageManagement.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "tasks/AccomplishTaskPage.h"
#include "tasks/EveryDataTaskPane.h"
#include "tasks/EventManager.h"
#include "tasks/MainTaskPane.h"
#include "tasks/PromptDialogBox.h"
#include "tasks/TTaskManager.h"
#include "tasks/TaskFinishHint.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"
#include "world/CameraController.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/ModelManager.h"

namespace {

using Json = nlohmann::ordered_json;
using E = GameEvents;

using hudargs::Arg;
using hudargs::Number;
using hudargs::Text;

int Int(const std::any& a) {
    if (const auto* i = std::any_cast<int>(&a)) return *i;
    if (const auto* d = std::any_cast<double>(&a)) return static_cast<int>(*d);
    throw std::bad_any_cast();
}

// A count that senders pass as its text or as a number.
int Count(const std::any& a) { return ExtensionString::ToInt(Text(a)); }

// A page the step needs is not open (or not built yet): the step is skipped.
void NoPage(const std::string& route, const char* page) {
    engine::Log::Info("ServiceUpManage: " + route + " has no page " + page);
}

// Server text in a log line, cut short.
std::string Shown(const std::string& text) { return text.size() <= 80 ? text : text.substr(0, 80) + "..."; }

// An empty handle gives a default vector, so an effect can still be started when one end of its
// path is not on screen.
engine::Vector3 WorldPos(const engine::Ref<engine::RectTransform>& rt) {
    engine::RectTransform* r = rt.Get();
    return r ? r->transform().Position() : engine::Vector3{};
}

}  // namespace

// Each message takes one branch, which unpacks its arguments by position and type. A sender must
// match these exactly, since any_cast does not convert: a bool sent as an int throws. The result
// is false for known and unknown messages alike.
bool ServiceUpManage::OnMsgHandler(const std::string& m, const std::vector<std::any>& args) {
    UiMainInterface* view = uiMainInterface.Get();
    EventManager* events = eventManager.Get();
    if (m == E::Msg_LoadingMapFinish) {
        LoadingMapFinish();
    } else if (m == E::Msg_unlockRegionSuccess) {
        UnlockRegionSuccess(Text(Arg(args, 0)), Number(Arg(args, 1)));
    } else if (m == E::Msg_upgradeSuccess) {
        // The sound is played even when the area panel is closed; the level and camera steps need
        // both the attribute and the panel.
        AudioPlay(std::string("uiCountResource"));
        GoodsAttribute* attribute = goodsAttribute.Get();
        GoodsProperty* panel = goodsProperty.Get();
        if (!attribute || !panel) NoPage(m, "area panel");
        if (attribute && panel) {
            attribute->AddCurLevel(panel->curSelectId);
            panel->RetrieveTableSum();
            panel->GetGameMachineSum();
            if (CameraController* cam = CameraController::Instance.Get())
                cam->LookModel(attribute->goodsUpData->facilitiesId, false);
        }
    } else if (m == E::Msg_changeScene) {
        ObjectPoolManager::Instance().Clear();
    } else if (m == E::Msg_UpdateCurrentCapacity) {
        if (view) view->SetCurReceptionMaxVal();
    } else if (m == E::Msg_UpdateInsideCustomNum) {
        // The argument is read before the view is tested, so a malformed one shows up even while
        // the main screen is not there.
        const int count = Count(Arg(args, 0));
        if (view) view->SetCurReceptionVal(count);
    } else if (m == E::Msg_UpdateUsedRoomNum) {
        const int rooms = Count(Arg(args, 0));
        // The message counts rooms but the view wants people, at three to a room: 4 used rooms are
        // shown as 12.
        if (view) view->SetCurRoomPeopleSum(rooms * 3);
    } else if (m == E::Msg_CallServiceEvent) {
        // The character comes as a handle to its scene object, as every character on the bus.
        auto who = std::any_cast<engine::Ref<engine::SceneObject>>(Arg(args, 0));
        const bool enter = std::any_cast<bool>(Arg(args, 1));
        // An empty handle becomes a null transform, which is still passed on to the view's enter
        // or remove call.
        engine::Transform* tf = who ? &who->transform() : nullptr;
        if (view) enter ? view->CallServiceEnter(tf) : view->CallServiceRemove(tf);
    } else if (m == E::Msg_BunnyGirlCurState) {
        const int state = Int(Arg(args, 0));
        if (view) view->SetBunnyGirlStateHint(state);
    } else if (m == E::Msg_CurrentDesiredState) {
        CurrentDesiredStateMessage(args);
    } else if (m == E::Msg_CreateEventProgressBar) {
        CreateEventProgressBar(args);
    } else if (m == E::Msg_updateMapValue) {
        UpdateMapValue(Text(Arg(args, 0)));
    } else if (m == E::Msg_immediaIncomeSuccess) {
        ImmediaIncomeSuccessEffectInit(Text(Arg(args, 0)), Number(Arg(args, 1)), Int(Arg(args, 2)));
    } else if (m == E::Msg_incomeOrPaySuccess) {
        IncomeOrPaySuccess(args);
    } else if (m == E::Msg_tempIncomeSuccess) {
        TempIncomeSuccess(args);
    } else if (m == E::Msg_UpdateProfitRate) {
        std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
        // Income less wages, so it can be negative: 500 earned and 620 paid gives -120.
        if (view && map) view->SetDayEarnings(map->TotalIncome - map->EmployeePay);
    } else if (m == E::Msg_upgradeGoldIncome) {
        // Either amount reaching 1 is enough. The second argument is not read when the first
        // already qualifies.
        if (Int(Arg(args, 0)) >= 1 || Int(Arg(args, 1)) >= 1) GoldEffectInit(false);
    } else if (m == E::Msg_UpdateBuffer) {
        UpdateBuffer();
    } else if (m == E::Msg_AppPauseTime) {
        const double paused = Number(Arg(args, 0));
        // Takes the paused time off a running buff. With the default rounding mode halves go to
        // the even number, so 2.5 seconds count as 2 and 3.5 as 4.
        if (isTimeRun) buffSecondTime -= static_cast<int>(std::nearbyint(paused));
    } else if (m == E::Msg_ShowTaskReward) {
        // The task is copied out of the message because the arguments are const; the copy is then
        // moved into the hint.
        TTask task = std::any_cast<TTask>(Arg(args, 0));
        engine::Log::Info("链表长度为：" + std::to_string(taskTask.size()));
        if (AudioMannager* audio = AudioMannager::Instance(); audio && uiWinResource)
            audio->_PlaySound(uiWinResource, true);
        engine::SceneObject* hint = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("taskFinishHint"));
        TaskFinishHint* scr = hint ? hint->GetComponent<TaskFinishHint>() : nullptr;
        if (!scr) {
            // The object was already created, so one without the script is destroyed here instead
            // of staying in the scene with no owner.
            if (hint) engine::SceneObject::Destroy(hint);
            NoPage(m, "taskFinishHint");
        } else {
            if (engine::RectTransform* pages = FunctionInterfaceTf.Get()) hint->transform().SetParent(&pages->transform(), false);
            scr->curTask = std::move(task);
            // This handle is how later messages find the hint: the reward error calls it, and
            // UpdateMapValue reads its first reward for "706b".
            taskFinishHint = scr;
        }
    } else if (m == E::Msg_TaskRewardError) {
        if (TaskFinishHint* hint = taskFinishHint.Get()) hint->ErrorMoveDes();
    } else if (m == E::Msg_GetTaskAward) {
        if (UILimitGamble* page = limitgamble.Get())
            page->RefreshTaskList();
        else
            NoPage(m, "UILimitGamble");
        if (ServiceUpManage* hud = instance.Get(); hud && !hud->showAwardList.empty()) GetSuccessOpen();
    } else if (m == E::Msg_FinishAchieveGroup || m == E::Msg_UpdateAchieveData || m == E::Msg_FinishSubAchieveReward) {
        // The three achievement messages share one lookup, since the page is reached through the
        // task window and is missing whenever that window is closed.
        TaskManagement* window = taskManagement.Get();
        AccomplishTaskPage* page = window ? window->accomplishTask.Get() : nullptr;
        if (!page) {
            NoPage(m, "AccomplishTaskPage");
        } else if (m == E::Msg_FinishAchieveGroup) {
            page->GroupTaskRefresh();
            page->SetStarRedNoActive();
        } else if (m == E::Msg_UpdateAchieveData) {
            page->CurGroupTaskRefresh();
        } else {
            if (TaskMessageItem* item = page->GetItem.Get()) item->ReceiveToEarnings();
            page->SetStarRedNoActive();
        }
    } else if (m == E::Msg_TutorialFinish) {
        if (view) {
            view->SetRedDotActive(true, 0);
            view->DemoEndOpenFunctionParent();
            view->ReceptionSumUpdate();
        }
    } else if (m == E::Msg_TutorialBuildTwice) {
        if (view) view->OpenNewFunctionPrompt();
    } else if (m == E::Msg_TutorialTaskTips) {
        if (view) view->TaskHintBox(true, 1);
    } else if (m == E::Msg_TutorialFirstBusArrive) {
        if (events) SetAdButtonIsGrey(true);
    } else if (m == E::Msg_ShowCleanEvent) {
        const bool show = std::any_cast<bool>(Arg(args, 0));
        // Event 3 is created only if the manager does not have a clean event yet, so a repeated
        // show message adds no second one. Hiding just raises a flag on the manager.
        if (events && show && !events->IsHaveClean) events->CreatTriggerEvent(3);
        if (events && !show) events->IsRemoveClean = true;
    } else if (m == E::Msg_ShowSkipNightEvent) {
        const bool show = std::any_cast<bool>(Arg(args, 0));
        // The cast to void gives both arms of the conditional the same type, as an assignment and
        // a void call could not otherwise be combined.
        if (events) show ? events->CreatTriggerEvent(4) : void(events->MoonCameOutState = 2);
    } else if (m == E::Msg_sponsorIncomeSuccess) {
        const int investment = Int(Arg(args, 0));
        PromptDialogBox* dialog = events ? events->promptDialogBoxScr.Get() : nullptr;
        engine::Text* label = dialog ? dialog->investmentText.Get() : nullptr;
        if (label) {
            label->text = std::to_string(investment);
            // Kept beside the label because the dialog may be gone when the booking is confirmed;
            // UpdateMapValue then takes the amount from here. It is stored only if the label could
            // be written.
            sponsorInvestment = investment;
        } else {
            NoPage(m, "PromptDialogBox");
        }
    } else if (m == E::Msg_AdDoneCallback) {
        AdDoneCallback(args);
    } else if (m == E::Msg_employSuccess) {
        // An open area panel takes precedence, and the staff item of the facilities window is used
        // only without one. The rest area also renews its day shift sum and its attributes.
        if (GoodsProperty* panel = goodsProperty.Get()) {
            if (EmployeePageManagement* staff = panel->employeePageManagement.Get()) staff->AddOrRelieveEmployee();
            if (panel->areaName == "rest_area") {
                panel->SetDayShiftSum();
                panel->AreaAttributeUiTypeRender();
            }
        } else if (EmployeePageManagement* staff = employeePageManagementItem.Get()) {
            staff->AddOrRelieveEmployee();
        } else {
            NoPage(m, "EmployeePageManagement");
        }
    } else if (m == E::Msg_autoDismissal) {
        OnlineDepartureInterfaceInit(std::any_cast<InsertionOrderedMap<std::string, int>>(Arg(args, 0)));
    } else if (m == E::Msg_UpdateCard) {
        AudioPlay(std::string("uiCardbox_open"));
        OpenCard(Text(Arg(args, 0)), Text(Arg(args, 1)));
    } else if (m == E::Msg_UpdateCardData) {
        UpdateCardData(Text(Arg(args, 0)));
    } else if (m == E::Msg_UpdateCardTatolData) {
        UpdateCardTotalData(Text(Arg(args, 0)));
    } else if (m == E::Msg_UpdateSingleCardData) {
        // Reads arguments 1 and 2, the card and its count; argument 0 is not used.
        UpdateSingleCardData(Text(Arg(args, 1)), Text(Arg(args, 2)));
    } else if (m == E::Msg_GetActivityShopData) {
        if (UILimitGamble* page = limitgamble.Get())
            page->RefreshShopList();
        else
            NoPage(m, "UILimitGamble");
        // Runs whether or not the activity page is open, as the two pages do not depend on each
        // other.
        if (VipPurchaseInterface* vip = vipPurchaseInterface.Get()) vip->SetNotBuy();
    } else if (m == E::Msg_UpdatePlayerHead) {
        if (AndroidSettingPlanePage* page = androidSettingPlanePage.Get()) page->RefreshPlayerHeadImg();
        if (UISelectHead* picker = selectHead.Get()) picker->CloseView();
    } else if (m == E::Msg_ServerReturn) {
        ServerReturn(Text(Arg(args, 0)));
    } else if (m == E::Msg_Reconnect) {
        ResendLastRequest();
    } else if (m == E::Msg_ClamOfflineReward || m == E::Msg_FinishSubAchieve) {
        // Subscribed, and nothing to do.
    } else {
        engine::Log::Error("Error! cur GameEvent is wrong!");
    }
    return false;
}

// The map can be ready before the main screen view. mapLoaded_ is set first and the steps that
// need the view are split off, so they can run later while the rest goes ahead now.
void ServiceUpManage::LoadingMapFinish() {
    StartRoutine(OfflineEarningsInit());
    isKeyDown = true;
    mapLoaded_ = true;
    if (uiMainInterface)
        MapLoadedViewSteps();
    else
        engine::Log::Info("ServiceUpManage: the map is built before the main screen view; the materials toast and "
                          "the task dot wait for the view");
    IsAppearStaffRecruitmentHint();
    BufIsExist();
    auto& player = GlobalDataManater::Instance();
    if (SocketManager* socket = SocketManager::instance.Get()) {
        // The request carries addId as its number, and the counter moves on only after a send: 7
        // goes out and 8 is next. ServerReturn gets the answer under the same "703d".
        socket->SendMsg({"703d", std::to_string(player.addId), "0", player.CurMapId()});
        player.addId += 1;
    } else {
        engine::Log::Warning("ServiceUpManage: no server connection to ask for the market state");
    }
    engine::Log::Info("地图加载完成！！！！！！！！");
}

// Does nothing without a view and leaves viewStepsDone_ unset in that case, so the steps still
// count as open.
void ServiceUpManage::MapLoadedViewSteps() {
    UiMainInterface* view = uiMainInterface.Get();
    if (!view) return;
    // Set before the steps run, so they count as done even if the toast cannot be created.
    viewStepsDone_ = true;
    engine::SceneObject* toast = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("GetMaterialTips"));
    if (toast) {
        toast->transform().SetParent(&view->transform(), false);
        // The warehouse element is placed relative to the toast, 860 units to its right in local
        // coordinates: a toast at x -400 puts it at 460.
        if (engine::RectTransform* target = view->warehouseRt.Get())
            target->transform().SetLocalPosition(toast->transform().LocalPosition() + engine::Vector3{860, 0, 0});
    } else {
        NoPage(GameEvents::Msg_LoadingMapFinish, "GetMaterialTips");
    }
    TTaskManager* tasks = TTaskManager::Instance();
    // The red dot is switched off here when there is no task manager or nothing to show; it is not
    // switched on from this place.
    if (!tasks || tasks->GetCurrentShowTask().empty()) view->SetTaskRedDotIcoActive(false);
}

// One message covers both ends of a construction. Time left above zero means that building has
// started, zero or less that it is finished.
void ServiceUpManage::UnlockRegionSuccess(const std::string& areaName, double secondsLeft) {
    engine::Log::Info("修建完成了！！！！！！！！！！！");
    AudioPlay(std::string("buildSuccess"));
    SingleFacilityItem* row = curSingleFacilityItem.Get();
    BuildingAreaPage* page = buildingAreaPage.Get();
    if (secondsLeft <= 0) {
        engine::Log::Info("修建完成了  4");
        // A row that was not in its building state is switched by AreaBuild alone, and the page
        // and TimeEndSuccessfulBuild are skipped.
        if (row && !row->isBuilding) {
            row->AreaBuild();
            engine::Log::Info("修建完成了0");
            return;
        }
        // The page may be showing another area, so it is told of the success only when the names
        // agree. TimeEndSuccessfulBuild runs either way.
        if (page && page->curAreaName == areaName) page->BuildSucceed(false);
        TimeEndSuccessfulBuild(areaName);
        engine::Log::Info("修建完成了1");
        return;
    }
    // The region is entered in the data before the row and the page are brought up to date, and
    // this happens even if neither is open.
    DataManager::Instance().UnlockRegion(areaName);
    if (row) {
        row->AreaBuilding();
        FindBuildingArea(areaName);
    }
    if (page) page->SetBuildState();
}

// Restarts the double-income countdown from the map's data. Msg_AppPauseTime later shortens the
// same buffSecondTime, but only while isTimeRun is set.
void ServiceUpManage::UpdateBuffer() {
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    // The id is text; a value below 1 means there is no buff, and the running countdown is then
    // left untouched.
    if (!map || ExtensionString::ToInt(map->ADDoubleBuffData.Id) < 1) return;
    secondCount = 0;
    buffSecondTime = CheckedNarrow::To<int>(map->ADDoubleBuffData.Seconds, "buff seconds");
    // Less than one full second left stops the timer before the badge is shown.
    if (buffSecondTime < 1) {
        isTimeRun = false;
        return;
    }
    isTimeRun = true;
    UiMainInterface* view = uiMainInterface.Get();
    engine::RectTransform* badge = view ? view->bufRtTf.Get() : nullptr;
    // The countdown is already running at this point, so a missing badge costs only the display
    // and the effect.
    if (!badge) return;
    badge->gameObject().SetActive(true);
    // The effect starts at the badge's first child, and a badge without children gets none.
    if (engine::Transform* icon = badge->transform().ChildCount() > 0 ? badge->transform().GetChild(0) : nullptr)
        GreenBackEffectInit(icon->Position());
}

// The message is not matched to the page that asked for the advertisement, so the first open one
// in this order gets it: offline earnings, event dialog, gold reserves, building page. With two of
// them open, the later one hears nothing.
void ServiceUpManage::AdDoneCallback(const std::vector<std::any>& args) {
    EventManager* events = eventManager.Get();
    PromptDialogBox* dialog = events ? events->promptDialogBoxScr.Get() : nullptr;
    if (OfflineEarnings* popup = offlineEarnings.Get()) {
        // Raised before AdSucceed, so the popup's own code finds the flag already set.
        popup->IsAdplayEnd = true;
        popup->AdSucceed();
    } else if (dialog) {
        dialog->WatchingTheGainEarnings(Int(Arg(args, 1)));
    } else if (GoldReservesPage* vault = goldReservesPage.Get()) {
        vault->AdOrExtractCallBack();
    } else if (BuildingAreaPage* page = buildingAreaPage.Get()) {
        page->AdAccomplish(0);
    } else {
        NoPage(GameEvents::Msg_AdDoneCallback, "for the advertisement's reward");
    }
}

// Gives each income or payment its own toast slot. A slot whose toast has gone is used again;
// otherwise a new one is taken at curIndex.
void ServiceUpManage::IncomeOrPaySuccess(const std::vector<std::any>& args) {
    if (args.size() < 2) {
        engine::Log::Warning("ServiceUpManage: Msg_incomeOrPaySuccess without an area and an amount");
        return;
    }
    const std::string areaId = Text(args[0]);
    const double amount = Number(args[1]);
    // The one reply that comes without a kind (earn kind 3) is an income.
    const int kind = args.size() >= 3 ? Int(args[2]) : 1;
    // With no slots at all the numbering starts again: this toast gets 0 and the next new one gets
    // 1.
    if (eventDayAreaBalanceList.empty()) {
        curIndex = 0;
        EveryDayFinancialBalanceInit(0, kind, amount, areaId, true);
        curIndex += 1;
        return;
    }
    for (size_t i = 0; i < eventDayAreaBalanceList.size(); ++i) {
        // A live toast keeps its slot; only an empty handle can be replaced.
        if (eventDayAreaBalanceList[i]) continue;
        // A toast that faded away leaves its slot for the next one.
        eventDayAreaBalanceList.erase(eventDayAreaBalanceList.begin() + static_cast<std::ptrdiff_t>(i));
        // With slots A, gone, C the middle one is erased and the new toast gets index 1. curIndex
        // stays, because the number of slots has not grown. The return is needed too, as the erase
        // has shifted the elements behind i.
        EveryDayFinancialBalanceInit(static_cast<int>(i), kind, amount, areaId, false);
        return;
    }
    // Every slot is in use: with two live toasts the third gets index 2, and curIndex becomes 3.
    EveryDayFinancialBalanceInit(curIndex, kind, amount, areaId, true);
    curIndex += 1;
}

// Finds the label for one facility by following each label's own facility through the tables, and
// writes the amount on the first that fits both area and facility.
void ServiceUpManage::TempIncomeSuccess(const std::vector<std::any>& args) {
    const std::string areaId = Text(Arg(args, 0));
    const std::string facilityId = Text(Arg(args, 1));
    const double amount = Number(Arg(args, 2));
    auto& tables = Manager::ExcelDataHelper::Instance();
    ModelManager* models = ModelManager::Instance.Get();
    // A copy: a label's calls may change the list.
    const auto labels = superpositionEarnings;
    for (const auto& ref : labels) {
        SuperpositionEarnings* label = ref.Get();
        if (!label) continue;
        // Each live label passed on the way is switched on, not just the one that receives the
        // amount.
        label->SetActive(true);
        // The search goes from facility to model item, from there to its list_id, then to the
        // level 1 row of that list, and last to the facility whose itemId is that row's id.
        // Without a model manager the item is 0.
        const int itemId = models ? models->GetModelItemID(ExtensionString::ToInt(label->curFacilityId)) : 0;
        const std::string listId = tables.GetValue("SceneAreaItemLvModel", std::to_string(itemId), "list_id");
        const RowData* level = tables.GetRow("SceneAreaFacilityLevel", std::vector<std::string>{"list_id", listId, "lv", "1"});
        const RowData* facility = level ? tables.GetRow("SceneAreaFacility", "itemId", level->id) : nullptr;
        // Both tests are needed, and a failed table lookup leaves facility null, which counts as
        // no match. If no label fits, the amount is not shown.
        if (label->areaId == areaId && facility && facility->id == facilityId) {
            label->SetSumText(amount);
            return;
        }
    }
}

// Handles the success line of a request. It first settles the one request held for resending, and
// only an id that does not match it goes on to the page branches.
void ServiceUpManage::ServerReturn(const std::string& id) {
    const std::string route = std::string(GameEvents::Msg_ServerReturn) + " " + id;
    // The empty test keeps an empty id from matching when nothing is held.
    if (!resendSendSave.sendType.empty() && id == resendSendSave.sendType) {
        engine::Log::Info("socket:" + id + "   成功!");
        // Of the held requests, only these two have a step of their own here; the others are
        // simply released.
        if (id == "702a" || id == "7069") {
            EventManager* events = eventManager.Get();
            if (PromptDialogBox* dialog = events ? events->promptDialogBoxScr.Get() : nullptr)
                dialog->SendSucceedLevel();
            else
                NoPage(route, "PromptDialogBox");
        }
        // Released and finished: returning here keeps a held id from also running its page branch,
        // so a held "7026" does not call the main task pane.
        resendSendSave.sendType.clear();
        return;
    }
    UiMainInterface* view = uiMainInterface.Get();
    GoodsProperty* panel = goodsProperty.Get();
    // Production is reached through the area panel, so closing that panel makes it null as well,
    // and each branch below has to allow for this.
    ProductionInterface* production = panel ? panel->CurProductionInterface.Get() : nullptr;
    TaskManagement* window = taskManagement.Get();
    auto noProduction = [&] { NoPage(route, "ProductionInterface"); };
    if (id == "7009") {
        DiamondOrGreenBackEffectInit(1);
        if (AndroidSettingPlanePage* page = androidSettingPlanePage.Get())
            page->RefreshShare();
        else
            NoPage(route, "AndroidSettingPlanePage");
    } else if (id == "7045") {
        engine::Log::Info("socket:7045   成功!");
        // A recipe is started from one tile, so the production page alone is not enough: without a
        // current tile the reply is logged and dropped.
        if (Drag* tile = production ? production->CurDrag.Get() : nullptr)
            tile->StartMakingRecipesReturn();
        else
            noProduction();
    } else if (id == "7044") {
        engine::Log::Info("socket:7044   成功!");
        production ? production->ProductionCasingReturn(true) : noProduction();
    } else if (id == "7046") {
        engine::Log::Info("socket:7046   成功!");
        if (production) {
            // Both ends of the effect are read before the page handles the finished product, so
            // nothing that call moves can alter them. Without a view the far end is the default
            // vector.
            RewardGoodsEffectInit(WorldPos(production->completeRt), view ? WorldPos(view->warehouseRt) : engine::Vector3{});
            production->FinishedProductRuturn();
        } else {
            noProduction();
        }
    } else if (id == "7047") {
        engine::Log::Info("socket:7047   成功!");
        production ? production->AtOnceFinishReturn() : noProduction();
    } else if (id == "7048") {
        engine::Log::Info("socket:7048   成功!");
        // Uses up one request number and touches no page; it is the same counter that
        // LoadingMapFinish sends and advances.
        GlobalDataManater::Instance().addId += 1;
    } else if (id == "7049" || id == "704a" || id == "704b") {
        engine::Log::Info("socket:" + id + (id == "7049"   ? "   成功!"
                                            : id == "704a" ? "   结束等待时间成功!"
                                                           : "   运输成功!"));
        // The three order replies share this lookup and differ only in the call made on the board.
        OrderInterface* board = curOrderInterface.Get();
        if (!board)
            NoPage(route, "OrderInterface");
        else if (id == "7049")
            board->RefreshReturn();
        else if (id == "704a")
            board->RefreshTimeEndReturn();
        else
            board->ShipmentsReturn();
    } else if (id == "7043") {
        engine::Log::Info("socket:" + id + "   出售成功!");
        if (WarehouseInterface* warehouse = warehouseInterface.Get())
            warehouse->SellFinishReturn();
        else
            NoPage(route, "WarehouseInterface");
    } else if (id == "703d") {
        engine::Log::Info("1111111111111111111阿尔卑斯市场刷新返回");
        if (SpecialShopInterface* market = specialShopInterface.Get())
            market->RefreshReturn();
        else
            NoPage(route, "SpecialShopInterface");
    } else if (id == "703e") {
        if (SpecialShopInterface* market = specialShopInterface.Get()) {
            // The item's position is taken before BuyReturn, so whatever that call does to the
            // current item cannot shift the start of the effect.
            RewardGoodsEffectInit(market->GetCurItemLocalPos(), view ? WorldPos(view->warehouseRt) : engine::Vector3{});
            market->BuyReturn();
        } else {
            NoPage(route, "SpecialShopInterface");
        }
    } else if (id == "7026") {
        // Reached only when "7026" was not the held request, since a held one has already returned
        // above.
        if (MainTaskPane* pane = window ? window->mainTaskPane.Get() : nullptr) {
            engine::Log::Info("1111111111111111111主线任务成功返回   当前剩余数目：" + std::to_string(pane->GetCurTaskSum()));
            pane->GetTaskReturn();
            engine::Log::Info("1111111111111111111主线任务成功返回11111   当前剩余数目：" +
                              std::to_string(pane->GetCurTaskSum()));
        } else {
            NoPage(route, "MainTaskPane");
        }
    } else if (id == "7030" || id == "7031") {
        engine::Log::Info(id == "7030" ? "1111111111111111111每日任务成功返回"
                                       : "1111111111111111111每日任务领取活跃奖励成功返回");
        if (EveryDataTaskPane* pane = window ? window->everyDataTaskPane.Get() : nullptr)
            id == "7030" ? pane->GetAwardReturn() : pane->DailyRewardReturn(true);
        else
            NoPage(route, "EveryDataTaskPane");
    }
}

// Works out how much of the new balance was just gained, from whichever page asked for it, and
// takes that gain back off the HUD's totals. GameDataUpdate goes first and the subtraction last,
// with the branches in between supplying the amounts.
void ServiceUpManage::UpdateMapValue(const std::string& id) {
    GameDataUpdate();
    const std::string route = std::string(GameEvents::Msg_updateMapValue) + " " + id;
    EventManager* events = eventManager.Get();
    TaskManagement* window = taskManagement.Get();
    AccomplishTaskPage* achievements = window ? window->accomplishTask.Get() : nullptr;
    auto& player = GlobalDataManater::Instance();
    if (id == "706b") {
        TaskFinishHint* hint = taskFinishHint.Get();
        // Only the first reward of the task is looked at: money type 1 goes to the diamonds and 2
        // to the greenbacks.
        if (hint && !hint->curTask.TaskRewards.empty()) {
            const TaskReward& reward = hint->curTask.TaskRewards.front();
            if (reward.moneyType == 1) CurAddDiamondVal = reward.amount;
            if (reward.moneyType == 2) CurAddGreenBackVal = reward.amount;
        }
    } else if (id == "702b" || id == "706a") {
        // The sponsor's money is booked: this answers the held sponsor request, and no other.
        if (resendSendSave.sendType == id) resendSendSave.sendType.clear();
        // The dialog has usually slid out by now: then the amount kept when it was written.
        PromptDialogBox* dialog = events ? events->promptDialogBoxScr.Get() : nullptr;
        // The label's text comes first and the kept amount is the fallback. Both were set together
        // from the same investment, so they agree unless the label has been rewritten since.
        if (engine::Text* label = dialog ? dialog->investmentText.Get() : nullptr)
            CurAddGreenBackVal = ExtensionString::ToDouble(label->text);
        else if (sponsorInvestment)
            CurAddGreenBackVal = *sponsorInvestment;
        else
            NoPage(route, "PromptDialogBox");
        sponsorInvestment.reset();  // booked once
        if (events) events->SendSucceed();
    } else if (id == "7029" || id == "706c") {
        if (OfflineEarnings* popup = offlineEarnings.Get()) {
            // The amount is read before the popup is told of the success, as that call may change
            // the popup.
            CurAddGreenBackVal = popup->AddGreenBackVal;
            popup->SucceedGetTheBenefits(true);
        } else {
            NoPage(route, "OfflineEarnings");
        }
    } else if (id == "7055") {
        if (TaskMessageItem* item = achievements ? achievements->GetItem.Get() : nullptr) {
            // The reward types are tested separately: type 0 is credited in greenbacks and type 1
            // in diamonds. The amounts are in place before the item's effect starts.
            if (item->GetRewardType(0)) CurAddGreenBackVal = item->RewardValue();
            if (item->GetRewardType(1)) CurAddDiamondVal = item->RewardValue();
            item->EffectEnter();
        } else {
            NoPage(route, "AccomplishTaskPage");
        }
    } else if (id == "7054") {
        achievements ? achievements->EffectEnter() : NoPage(route, "AccomplishTaskPage");
    } else if ((id == "7026" && resendSendSave.sendType != id) || id == "7030") {
        // A held "7026" is the vault's extraction, answered before its success line clears it.
        window ? window->EffectEnter() : NoPage(route, "TaskManagement");
    } else if (id == "7039") {
        // Diamonds are credited whole, so a card value of 3.8 gives 3. The effect is started
        // directly here because no page is involved.
        CurAddDiamondVal = std::trunc(player.GetCardValue("", 0, player.CurMapId(), {4}));
        DiamondOrGreenBackEffectInit(1);
    } else if (id == "7031") {
        if (EveryDataTaskPane* pane = window ? window->everyDataTaskPane.Get() : nullptr)
            pane->EffectEnter();
        else
            NoPage(route, "EveryDataTaskPane");
    }
    // A total of 1500 with a gain of 200 is set to 1300, the amount before the gain. Greenbacks
    // count from any positive value, diamonds only from 1.
    if (CurAddGreenBackVal > 0) curGreenBackSum -= CurAddGreenBackVal;
    if (CurAddDiamondVal >= 1) curDiamondSum -= CurAddDiamondVal;
    UiMainInterface* view = uiMainInterface.Get();
    // From here on the steps run for every id, whichever branch was taken, each depending only on
    // its own view, map or page.
    if (view) view->SetOxygenTextUpdate(curOxygenVal, oxygenMaxSum);
    std::shared_ptr<::MapData> map = player.GetCurMapData();
    if (view && map && map->ProsperityAddNum > 0) view->UrbanProsperityUpdate(true);
    if (GoldReservesPage* vault = goldReservesPage.Get()) vault->HaveReservesGoldValUpdate();
}

// Stores one card's record and then shows it. Text that is not a usable record is refused before
// any player data is touched.
void ServiceUpManage::UpdateCardData(const std::string& json) {
    std::optional<CardData> card = CardData::Parse(json);
    if (!card) {
        engine::Log::Error("ServiceUpManage: a card record that is not a JSON object with an id is ignored: " +
                           Shown(json));
        return;
    }
    auto& player = GlobalDataManater::Instance();
    // The throwing form of parse can be used because CardData::Parse has already accepted the same
    // text. The whole object is stored, including members that CardData may not read.
    const Json parsed = Json::parse(json);
    if (!player.CardLvData) player.CardLvData.emplace();
    bool matched = false;
    // Every entry with the same id is replaced, as the loop does not stop at the first. Ids are
    // compared as text, and an entry without "i" is passed over.
    for (Json& entry : *player.CardLvData) {
        const Json* id = ServerJson::Member(entry, "i");
        if (id && ServerJson::Text(*id) == card->id) {
            entry = parsed;
            matched = true;
        }
    }
    // A card not seen before goes to the end, so the order of the known ones does not change.
    if (!matched) player.CardLvData->push_back(parsed);
    // The data is already stored, so a closed page loses only the display.
    if (CardPage* page = CardPage::Instance.Get())
        page->InitCardDetailsUI(*card);
    else
        NoPage(GameEvents::Msg_UpdateCardData, "CardPage");
}

void ServiceUpManage::UpdateCardTotalData(const std::string& json) {
    // With exceptions switched off, bad text comes back as a discarded value and is caught by the
    // test below instead of throwing.
    const Json parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Error("ServiceUpManage: card counts that are not a JSON object are ignored: " + Shown(json));
        return;
    }
    // Counts are collected here first, so one bad entry rejects the whole reply: {"3": 2, "5":
    // "x"} stores nothing, not even card 3.
    InsertionOrderedMap<std::string, int> counts;
    for (const auto& [key, value] : parsed.items()) {
        int n = 0;
        // A count may come as an integer or as text. Fractions, booleans and null are refused
        // before any conversion, so 2.5 is not cut to 2.
        const bool whole = value.is_number_integer() || value.is_string();
        if (!whole || !ReplyFields::ReadInt(ServerJson::Text(value), n)) {
            engine::Log::Error("ServiceUpManage: card counts are ignored, the count of card " + Shown(key) +
                               " is not a whole number");
            return;
        }
        counts[key] = n;
    }
    auto& player = GlobalDataManater::Instance();
    if (!player.CardData) player.CardData.emplace();
    // Counts replace the old ones and are not added. With card 3 at 1 and card 5 at 4, a reply of
    // 2 for card 3 leaves 2 and 4.
    for (const auto& [key, n] : counts) (*player.CardData)[key] = n;
    // CrutCardData holds just this reply's cards, unlike CardData, which keeps the others too. The
    // move has to follow the loop, since it gives the counts away.
    player.CrutCardData = std::move(counts);
}

// Sets the count of one card and leaves CrutCardData, the record of the last full reply, alone.
void ServiceUpManage::UpdateSingleCardData(const std::string& itemId, const std::string& count) {
    int n = 0;
    // Checked before CardData is created or written, so a bad count leaves the stored one
    // standing.
    if (!ReplyFields::ReadInt(count, n)) {
        engine::Log::Error("ServiceUpManage: the count of card " + Shown(itemId) + " is not a whole number: " +
                           Shown(count));
        return;
    }
    auto& player = GlobalDataManater::Instance();
    // The map is optional and may not exist before the first card message, so it is created before
    // the write.
    if (!player.CardData) player.CardData.emplace();
    (*player.CardData)[itemId] = n;
}
