#pragma once
// The first-map tutorial: its process-wide flags, its step machine and its overlay (a dialog box,
// a four-bar mask with a cut-out and an animated finger, which other pages borrow as a hint).
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Vector4.h"

namespace Tutorial {

class Dialog;

class TutorialManager : public engine::Component, public IMsgReceiver {
public:
    // The tutorial switch, set by the launcher from its setting and never cleared.
    static inline bool EnableTutorial = false;
    // True while the first-map tutorial runs.
    static inline bool IsTutorial = false;
    // The scene's tutorial; empty outside a map scene.
    static inline engine::Ref<TutorialManager> Instance;

    // A finger shows on the scene's tutorial.
    static bool FingerShowing() {
        TutorialManager* t = Instance.Get();
        return t && t->IsShowingFinger;
    }

    // ---- Step machine: the chain of "Tutorial" rows (TutorialManager.cpp) ----
    // The row shown last ("0" and "-1" are never stored); empty before the first row.
    std::string m_curTutorialId;
    // True from creation; a scripted-character row is skipped once while it is false.
    bool m_inited = true;
    // The oxygen side tutorial runs.
    bool m_tutorialOxygen = false;
    // The region guide's allowance and the upgrades confirmed in it.
    int32_t m_upgradeNum = 0;
    int32_t m_curUpgradeIndex = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Always false: no tutorial message is consumed.
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // Shows the first row, or the resume row, once the overlay is up.
    engine::Routine InitTutorial();
    // By value: callers pass the member that the row being shown overwrites.
    void ShowTutorial(std::string id);
    // Shows the resume row of the server's tutorial index.
    void InitTutorialIndex();
    // The current step is complete: its save point and analytics event, then the next row.
    void ShowNextTutorial();
    engine::Routine NextDelay(float delay);
    void HideDialogCallback();
    void ShowDialog(const std::string& name, const std::string& textStr, const std::string& iconName);
    // The main tutorial's end (and that of any chain that reaches "-1").
    void Finish();
    // Resets the mask, resumes the game and moves on.
    void FinishRegionGuide();

    // Side-chain entries.
    engine::Routine ShowOxygenTutorial(std::string tutorialId);
    engine::Routine StartRouletteTutorial();
    engine::Routine StartCardTutorial();
    engine::Routine ShowServerTutorial();

    // Steps of the world and page kinds.
    engine::Routine CreateCustom();
    engine::Routine CreateCar();
    void SetFollow(const std::string& eventType);
    void ShowUpgradeRegion(const std::string& regionId, float cameraSize, int tips);
    void ShowBuildRegionTips(const std::string& regionName);
    void ShowUpgradeItem(int upgradeIndex);
    void ShowUpgradeBtn();
    void ShowEmployBtn();
    void ShowRegion(const std::string& rowId);
    void Employ();
    void ShowServerIcon();
    void OnFirstServer(const std::vector<std::any>& args);
    void ShowChip();
    void ShowBets();
    void BetCallback();
    void ShowRouletterClose();
    void ShowProduceItem();
    engine::Routine AwaitProduceTiles(int index);
    void OnDragProduce(const std::vector<std::any>& args);
    engine::Routine WaitProduceFinish();
    void OnGainProduceClick();
    void ShowSendOrderBtn();
    void ShowBuildBtn();
    void ShowOrderMenu();
    void ShowOrderItem();
    void ShowOrderGoto();
    void ShowCardMenu();
    void ShowCardPieceBtn();
    void ShowCardBoxBtn();

    // ---- World steps: scripted characters, camera moves, region and construction guides
    // (TutorialWorldSteps.cpp) ----
    // The camera target of the default view.
    static constexpr engine::Vector3 DefaultPos{120, 0, -214};
    // The scripted guest or car the chain created last; it stays in the world after its step.
    engine::Ref<engine::SceneObject> m_customTf;
    // The running region guide: its region and tips marker (0: none).
    std::string _regionId;
    int32_t regionTips = 0;
    // The hiring guide's stage (0 staff button, 1 hire button); kept across guides.
    int32_t m_curEmployIndex = 0;
    // The construction guide's region and build marker.
    std::string _buildRegionName;
    engine::Ref<engine::SceneObject> _buildTipsTf;

    void ShowRegionClickCallback();
    void ShowStaffBtn();
    void EmployCallback();
    void ShowRegionCloseBtn();
    void FinishOxygenTutorial(engine::Ref<engine::SceneObject> item);
    void ShowFingerOnModelWithMask(engine::Ref<engine::SceneObject> node);
    void SetCameraTargetCallback();
    void ShowRegionCallback();
    engine::Routine EmployEffectDelay();

private:
    // The next row's wait; one at a time, and none after an end.
    engine::RoutineHandle m_nextDelay;

public:
    // ---- Step machine state the overlay reads and calls (defined with the step machine) ----
    std::string m_nextTutorialId;
    // One-shot: the next pointer press opens the region's page / the construction page.
    bool _openRegion = false;
    bool _openBuildPage = false;
    // The next pointer press stops the camera follow; set by the scene only.
    bool StopFollowByClick = false;
    // The server finger phase runs.
    bool m_showServerFinger = false;
    // The player tapped a fully typed dialog.
    void ClickDialog();
    void Finish2();
    void FinishServer();
    void OpenRegionUICallback();
    engine::Routine OpenBuildPage();

    // ---- Page steps: production, orders, roulette, cards, server (TutorialPageSteps.cpp) ----
    // A production start awaits its confirmation.
    bool checkProduceState = false;
    // The production step is waiting for the area panel to lay out its recipe tiles.
    bool m_produceTilesAwaited = false;
    // The bet highlights shown in this scene; never reset.
    int32_t m_betIndex = 0;
    // The server character reported itself.
    bool m_showServerIcon = false;
    engine::Routine CheckProduceState();
    void OnProcduce(bool success);
    void ShowProduceReward();
    engine::Routine CheckGainProduce();
    void OnGainProduce(bool success);
    void ShowRouletteBtn();
    void OpenCardPageCallback();
    void OpenCardBoxPageCallback();
    engine::Routine CheckServerIcon();
    void CallServer();

private:
    // Resumes, highlights the control and waits for its end message.
    void ShowPageControl(const engine::Vector4& rect, const char* endMessage);
    engine::RoutineHandle m_produceCheck;

public:

    // ---- Overlay: mask, finger and dialog (TutorialManagerOverlay.cpp) ----
    // Overlay rectangles are (centre x, centre y, width, height) in overlay units: the UI root is
    // ScreenWidth units wide and ScreenHeight() high, origin at its centre.
    using UiRect = engine::Vector4;
    static constexpr float ScreenWidth = 1080.0f;
    // 1080 × screen height ÷ screen width.
    static float ScreenHeight();

    // The current overlay's dialog; empty when there is none or it was destroyed.
    engine::Ref<Dialog> m_dialog;
    // The finger group of the current overlay.
    engine::Ref<engine::SceneObject> m_fingerTf;
    // The finger's position in overlay units (x, y used).
    engine::Vector3 m_fingerPos{};
    // A UI element the finger is attached to, or none.
    engine::Ref<engine::SceneObject> m_fingerParent;
    bool m_autoHide = false;
    int32_t m_fingerOrder = 0;
    // A world node the finger follows, or none.
    engine::Ref<engine::SceneObject> m_showFingerTf;
    // A finger was asked for and not hidden since.
    bool IsShowingFinger = false;
    // The next pointer press hides the finger (or ends a side tutorial).
    bool AutoHideFingerByClick = false;
    // The pose object shown last.
    engine::Ref<engine::SceneObject> m_curActionObj;
    // The guide's poses, by RoleAction.
    static const std::array<std::string, 8> RoleActionNames;

    // Creates a new overlay from the template and then calls callback, if given.
    void InitDialog(std::function<void()> callback, bool active);
    // Centred form: rect is a cut-out's centre and size; edge form: (left, right, top, bottom)
    // with top on a 1920-high reference.
    void SetMask(UiRect rect, bool rectCenter, bool showFinger, float alpha,
                 engine::Ref<engine::SceneObject> dragTarget = {});
    // Sets the bars by their widths and heights; returns the finger group.
    engine::Ref<engine::SceneObject> SetMask(float left, float right, float up, float down, bool showFinger,
                                             engine::Vector2 fingerPos, float alpha,
                                             engine::Ref<engine::SceneObject> dragTarget = {});
    void ResetMask();

    // The finger hint service offered to every page.
    void ShowFinger(engine::Ref<engine::SceneObject> uiItem, engine::Ref<engine::SceneObject> parent, bool autoHide,
                    int order, bool show);
    void HideFinger();
    void ShowFingerCallback();
    void SetFingerOrder(int order);
    void ResetFingerParent();
    engine::Routine SetHideFingerDelay();

    // Look-ups: UI elements by path under "ServiceUpManage" or by component class under
    // "FunctionInterface"; a missing one is logged and yields none or the zero rectangle.
    engine::Ref<engine::SceneObject> GetUI(const std::string& path);
    UiRect GetUIItem(const std::string& path);
    UiRect GetUIItemChild(const std::string& path, int index);
    UiRect GetUIItem(const std::string& className, int index, const std::string& child);
    UiRect GetUIRect(engine::Ref<engine::SceneObject> item);
    engine::Vector3 GetFingerPos(engine::Ref<engine::SceneObject> node);

    // Shows the pose object at path under the overlay's root and hides the one shown before;
    // false when the overlay has no such object.
    bool ShowRoleAction(const std::string& path);

    void UpdateFingerPos();
    void SetRoleAndNumHighlight(bool show);
    void SetGameTimeHighLight(bool show);
    void ShowFinger();
    void ShowFingerDelay();
    void ShowFingerOnModel(engine::Ref<engine::SceneObject> node, int order);

    // Destroys the overlay, with its finger group.
    void DestroyOverlay();

    // The finger's follow and the per-frame pointer checks.
    void Update() override;

    // The auto-hide arming of the last finger request.
    engine::RoutineHandle m_hideFingerDelay;
};

}  // namespace Tutorial
