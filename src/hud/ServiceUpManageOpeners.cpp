// The main screen's buttons and the page openers behind them: every button reaches the HUD
// controller as a name through one of four routers, and each opener creates its page from
// its template under the page area and hands the page what it needs.
#include "casino/RouletteController.h"
#include "casino/UILimitActivityEntrance.h"
#include "casino/UILimitGamble.h"
#include "casino/UILimitGambleHelp.h"
#include "casino/UILimitGambleRank.h"
#include "casino/UILimitGambleTaskInfo.h"
#include "casino/UIOpenPoint.h"
#include "core/AudioMannager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Text.h"
#include "facilities/AcquireReserveGold.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/FacilityDataItem.h"
#include "facilities/GoldReservesPage.h"
#include "facilities/ProsperityInterface.h"
#include "hud/ServiceUpManage.h"
#include "hud/UIGetItem.h"
#include "hud/UISelectHead.h"
#include "hud/UiMainInterface.h"
#include "production/OrderInterface.h"
#include "shop/AndroidSettingPlanePage.h"
#include "shop/ExchangeAndWithdrawalInterface.h"
#include "shop/LoginSystemInterface.h"
#include "shop/OtherSettingPlanePage.h"
#include "shop/Shop.h"
#include "shop/SpecialShopInterface.h"
#include "shop/UIMail.h"
#include "shop/UIMailContent.h"
#include "shop/VipPurchaseInterface.h"
#include "staff/CardPage.h"
#include "staff/CardView.h"
#include "staff/DispatchPage.h"
#include "staff/GetCardPage.h"
#include "staff/HiringManagersItem.h"
#include "staff/OnlineDepartureInterface.h"
#include "staff/RecruitingManagerPage.h"
#include "startup/UpdateMapManager.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "tasks/AccomplishTaskHint.h"
#include "tasks/EventManager.h"
#include "tasks/TaskFinishHint.h"
#include "tasks/TaskManagement.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"
#include "world/SelectMapItem.h"
#include "world/SelectMapProperty.h"
#include "world/SpecialEffectAdaptation.h"

namespace {

using Tutorial::TutorialManager;

// The settings page's platform sign-in button.
constexpr char kSignInButton[] = "PlatformLoginBtn";

// The function menu's unfolded local height.
constexpr float kMenuUnfoldedY = -86;
constexpr float kMenuSeconds = 0.3f;

// Accepts plain decimal digits only: "12" passes, while an empty text, "-1", "1.5" or anything
// with a slash fails. The caller relies on this to keep path characters out of a map name.
bool Digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Column "open_scene" of the running activity's row.
std::string ActivityOpenScene(int curActivity) {
    // Works in two steps: the row is found by comparing column "id" with the number written as
    // text, and then one cell of it is read. The value stays text, so callers convert it or check
    // it themselves.
    auto& tables = Manager::ExcelDataHelper::Instance();
    return tables.GetValue(tables.GetRow("ActivityCasino", "id", std::to_string(curActivity)), "open_scene");
}

// A copy of the floating-text template in the page area, gone after the seconds.
void FloatingText(ServiceUpManage& hud, const std::string& text, double seconds) {
    engine::RectTransform* pages = hud.FunctionInterfaceTf.Get();
    // Both the template and the page area must exist. If either is absent, nothing is made and the
    // branch below only logs.
    engine::SceneObject* made =
        hud.earningsSumTextPre && pages ? hud.earningsSumTextPre->Instantiate(&pages->transform()) : nullptr;
    if (!made) {
        engine::Log::Info("ServiceUpManage: FunctionNotOpen has no floating text");
        return;
    }
    // The label may sit on the template's root or deeper, so the root is tried first. A template
    // without a label is still shown and still removed on time, with whatever it contains.
    engine::Text* label = made->GetComponent<engine::Text>();
    if (!label) label = made->GetComponentInChildren<engine::Text>();
    if (label) label->text = text;
    engine::SceneObject::Destroy(made, seconds);
}

}  // namespace

// ---- Making pages ----

engine::SceneObject* ServiceUpManage::MakePage(const std::string& opener, const std::string& templateName,
                                              engine::Transform* parent) {
    // The opener's name serves only the log line. On success the object belongs to the scene under
    // its parent; on failure the caller gets null and nothing has been attached.
    engine::SceneObject* made =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(templateName));
    if (!made) {
        engine::Log::Info("ServiceUpManage: " + opener + " has no page " + templateName);
        return nullptr;
    }
    // A null parent means the page area, and the HUD's own transform when there is no page area.
    // Openers that pass no parent depend on this fallback.
    if (!parent) parent = FunctionInterfaceTf ? &FunctionInterfaceTf->transform() : &transform();
    made->transform().SetParent(parent, false);
    return made;
}

// Wraps MakePage for openers that want the page component and not the bare object. The result is
// either a page already attached to its parent or null with the reason logged, so an opener needs
// just one null check before it stores the reference and starts the page.
template <class Page>
Page* ServiceUpManage::OpenPage(const std::string& opener, const std::string& templateName, engine::Transform* parent) {
    engine::SceneObject* made = MakePage(opener, templateName, parent);
    if (!made) return nullptr;
    Page* page = made->GetComponent<Page>();
    if (!page) {
        engine::Log::Info("ServiceUpManage: " + opener + " has no page " + templateName + " (the template has no page component)");
        // The object is already in the scene at this point. Without the destroy, a template
        // lacking its component would stay on screen with no reference to close it by.
        engine::SceneObject::Destroy(made);
    }
    return page;
}

// ---- Routers ----

void ServiceUpManage::SelectMapAction(const std::string& buttonName) {
    // While isKeyDown is false a press is dropped whole: no sound, no page. The other three
    // routers have no such gate.
    if (!isKeyDown) return;
    // Played before the name is looked at, so a name that matches no branch is still heard.
    // Branches that call AudioPlay do so in addition to this.
    if (AudioMannager* audio = AudioMannager::Instance(); audio && arrowshotAudio) audio->_PlaySound(arrowshotAudio, true);
    UiMainInterface* view = uiMainInterface.Get();
    // Looks the main view up again when called, which is after the page has been opened, instead
    // of using the pointer taken at the top.
    auto managerRefresh = [this] {
        if (UiMainInterface* v = uiMainInterface.Get()) v->SetManagerActive(false);
    };
    // Hides one of the view's pointing fingers by number. The branches below use 0 for tasks, 1
    // for facilities, 2 for stars and 3 for the map list.
    auto fingerOff = [view](int item) {
        if (view) view->SetFingersHide(item);
    };
    const std::string& b = buttonName;
    if (b == "StoreButton" || b == "buyIcoButton") {
        AudioPlay(true);
        // Both names open the shop with go false. CardToShop also uses index 2 but with go true,
        // and ShopToBx uses index 0 with go true.
        ShopPlanePageInit(false, 2);
        managerRefresh();
    } else if (b == "RapidChangeButton") {
        AudioPlay(true);
        // ShopToBx hides the manager itself, so this branch needs no managerRefresh.
        ShopToBx();
    } else if (b == "VipButton") {
        AudioPlay(true);
        VipPurchaseInterfaceInit();
    } else if (b == "CardButton") {
        AudioPlay(true);
        CardViewPlanePageInit();
    } else if (b == "ContributingStaffButton") {
        OpenPage<CardPage>(b, "CardPage");
    } else if (b == "DispatchInterface") {
        OpenPage<DispatchPage>(b, "DispatchPage");
    } else if (b == "SpecialShopButton") {
        // The stored reference changes only when a page was really made, so a failed open leaves
        // the earlier value alone.
        if (SpecialShopInterface* page = OpenPage<SpecialShopInterface>(b, "SpecialShopInterface"))
            specialShopInterface = page;
    } else if (b == "SelectMapButton") {
        AudioPlay(true);
        UiSelectMapInit();
        fingerOff(3);
        managerRefresh();
    } else if (b == "SelectMapButton1") {
        AudioPlay(true);
        // A closed roulette ends the press here, after the sound but before a page is made or the
        // manager is hidden.
        if (!UiDataManager::GetInstance().playerSaveData.isRouletteOpen) return;
        RouletteController* roulette = OpenPage<RouletteController>(b, "roulette");
        if (!roulette) return;
        rouletteController = roulette;
        // Two ways in. With TutorialIndex 9, for example, the tutorial is told by message and the
        // page is marked, and nothing goes to the server. From 10 upward the server is sent a
        // request instead. Without a connection the page stays open and only a warning is logged.
        if (GlobalDataManater::Instance().TutorialIndex < 10) {
            MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialRouletteStart);
            roulette->IsInTutorial = true;
        } else if (SocketManager* socket = SocketManager::instance.Get()) {
            socket->SendMsg({"7030", "0"});
        } else {
            engine::Log::Warning("ServiceUpManage: no server connection to enter the roulette table");
        }
        managerRefresh();
    } else if (b == "SelectMapButton2") {
        AudioPlay(true);
        // A press while the page is still there makes no second one; it only sounds.
        if (!goldReservesPage)
            if (GoldReservesPage* page = OpenPage<GoldReservesPage>(b, "goldReservesPage")) goldReservesPage = page;
    } else if (b == "SelectMapButton3") {
        FunctionNotOpen();
    } else if (b == "StatisticsButton") {
        AudioPlay(true);
        FacilitiesManagementInit(true, "");
        managerRefresh();
    } else if (b == "FacilitiesButton") {
        AudioPlay(true);
        FacilitiesManagementInit(false, "");
        fingerOff(1);
        managerRefresh();
    } else if (b == "TrucksButton") {
        OrderInterfaceInit("");
    } else if (b == "HandlerButton") {
        AudioPlay(true);
        RecommendPlateInit(1);
        managerRefresh();
    } else if (b == "TaskButton") {
        AudioPlay(true);
        // The same button serves two pages. On an activity map it opens the ranking; on an
        // ordinary map, or when no current map is known, it opens the task page.
        std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
        if (map && map->IsActivityScene) {
            LimitGambleRankOpen();
        } else {
            // The hint and the finger are cleared before the page is tried, so they go away even
            // when TaskManagementInit declines because the page area is taken.
            if (view) view->TaskHintBox(false, 0);
            fingerOff(0);
            TaskManagementInit();
        }
    } else if (b == "adButton") {
        if (EventManager* events = eventManager.Get()) events->VehicleInit();
        SetAdButtonIsGrey(false);
    } else if (b == "SettingButton") {
        AndroidSettingPlanePageInit();
    } else if (b == "limitGambleIsClickBtn") {
        AudioButtonPlay();
        AudioPlay(true);
        // The stage decides what the one activity button opens: the entrance page before the
        // activity map is entered, the ranking in the RANK stage, the activity page in the OPEN
        // stage. With Null the press only sounds.
        switch (EntranceShowStage) {
            case ActivityStage::YURE:
            case ActivityStage::NOSCENE:
                LimitGambleEntrance();
                break;
            case ActivityStage::RANK:
                LimitGambleRankOpen();
                break;
            case ActivityStage::OPEN:
                LimitGambleOpen();
                break;
            case ActivityStage::Null:
                break;
        }
    } else if (b == "FunctionSelect") {
        if (!view) return;
        engine::RectTransform* menu = view->functionParentTf.Get();
        // The goal is the opposite of the recorded state, not of where the menu stands on screen.
        // Since the state flips at once further down, a second press during the movement turns the
        // menu round.
        const bool unfold = !view->IsUnfold();
        if (menu) {
            // The layout places the menu by its anchored position; the local position follows
            // along for those who read it.
            engine::Ref<engine::RectTransform> target(menu);
            // A movement still running has to end first, or two of them would write the same y
            // each frame. Kill finds it through the menu object, which is why the new tween is
            // given that object as its target.
            engine::Tweens::Kill(menu->gameObject());
            // Runs from the present y to -86 when unfolding, or to the view's FY when folding,
            // over 0.3 seconds. Both callbacks hold a Ref and look it up on each call, because the
            // menu can be destroyed before the tween is over.
            engine::Tweens::To(
                [target] {
                    engine::RectTransform* r = target.Get();
                    return r ? r->anchoredPosition.y : 0.f;
                },
                [target](float y) {
                    engine::RectTransform* r = target.Get();
                    if (!r) return;
                    r->anchoredPosition.y = y;
                    engine::Vector3 p = r->transform().LocalPosition();
                    p.y = y;
                    r->transform().SetLocalPosition(p);
                },
                unfold ? kMenuUnfoldedY : view->FY(), kMenuSeconds)
                .SetTarget(engine::Ref<engine::Object>(&menu->gameObject()));
        }
        // State and button image change even when the view has no menu transform, so the two stay
        // in step with each other.
        view->SetIsUnfold(unfold);
        view->ChangeFunctionSelectImg();
    } else if (b == "Stars") {
        AudioPlay(true);
        fingerOff(2);
        AccomplishTaskPageInit();
    }
}

// Reached through the createAction that both settings openers install. Without an AdManager the
// platform buttons still sound but do nothing more, while the head and mail pages open regardless,
// as they need no host.
void ServiceUpManage::SettingAction(const std::string& buttonName) {
    const std::string& b = buttonName;
    AdManager* host = AdManager::instance.Get();
    auto sounds = [this] {
        AudioButtonPlay();
        AudioPlay(true);
    };
    if (b == "PrivacyPolicyReadBtn") {
        if (host) host->OpenPrivatePage();
    } else if (b == "ProtocolReadBtn") {
        sounds();
        if (host) host->OpenUserterm();
    } else if (b == "ShareBtn") {
        sounds();
        if (host) host->Share();
    } else if (b == kSignInButton) {
        sounds();
        if (host) host->Login(0);
    } else if (b == "ChangeHeadBtn") {
        sounds();
        SettingChangePlayerHeadOpen();
    } else if (b == "MailBtn") {
        sounds();
        MailOpen();
    } else if (b == "ChangeMyNameBtn") {
        // What renaming should open is not settled.
        sounds();
    }
}

// The entrance page and the ranking page both send their button names here, so either one can lead
// to the ranking, the task details, the help page or the activity map.
void ServiceUpManage::LimitGambleAction(const std::string& buttonName) {
    const std::string& b = buttonName;
    if (b == "LimitGambleRankBtn") {
        AudioButtonPlay();
        AudioPlay(true);
        LimitGambleRankOpen();
    } else if (b == "TaskGridIsClickBtn") {
        LimitGambleItemInfoOpen();
    } else if (b == "GotoActivitySceneBtn") {
        // Travel is possible in the NOSCENE stage alone; in any other stage the press ends
        // silently.
        if (EntranceShowStage != ActivityStage::NOSCENE) return;
        // The map is looked up at the moment of the press, so it follows curActivity as it is now
        // and not as it was when the page was opened.
        const std::string mapId = ActivityOpenScene(curActivity);
        // The map id comes from a downloaded table and names the map's files.
        if (!Digits(mapId)) {
            engine::Log::Error("ServiceUpManage: the activity " + std::to_string(curActivity) +
                               " names no map to go to: \"" + mapId + "\"");
            return;
        }
        UpdateMapManager::Instance().ChangeScene(mapId);
    } else if (b == "LimitGambleRankHelpBtn") {
        LimitGambleRankHelpOpen();
    }
}

void ServiceUpManage::MailAction(const std::string& buttonName) {
    if (buttonName == "MailGetBtn") {
        AudioButtonPlay();
        AudioPlay(true);
        GetSuccessOpen();
    } else if (buttonName == "MailDeleteBtn") {
        // What deleting should do is not settled.
        AudioButtonPlay();
        AudioPlay(true);
        engine::Log::Error("Delete");
    }
}

// ---- Openers ----

void ServiceUpManage::TaskManagementInit() {
    // The usual guard of the main pages: an open page is not made twice, and nothing opens while
    // the page area is occupied. The reference is tested first, so PageAreaFree is asked only when
    // this page is absent.
    if (taskManagement || !PageAreaFree()) return;
    TaskManagement* page = OpenPage<TaskManagement>("TaskManagementInit", "taskmanagement");
    if (!page) return;
    // Stored before SetDataInit, so anything that asks CurTaskManagement during the filling
    // already gets this page.
    taskManagement = page;
    serviceType = ServiceType::taskManagement;
    page->SetDataInit();
    // The bottom buttons go only once the page exists. After a failed open they remain, and the
    // player can still reach the other pages.
    if (UiMainInterface* view = uiMainInterface.Get()) view->BottomUiActive(false);
}

void ServiceUpManage::ShopPlanePageInit(bool go, int index) {
    // Callers need not ask beforehand: when a shop is open or the area is taken the call does
    // nothing, and go and index are dropped with it. The open shop is not switched to another
    // index.
    if (shopPlanePage || !PageAreaFree()) return;
    Shop* page = OpenPage<Shop>("ShopPlanePageInit", "Shop");
    if (!page) return;
    shopPlanePage = page;
    page->Init(go, index);
}

void ServiceUpManage::CardToShop() {
    // The manager is hidden after the attempt whether or not a shop was made, because
    // ShopPlanePageInit reports no result.
    ShopPlanePageInit(true, 2);
    if (UiMainInterface* view = uiMainInterface.Get()) view->SetManagerActive(false);
}

void ServiceUpManage::ShopToBx() {
    ShopPlanePageInit(true, 0);
    if (UiMainInterface* view = uiMainInterface.Get()) view->SetManagerActive(false);
}

void ServiceUpManage::CardViewPlanePageInit() {
    if (CardViewPlanePage || !PageAreaFree()) return;
    CardView* page = OpenPage<CardView>("CardViewPlanePageInit", "CardView");
    if (!page) return;
    CardViewPlanePage = page;
    page->Init();
}

// The number is ignored: HandlerButton passes 1, and any other value would open the same page. The
// page gets no start call here; only the reference and serviceType are recorded.
void ServiceUpManage::RecommendPlateInit(int) {
    if (recommendPlate || !PageAreaFree()) return;
    RecruitingManagerPage* page = OpenPage<RecruitingManagerPage>("RecommendPlateInit", "recruitingManagerPage");
    if (!page) return;
    recommendPlate = page;
    serviceType = ServiceType::recommendPlate;
}

void ServiceUpManage::AndroidSettingPlanePageInit() {
    if (androidSettingPlanePage || !PageAreaFree()) return;
    AndroidSettingPlanePage* page = OpenPage<AndroidSettingPlanePage>("AndroidSettingPlanePageInit", "androidSettingPlanePage");
    if (!page) return;
    androidSettingPlanePage = page;
    serviceType = ServiceType::settingPage;
    // The page keeps the callback and may call it after the HUD has gone. The Ref is therefore
    // looked up at each press, and a null result drops the press; a captured this would dangle.
    engine::Ref<ServiceUpManage> self(this);
    page->createAction = [self](const std::string& name) {
        if (ServiceUpManage* hud = self.Get()) hud->SettingAction(name);
    };
}

// The HUD keeps no reference to this page, so the caller must hold the returned pointer. It can be
// null, and a null parent places the page in the page area.
LoginSystemInterface* ServiceUpManage::LoginSystemInterfaceInit(engine::Transform* parentTf) {
    return OpenPage<LoginSystemInterface>("LoginSystemInterfaceInit", "loginSystemInterface", parentTf);
}

void ServiceUpManage::HiringManagersItemInit(bool isTaskInterface, engine::Transform* parentTf) {
    // Two numberings meet here: the question uses 1 and 2, while selectId below uses 0 and 1 for
    // the same choice. For the task interface that is 1 and then 0 at y -25; otherwise it is 2 and
    // then 1 at y -563. Change them together.
    if (GlobalDataManater::Instance().HaveManagerOf(isTaskInterface ? 1 : 2)) return;
    // Unlike OpenPage, a missing parent is refused here and not replaced by the page area, since
    // the fixed positions below are relative to the parent.
    if (!hiringManagersItemPre || !parentTf) {
        engine::Log::Info("ServiceUpManage: HiringManagersItemInit has no page hiringManagersItem");
        return;
    }
    engine::SceneObject* made = hiringManagersItemPre->Instantiate(parentTf);
    HiringManagersItem* item = made ? made->GetComponent<HiringManagersItem>() : nullptr;
    if (!item) {
        if (made) engine::SceneObject::Destroy(made);
        engine::Log::Info("ServiceUpManage: HiringManagersItemInit has no page hiringManagersItem");
        return;
    }
    made->transform().SetLocalPosition(isTaskInterface ? engine::Vector3{0, -25, 0} : engine::Vector3{0, -563, 0});
    item->selectId = isTaskInterface ? 0 : 1;
}

void ServiceUpManage::UiSelectMapInit() {
    if (selectMapProperty || !PageAreaFree()) return;
    // Has to come before the loop below: it renews activitySceneId, which decides whether an
    // activity map is listed. Its return value is not needed.
    IsActivitySceneOpen();
    SelectMapProperty* page = OpenPage<SelectMapProperty>("UiSelectMapInit", "selectmapproperty");
    if (!page) return;
    selectMapProperty = page;
    auto& player = GlobalDataManater::Instance();
    const int curMap = ExtensionString::ToInt(player.CurMapId());
    page->curMapIndex = curMap;
    page->mapSum = static_cast<int>(selectMapDataList.size());
    // The place of the current map in the whole list, not its id. With ids 3, 7 and 105 and
    // current map 7, curPos is 1. It stays 0 when the current map is not in the list, so the first
    // entry is then named as current.
    int curPos = 0;
    for (size_t i = 0; i < selectMapDataList.size(); ++i)
        if (selectMapDataList[i].mapId == curMap) {
            curPos = static_cast<int>(i);
            break;
        }
    engine::RectTransform* items = page->initParent.Get();
    // A container that already has children is left as it is, so entries are never added twice.
    // The page itself stays open in either case.
    if (!items || items->transform().ChildCount() > 0) return;
    engine::Ref<ServiceUpManage> self(this);
    for (size_t i = 0; i < selectMapDataList.size(); ++i) {
        const SelectMapData& entry = selectMapDataList[i];
        // Ids below 100 are shown always, higher ones only when they are the running activity's
        // map. With activitySceneId 101, map 101 is shown and 102 skipped; with -1 no higher id
        // can match.
        const bool listed = entry.mapId < 100;
        if (!listed && entry.mapId != activitySceneId) continue;
        if (listed) {
            engine::Log::Info("当前加载地图名为：" + entry.ico);
        } else {
            engine::Log::Info("当前生成了活动地图：" + std::to_string(entry.mapId) + "   " + std::to_string(activitySceneId));
        }
        SelectMapItem* item = OpenPage<SelectMapItem>("UiSelectMapInit", "SelectMapItem", &items->transform());
        // One entry that cannot be made is passed over and the rest are still built.
        if (!item) continue;
        // Both i and curPos count in selectMapDataList, skipped entries included, so they can be
        // compared with each other. Neither is the item's place among its siblings.
        item->MapInit(static_cast<int>(i), curPos, GetCurSprite(entry.ico), curUiGray, page, this, entry.mapId,
                      entry.starCondition);
        // Ordinary maps report their clicks to SelectMapAction through the HUD reference. The
        // activity map gets no such handler here and is moved in front of the ordinary ones
        // instead.
        if (listed) {
            item->CreateDispatchOnClick([self](const std::string& name) {
                if (ServiceUpManage* hud = self.Get()) hud->SelectMapAction(name);
            });
        } else {
            item->transform().SetAsFirstSibling();
        }
    }
}

// Does not ask whether the page area is free, so it can open over another page. TrucksButton
// passes an empty id, and that also replaces whatever buildingMaterialsId held.
void ServiceUpManage::OrderInterfaceInit(const std::string& materialsId) {
    OrderInterface* page = OpenPage<OrderInterface>("OrderInterfaceInit", "OrderInterface");
    if (!page) return;
    curOrderInterface = page;
    buildingMaterialsId = materialsId;
    engine::Log::Info("找到该建筑材料了:找的ID为：" + materialsId);
    // Runs only when some opener has recorded a page in serviceType; with nullPage there is
    // nothing to recover from. This opener leaves serviceType itself unchanged.
    if (serviceType != ServiceType::nullPage) CanvasRecover();
}

void ServiceUpManage::LimitGambleOpen() {
    if (limitgamble || !PageAreaFree()) return;
    engine::RectTransform* pages = FunctionInterfaceTf.Get();
    // This page comes from the template held in uiLimitGamblePre and not by name through MakePage,
    // so the null checks, the clean-up and the log line are repeated here.
    engine::SceneObject* made = uiLimitGamblePre && pages ? uiLimitGamblePre->Instantiate(&pages->transform()) : nullptr;
    UILimitGamble* page = made ? made->GetComponent<UILimitGamble>() : nullptr;
    if (!page) {
        if (made) engine::SceneObject::Destroy(made);
        engine::Log::Info("ServiceUpManage: LimitGambleOpen has no page UILimitGamble");
        return;
    }
    limitgamble = page;
    serviceType = ServiceType::LimitGamble;
    // Tasks are set up first and the shop second, each starting from its table, and RefreshView
    // comes last so that it finds both lists in place.
    page->GetExcelTaskList();
    page->InitTaskPointNum();
    page->InitTaskList();
    page->GetExcelShopList();
    page->InitShopItemNum();
    page->InitShopList();
    page->RefreshView();
}

void ServiceUpManage::LimitGambleEntrance() {
    UILimitActivityEntrance* page = OpenPage<UILimitActivityEntrance>("LimitGambleEntrance", "UILimitActivityEntrance");
    if (!page) return;
    limitactivityentrance = page;
    page->InitLabel();
    engine::Ref<ServiceUpManage> self(this);
    // Installed before the two award lists are set up, so the page can already report a press
    // while they are being filled.
    page->createAction = [self](const std::string& name) {
        if (ServiceUpManage* hud = self.Get()) hud->LimitGambleAction(name);
    };
    page->InitAwardList();
    page->InitTaskAwardList();
}

void ServiceUpManage::LimitGambleRankOpen() {
    UILimitGambleRank* page = OpenPage<UILimitGambleRank>("LimitGambleRankOpen", "UILimitGambleRank");
    if (!page) return;
    // Stored before the request goes out, because RefreshActivityRankData and
    // RefreshActivityMyRankData reach the page through this reference when the ranking is to be
    // redrawn.
    limitgamblerank = page;
    engine::Ref<ServiceUpManage> self(this);
    page->createAction = [self](const std::string& name) {
        if (ServiceUpManage* hud = self.Get()) hud->LimitGambleAction(name);
    };
    page->InitRankList();
    page->SendGetRankDataMessage();
}

void ServiceUpManage::LimitGambleItemInfoOpen() {
    if (auto* page = OpenPage<UILimitGambleTaskInfo>("LimitGambleItemInfoOpen", "UILimitGambleTaskInfo"))
        limitgambletaskinfo = page;
}

void ServiceUpManage::LimitGambleRankHelpOpen() {
    if (auto* page = OpenPage<UILimitGambleHelp>("LimitGambleRankHelpOpen", "UILimitGambleHelp")) limitgamblehelp = page;
}

void ServiceUpManage::SettingChangePlayerHeadOpen() {
    UISelectHead* page = OpenPage<UISelectHead>("SettingChangePlayerHeadOpen", "UISelectHead");
    if (!page) return;
    selectHead = page;
    page->InitView();
}

void ServiceUpManage::MailOpen() {
    UIMail* page = OpenPage<UIMail>("MailOpen", "UIMail");
    if (!page) return;
    mail = page;
    engine::Ref<ServiceUpManage> self(this);
    page->createAction = [self](const std::string& name) {
        if (ServiceUpManage* hud = self.Get()) hud->MailAction(name);
    };
    page->InitMailList();
}

void ServiceUpManage::GetSuccessOpen() {
    UIGetItem* page = OpenPage<UIGetItem>("GetSuccessOpen", "UIGetItem");
    if (!page) return;
    uiMailGetItem = page;
    page->RefreshShowAwardList();
}

// A null parent falls through to the page area. uiOpenPoint remembers only the latest point, so a
// caller that makes several must keep the returned pointers.
UIOpenPoint* ServiceUpManage::CreateOpenPoint(engine::RectTransform* parent) {
    UIOpenPoint* point = OpenPage<UIOpenPoint>("CreateOpenPoint", "UIOpenPoint", parent ? &parent->transform() : nullptr);
    if (point) uiOpenPoint = point;
    return point;
}

// Passes the HUD's own transform, so this page hangs beside the page area and not inside it. No
// reference is kept.
void ServiceUpManage::OnlineDepartureInterfaceInit(const InsertionOrderedMap<std::string, int>& dicData) {
    if (auto* page = OpenPage<OnlineDepartureInterface>("OnlineDepartureInterfaceInit", "onlineDepartureInterface",
                                                        &transform()))
        page->SeparatedEmployeeUpdate(dicData);
}

// The first text is ignored; mms alone goes to the animation. Nothing is stored, so each call
// makes a page of its own.
void ServiceUpManage::OpenCard(const std::string&, const std::string& mms) {
    if (GetCardPage* page = OpenPage<GetCardPage>("OpenCard", "GetCardPage")) page->DoGetCardAnim(mms);
}

FacilityDataItem* ServiceUpManage::FacilityDataItemInit(engine::Transform* parentTf) {
    return OpenPage<FacilityDataItem>("FacilityDataItemInit", "facilityDataItem", parentTf);
}

// The fixed message stays half a second and the overload's own text a full second. Both are
// dropped without a log line while the page area is occupied.
void ServiceUpManage::FunctionNotOpen() {
    if (!PageAreaFree()) return;
    FloatingText(*this, "功能暂未开放", 0.5);
}

void ServiceUpManage::FunctionNotOpen(const std::string& str) {
    if (!PageAreaFree()) return;
    FloatingText(*this, str, 1.0);
}

// ---- Look-ups and utilities ----

std::optional<engine::Sprite> ServiceUpManage::GetCurSprite(const std::string& uiName) const {
    // An empty result means there is no atlas at all. UiSelectMapInit hands the optional on as it
    // is, so the map item has to cope with a missing picture.
    if (!CurSpAtlas) return std::nullopt;
    return CurSpAtlas->GetSprite(uiName);
}

// Answers with a map id and not a yes or no, and leaves the same value in activitySceneId. It is
// -1 when no activity runs and also in the Null and RANK stages, so the map list drops the
// activity map once the ranking stage begins.
int ServiceUpManage::IsActivitySceneOpen() {
    engine::Log::Info("当前活动curActivity：" + std::to_string(curActivity));
    if (curActivity == -1 || EntranceShowStage == ActivityStage::Null || EntranceShowStage == ActivityStage::RANK) {
        activitySceneId = -1;
        return -1;
    }
    activitySceneId = ExtensionString::ToInt(ActivityOpenScene(curActivity));
    engine::Log::Info("当前活动场景ID：" + std::to_string(activitySceneId) + "   要开启的场景ID：" +
                      std::to_string(GlobalDataManater::Instance().ActivityId) + "    活动ID：" +
                      std::to_string(curActivity));
    return activitySceneId;
}

bool ServiceUpManage::IsOpenShopOrCardPage() const { return shopPlanePage || CardViewPlanePage; }

TaskManagement* ServiceUpManage::CurTaskManagement() const { return taskManagement.Get(); }

// Knows the page made by AndroidSettingPlanePageInit only; the one from OtherSettingPlanePageInit
// is not looked at. Null means that page is not open.
engine::Transform* ServiceUpManage::GetSettingPageTf() const {
    AndroidSettingPlanePage* page = androidSettingPlanePage.Get();
    return page ? &page->transform() : nullptr;
}

OrderInterface* ServiceUpManage::CurOrderInterface() const { return curOrderInterface.Get(); }

void ServiceUpManage::SetAdButtonIsGrey(bool isGray) {
    if (UiMainInterface* view = uiMainInterface.Get()) view->SetAdButtonIcoIsGray(isGray);
}

void ServiceUpManage::RefreshActivityRankData() {
    // With the ranking page closed, new data has nothing to redraw and the call does nothing.
    // Opening the page asks for the data again.
    if (UILimitGambleRank* page = limitgamblerank.Get()) page->RefreshRankList();
}

void ServiceUpManage::RefreshActivityMyRankData() {
    if (UILimitGambleRank* page = limitgamblerank.Get()) page->RefreshMyRank();
}

// Moves only y, half a second each way, so a full swing takes one second. The loop count -1 never
// ends by itself: the caller has to keep the returned tween and stop it.
engine::Tween ServiceUpManage::MyPingPong(engine::RectTransform& curRt, float to) {
    engine::Vector3 target = curRt.transform().LocalPosition();
    target.y = to;
    engine::Tween tween = engine::Tweens::LocalMove(curRt.transform(), target, 0.5f);
    tween.SetLoops(-1, engine::LoopType::Yoyo);
    return tween;
}

// ---- Openers nothing calls yet, and development utilities ----

void ServiceUpManage::StorePlanePageInit() {
    if (storePlanePage || !PageAreaFree()) return;
    auto* page = OpenPage<ExchangeAndWithdrawalInterface>("StorePlanePageInit", "ExchangeAndWithdrawalInterface");
    if (!page) return;
    storePlanePage = page;
    page->Innit();
}

void ServiceUpManage::VipPurchaseInterfaceInit() {
    // Asks only for a free page area and does not test vipPurchaseInterface, which is simply
    // overwritten by the new page.
    if (!PageAreaFree()) return;
    if (auto* page = OpenPage<VipPurchaseInterface>("VipPurchaseInterfaceInit", "VipPurchaseInterface"))
        vipPurchaseInterface = page;
}

void ServiceUpManage::OtherSettingPlanePageInit() {
    if (otherSettingPlanePage || !PageAreaFree()) return;
    auto* page = OpenPage<OtherSettingPlanePage>("OtherSettingPlanePageInit", "otherSettingPlanePage");
    if (!page) return;
    otherSettingPlanePage = page;
    // Shares serviceType and the SettingAction router with the Android settings page, so code that
    // looks at serviceType cannot tell the two apart.
    serviceType = ServiceType::settingPage;
    engine::Ref<ServiceUpManage> self(this);
    page->createAction = [self](const std::string& name) {
        if (ServiceUpManage* hud = self.Get()) hud->SettingAction(name);
    };
}

void ServiceUpManage::MailContentOpen(int) {
    if (auto* page = OpenPage<UIMailContent>("MailContentOpen", "UIMailContent")) mailContent = page;
}

void ServiceUpManage::AccomplishTaskHintInit(const std::string& id) {
    auto* hint = OpenPage<AccomplishTaskHint>("AccomplishTaskHintInit", "AccomplishTaskHint");
    if (!hint) return;
    accomplishTaskHint = hint;
    hint->curId = id;
}

engine::SceneObject* ServiceUpManage::AccomplishProgressEffectInit(bool isFinish) {
    const std::string name = isFinish ? "EFF_shuijingqiuman" : "EFF_shuijingqiu";
    // Uses CreateObj directly because MakePage would put the effect into the page area. The result
    // has no parent yet: the caller must attach it and remove it, and check for null.
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(name));
    if (!made) {
        engine::Log::Info("ServiceUpManage: AccomplishProgressEffectInit has no effect " + name);
        return nullptr;
    }
    // Get-or-add keeps a template that already carries the component from ending up with two.
    made->GetOrAddComponent<SpecialEffectAdaptation>();
    return made;
}

void ServiceUpManage::PopOpFinishTaskBox() {
    // Shows one finished task per call and nothing during the tutorial, where the queue simply
    // keeps growing or waiting. With tasks A and B queued, the first call shows A and leaves B for
    // the next.
    if (TutorialManager::IsTutorial || taskTask.empty()) return;
    if (AudioMannager* audio = AudioMannager::Instance(); audio && uiWinResource) audio->_PlaySound(uiWinResource, true);
    auto* hint = OpenPage<TaskFinishHint>("PopOpFinishTaskBox", "taskFinishHint");
    // Without the toast the task keeps its place in the queue.
    if (!hint) return;
    taskFinishHint = hint;
    // The front entry must be handed over before the erase, which destroys it and moves the others
    // up.
    hint->curTask = taskTask.front();
    taskTask.erase(taskTask.begin());
}

void ServiceUpManage::AcquireReserveGoldInit(const std::string& accountGold, const std::string& reservGold) {
    auto* popup = OpenPage<AcquireReserveGold>("AcquireReserveGoldInit", "acquireReserveGold");
    if (!popup) return;
    popup->SetAccountGoldTx(accountGold);
    popup->SetReservGoldTx(reservGold);
    // The facilities window gives way while the gold moves; without one nothing is hidden.
    if (FacilitiesManagement* window = facilitiesManagement.Get()) {
        // The popup is given the window's object because nothing in this method shows the window
        // again.
        popup->buildPageTf = &window->gameObject();
        window->gameObject().SetActive(false);
    }
}

void ServiceUpManage::ProsperityInterfaceInit() {
    if (auto* page = OpenPage<ProsperityInterface>("ProsperityInterfaceInit", "prosperityInterface"))
        page->DataInit(starLevelItemPre);
}

namespace {

// Path and callback are taken by value on purpose: the routine is suspended during the download,
// and references to the caller's arguments could be dead when it resumes. The callback runs only
// on full success; on any failure it is never called, so a caller cannot wait for it.
engine::Routine DownloadTemplate(std::string path, std::function<void(ServiceUpManage::Template)> gbAc) {
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) co_return;
    engine::HttpRequestPtr request = eng->Http().Get(path);
    // Suspends until the request has finished; status, error and body are read only after this.
    co_yield request;
    // Any status from 200 to 299 counts as success. The log prefers the request's own error text
    // and otherwise gives the number, such as "status 404".
    if (request->status < 200 || request->status >= 300) {
        engine::Log::Error("ServiceUpManage: LoadPre could not fetch " + path + " (" +
                           (request->error.empty() ? "status " + std::to_string(request->status) : request->error) +
                           ")");
        co_return;
    }
    // The body is moved into the bundle and not copied, so the request's body must not be read
    // after this line.
    std::shared_ptr<engine::Bundle> bundle = engine::Bundle::LoadFromMemory(std::move(request->body), path);
    if (!bundle) co_return;
    ServiceUpManage::Template pre = bundle->LoadAsset<engine::DocumentAsset>("goodsattribute");
    // The template outlives its bundle; closing it lets the same bundle be fetched again.
    bundle->Unload(false);
    if (!pre || !pre->IsTemplate()) {
        engine::Log::Error("ServiceUpManage: LoadPre found no template goodsattribute in " + path);
        co_return;
    }
    // Called after the bundle is closed, so the callback may start the same download again.
    gbAc(pre);
    engine::Log::Info("8888888");
}

}  // namespace

void ServiceUpManage::LoadPre(const std::string& path, std::function<void(Template)> gbAc) {
    // Without a callback the template would have no receiver, so no request is made.
    if (!gbAc) return;
    StartRoutine(DownloadTemplate(path, std::move(gbAc)));
}
