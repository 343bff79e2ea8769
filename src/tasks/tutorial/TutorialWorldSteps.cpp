// The tutorial's steps in the 3D world and on a region's pages: scripted characters the camera
// follows, camera moves, the region guide (tap, upgrades, hiring, close) and the construction
// guide (build marker, build button).
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "characters/AIFactory.h"
#include "characters/NPCManager.h"
#include "characters/NewNPCBase.h"
#include "characters/NewNPCType.h"
#include "characters/PointManager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/SceneHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"
#include "world/ModelManager.h"
#include "world/RegionBuildType.h"
#include "world/TipsType.h"

namespace {

MsgDispatcher& WorldBus() { return MsgDispatcher::GetInstance(); }

const RowData* TutorialRowOf(const std::string& id) {
    return Manager::ExcelDataHelper::Instance().GetRow("Tutorial", id);
}

// A missing row and a missing cell both give an empty string, so callers have one case to test.
std::string TutorialCell(const std::string& id, const char* key) {
    const RowData* row = TutorialRowOf(id);
    const std::string* v = row ? row->GetValue(key) : nullptr;
    return v ? *v : std::string();
}

void PauseGame() { engine::Time::SetTimeScale(0); }
void ResumeGame() { engine::Time::SetTimeScale(1); }

// A null object becomes an empty reference, so lookups that may fail can be stored directly.
engine::Ref<engine::SceneObject> NodeOf(engine::SceneObject* o) { return o ? engine::Ref<engine::SceneObject>(o) : engine::Ref<engine::SceneObject>{}; }

// Callers test the result and skip their camera move when it is null; the reason passed in ends up
// in the log line.
CameraController* Camera(const std::string& why) {
    CameraController* camera = CameraController::Instance.Get();
    if (!camera) engine::Log::Error("tutorial: no camera for " + why);
    return camera;
}

constexpr char kUpgradeButton[] = "FunctionInterface/goodsproperty(Clone)/PageLayout/Lower/LevelUpButton";
constexpr char kStaffButton[] = "FunctionInterface/goodsproperty(Clone)/Tabs/EmployeeTab";
constexpr char kBuildButton[] = "FunctionInterface/BuildingAreaPage(Clone)/Panel/BuildRow/BuildButton";
// The guest's vehicle of the tutorial and the behaviour row it starts at.
constexpr char kCarRole[] = "301";
constexpr char kCarStartAction[] = "11001";

}  // namespace

namespace Tutorial {

// ---- Scripted characters ----

engine::Routine TutorialManager::CreateCustom() {
    co_yield engine::WaitSeconds{0.5};
    // The "regionId" cell holds three parts here: a move point group, the index in it and a
    // "HotelAIAction" row. A cell "a#2#b" starts the guest at point 2 of group "a" with row "b".
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(TutorialCell(m_curTutorialId, "regionId"), '#');
    engine::SceneObject* born = nullptr;
    const RowData* action = nullptr;
    // Any other number of parts leaves both pointers null, which leads to the error branch below.
    if (parts.size() == 3) {
        born = PointManager::GetMovePointTran(parts[0], ExtensionString::ToInt(parts[1]));
        action = Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", parts[2]);
    }
    engine::SceneObject* holder = engine::SceneObject::Find("NPCManager");
    NPCManager* npcs = holder ? holder->GetComponent<NPCManager>() : nullptr;
    NewNPCBase* guest = born && action && npcs
                            ? npcs->NewEntrance(NewNPCType::resident, born, action, "1", "1", 1, false, false, "")
                            : nullptr;
    // One check covers a bad cell, an unknown point or row, and a scene without the NPC manager.
    // There is nobody to follow then, so the tutorial ends instead of waiting for an event that no
    // character would raise.
    if (!guest) {
        engine::Log::Error("Tutorial create custom data error!!!");
        Finish();
        co_return;
    }
    // Stored before SetFollow, which reads m_customTf for both the event and the camera.
    m_customTf = NodeOf(&guest->gameObject());
    SetFollow(TutorialCell(m_curTutorialId, "sendAIEvent"));
}

engine::Routine TutorialManager::CreateCar() {
    co_yield engine::WaitSeconds{0.5};
    AIFactory* factory = AIFactory::Instance.Get();
    engine::Transform* car = factory ? factory->CreateNPC(kCarRole, kCarStartAction, 7, 0) : nullptr;
    if (!car) engine::Log::Error("tutorial: the scripted car was not created (row " + m_curTutorialId + ")");
    // A failed creation empties the reference, so SetFollow cannot pick up the character of an
    // earlier step.
    m_customTf = car ? NodeOf(&car->gameObject()) : engine::Ref<engine::SceneObject>{};
    SetFollow(TutorialCell(m_curTutorialId, "sendAIEvent"));
}

void TutorialManager::SetFollow(const std::string& eventType) {
    // An empty cell sends nothing. The event goes out before the subscription below to the same
    // message; the other way round the manager could take its own event for the character's.
    if (!eventType.empty())
        WorldBus().Fire(GameEvents::Msg_AIActionEvent,
                        AIActionMessage::Event(static_cast<AIActionEventType>(ExtensionString::ToInt(eventType)),
                                               m_customTf));
    // With false a tap does not stop the follow. An empty m_customTf makes the camera end the
    // follow it has.
    if (CameraController* camera = Camera("the follow")) camera->SetFollow(m_customTf, false);
    // The character's behaviour raises the next-step event; the bus entry moves on.
    WorldBus().Subscribe(GameEvents::Msg_AIActionEvent, this);
}

// ---- Region guide ----

void TutorialManager::ShowUpgradeRegion(const std::string& regionId, float, int tips) {
    // The game stands still from here on; the camera still arrives because LookRegion tweens in
    // unscaled time.
    PauseGame();
    regionTips = tips;
    _regionId = regionId;
    // The callback runs about a second later and holds a reference, so it does nothing if the
    // manager is gone by then.
    engine::Ref<TutorialManager> self(this);
    if (CameraController* camera = Camera("the region " + regionId))
        camera->LookRegion(regionId, false, [self] {
            if (TutorialManager* m = self.Get()) m->ShowRegionClickCallback();
        }, {0, 0, 0}, 20);
}

// Runs when the camera has reached the region: clears the old finger, puts up the mask and the
// tip, and prepares the upgrade count for ShowUpgradeItem.
void TutorialManager::ShowRegionClickCallback() {
    m_showFingerTf = {};
    HideFinger();
    SetMask(UiRect{0, 0, 0, 0}, true, true, 0);
    // Zero means the step has no tip. OpenRegionUICallback repeats this call with false for the
    // same region and type.
    if (regionTips != 0)
        if (ModelManager* models = ModelManager::Instance.Get())
            models->CreatTips(_regionId, static_cast<TipsType>(regionTips), true);
    m_curUpgradeIndex = 0;
    if (m_tutorialOxygen) {
        // The oxygen side tutorial allows one upgrade.
        m_curUpgradeIndex = 2;
        m_upgradeNum = 3;
    }
    // Raised last, after the camera has arrived and the mask is set; OpenRegionUICallback lowers
    // it again.
    _openRegion = true;
}

void TutorialManager::OpenRegionUICallback() {
    _openRegion = false;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        // The storehouse has no goods page in this guide: it opens the order interface, with an
        // empty argument.
        if (_regionId == "storehouse") {
            hud->OrderInterfaceInit("");
        } else {
            ModelManager* models = ModelManager::Instance.Get();
            // Without a model manager the page still opens, with a zero vector as the region's
            // centre.
            hud->GoodsPropertyInit(_regionId, models ? models->GetRegionCentreByName(_regionId) : engine::Vector3{},
                                   -1);
        }
    } else {
        engine::Log::Error("tutorial: no interface to open the region " + _regionId);
    }
    if (UiMainInterface* main = UiMainInterface::instance.Get()) main->SetManagerActive(false);
    ResetMask();
    if (regionTips != 0)
        if (ModelManager* models = ModelManager::Instance.Get())
            models->CreatTips(_regionId, static_cast<TipsType>(regionTips), false);
    ShowNextTutorial();
    // These messages drive the upgrade and hiring steps on the page just opened.
    // ShowRegionCloseBtn drops the item, upgrade and staff tab ones when the guide turns to
    // closing the page.
    for (const char* msg : {GameEvents::Msg_TutorialSelectItem, GameEvents::Msg_upgradeSuccess,
                            GameEvents::Msg_TutorialClickStaffeBtn, GameEvents::Msg_employSuccess})
        WorldBus().Subscribe(msg, this);
}

void TutorialManager::ShowUpgradeItem(int upgradeIndex) {
    // When the count reaches the limit the guide moves on to the close button. In the oxygen
    // tutorial it starts at 2 with a limit of 3, so an item is shown once before the count of 3
    // ends it.
    if (m_curUpgradeIndex >= m_upgradeNum) {
        ShowRegionCloseBtn();
        return;
    }
    SetMask(GetUIItem("GoodsAttribute", upgradeIndex, ""), true, true, 0);
}

void TutorialManager::ShowUpgradeBtn() {
    // A next id of "-1" marks the last row. The button then gets a plain finger instead of a mask,
    // and the oxygen flag is cleared so that the next region guide starts counting from 0.
    if (m_nextTutorialId == "-1") {
        m_tutorialOxygen = false;
        FinishOxygenTutorial(GetUI(kUpgradeButton));
        return;
    }
    SetMask(GetUIItem(kUpgradeButton), true, true, 0);
}

// Takes the mask away and restarts the clock before pointing at the item, so the player is free to
// act while the finger is still up. The finger is set to hide on a click.
void TutorialManager::FinishOxygenTutorial(engine::Ref<engine::SceneObject> item) {
    ResetMask();
    ResumeGame();
    AutoHideFingerByClick = true;
    ShowFinger(std::move(item), {}, true, -100, true);
}

void TutorialManager::ShowRegionCloseBtn() {
    engine::SceneObject* button = nullptr;
    // The names are tried in this order and the first object found wins, so a NextButton is
    // preferred to an ExitButton or CloseButton.
    for (const char* name : {"NextButton", "ExitButton", "CloseButton"})
        if ((button = engine::SceneObject::Find(name))) break;
    if (button) {
        SetMask(GetUIRect(NodeOf(button)), true, true, 0);
    } else {
        // Without a button the step is not dropped: the mask gets an empty rectangle and the close
        // message subscribed below can still end it.
        engine::Log::Error("tutorial could not found the close btn:" + m_curTutorialId);
        SetMask(UiRect{0, 0, 0, 0}, false, true, 0);
    }
    // From here on only closing the page counts, so a further selection or upgrade must not move
    // the guide.
    for (const char* msg :
         {GameEvents::Msg_TutorialSelectItem, GameEvents::Msg_upgradeSuccess, GameEvents::Msg_TutorialClickStaffeBtn})
        WorldBus().UnSubscribe(msg, this);
    WorldBus().Subscribe(GameEvents::Msg_TutorialCloseUI, this);
}

// ---- Hiring ----

void TutorialManager::Employ() {
    // Index 0 points at the staff tab and 1 at the hire control. Any other value ends the hiring
    // part and resets the index, so that the next one starts at the tab again.
    if (m_curEmployIndex == 0) {
        ShowStaffBtn();
    } else if (m_curEmployIndex == 1) {
        ShowEmployBtn();
    } else {
        m_curEmployIndex = 0;
        ShowRegionCloseBtn();
    }
}

void TutorialManager::ShowStaffBtn() { SetMask(GetUIItem(kStaffButton), true, true, 0); }

void TutorialManager::ShowEmployBtn() {
    // Set here as well, so the index is right even when this step is shown without going through
    // Employ.
    m_curEmployIndex = 1;
    // On the last row no further step would restart the clock, so it is restarted here and the
    // finger hides on a click.
    if (m_nextTutorialId == "-1") {
        ResumeGame();
        AutoHideFingerByClick = true;
    }
    // The hire control of the staff page: a fixed cut-out above the bottom right corner.
    SetMask(UiRect{770, 90, 1670, 150}, false, true, 0);
}

void TutorialManager::EmployCallback() {}

engine::Routine TutorialManager::EmployEffectDelay() {
    // Counted in real time, so the pause ends even while the game clock is stopped.
    co_yield engine::WaitRealSeconds{1};
    ShowNextTutorial();
}

// ---- Construction guide ----

void TutorialManager::ShowBuildRegionTips(const std::string& regionName) {
    _buildRegionName = regionName;
    ModelManager* models = ModelManager::Instance.Get();
    engine::SceneObject* marker = nullptr;
    if (models) {
        // A region is marked either as ready to build or as not yet buildable. The ready marker is
        // tried first and the other one is the fallback.
        marker = models->GetRegionBuildTypeSceneNode(regionName, RegionBuildType::CanBuild);
        if (!marker) marker = models->GetRegionBuildTypeSceneNode(regionName, RegionBuildType::CanNotBuild);
    }
    // Without a marker there is nothing to point at, so the whole tutorial ends here.
    if (!marker) {
        engine::Log::Error("Tutorial error:" + m_curTutorialId);
        Finish();
        return;
    }
    // Kept for OpenBuildPage, which hands the marker to the construction page.
    _buildTipsTf = NodeOf(marker);
    ShowFingerOnModelWithMask(_buildTipsTf);
}

void TutorialManager::ShowFingerOnModelWithMask(engine::Ref<engine::SceneObject> node) {
    // On a map other than "1" nothing happens: no camera move, no finger and no open flag.
    if (GlobalDataManater::Instance().CurMapId() != "1") return;
    // Stored for SetCameraTargetCallback, which needs the marker again once the camera has
    // arrived.
    m_showFingerTf = node;
    engine::SceneObject* o = node.Get();
    if (!o) return;
    engine::Ref<TutorialManager> self(this);
    // Zooms to size 15 over the marker. The last argument saves the current size as the one the
    // camera's ResetPos goes back to.
    if (CameraController* camera = Camera("the build marker"))
        camera->SetTargetPos(o->transform().Position(), 15, [self] {
            if (TutorialManager* m = self.Get()) m->SetCameraTargetCallback();
        }, true);
}

void TutorialManager::SetCameraTargetCallback() {
    // Worked out only now because the marker's place on the screen depends on where the camera
    // stopped. The point is raised by 30.
    m_fingerPos = GetFingerPos(m_showFingerTf) + engine::Vector3{0, 30, 0};
    SetMask(ScreenWidth, 0, 0, 0, true, {m_fingerPos.x, m_fingerPos.y}, 0);
    // Raised last, when finger and mask are in place; OpenBuildPage lowers it.
    _openBuildPage = true;
}

engine::Routine TutorialManager::OpenBuildPage() {
    // Lowered before the first wait, so the flag no longer stands while the page opens.
    _openBuildPage = false;
    ResetMask();
    // The 0.3 second wait below runs on the game clock and would not end while that is stopped.
    // The page gets this time to appear, then the game is paused again for the next step.
    ResumeGame();
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get())
        hud->CreateBuildingOrBuildPage(_buildRegionName, true, _buildTipsTf);
    else
        engine::Log::Error("tutorial: no interface to open the construction page of " + _buildRegionName);
    co_yield engine::WaitSeconds{0.3};
    PauseGame();
    ShowNextTutorial();
}

void TutorialManager::ShowBuildBtn() {
    SetMask(GetUIItem(kBuildButton), true, true, 0);
    // The step ends with the page's close message.
    WorldBus().Subscribe(GameEvents::Msg_TutorialCloseUI, this);
}

// ---- Camera moves ----

void TutorialManager::ShowRegion(const std::string& rowId) {
    const std::string region = TutorialCell(rowId, "regionId");
    engine::Ref<TutorialManager> self(this);
    // Shared by both kinds of camera move below; the next step starts only when the camera has
    // arrived.
    auto arrived = [self] {
        if (TutorialManager* m = self.Get()) m->ShowRegionCallback();
    };
    if (region.empty()) {
        // A look at no region would never arrive: the chain goes on.
        engine::Log::Error("tutorial: row " + rowId + " shows no region");
        ShowNextTutorial();
        return;
    }
    CameraController* camera = Camera("the row " + rowId);
    // "0" stands for no particular region: the camera goes to DefaultPos with the size from the
    // row's "cameraSize" cell.
    if (region == "0") {
        if (camera)
            camera->SetTargetPos(DefaultPos, ExtensionString::ToFloat(TutorialCell(rowId, "cameraSize")), arrived,
                                 true);
        return;
    }
    // The 20 is used when the region has no box collider; otherwise LookRegion works out the size
    // from the box.
    if (camera) camera->LookRegion(region, false, arrived, {0, 0, 0}, 20);
    Brindle::Utils::SceneHelper::Instance().SetRegionHighLight(region, true);
}

void TutorialManager::ShowRegionCallback() { ShowNextTutorial(); }

}  // namespace Tutorial
