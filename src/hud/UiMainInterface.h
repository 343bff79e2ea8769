#pragma once
// The main-screen view of a map scene, created by the HUD controller from its template. The
// view's figures, menus and badges come with the main screen; until then its operations do
// nothing.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

class UiMainInterface : public engine::Component {
public:
    static inline engine::Ref<UiMainInterface> instance;

    // The button router, set by the HUD controller.
    std::function<void(const std::string&)> createAction;
    // The point toward which gained goods fly.
    engine::Ref<engine::RectTransform> warehouseRt;
    // The buff badge; its first child is the buff icon.
    engine::Ref<engine::RectTransform> bufRtTf;

    // Shows the shared red dot on the task button (type 0) or the facilities button (1), or hides it.
    void SetRedDotActive(bool isActive, int type) {
        (void)isActive;
        (void)type;
    }
    // Raises the top canvas over the pages while the map selection screen is open.
    void SelectMapSetCanvas(bool isMapPage) { (void)isMapPage; }

    // Power in use and power capacity.
    void SetOxygenTextUpdate(double curVal, double maxVal) {
        (void)curVal;
        (void)maxVal;
    }
    void UrbanProsperityUpdate(bool isEffectInit) { (void)isEffectInit; }
    void BottomUiActive(bool isActive) { (void)isActive; }
    void SetTaskRedDotIcoActive(bool isActive) { (void)isActive; }
    void TaskHintBox(bool isActive, int hintType) {
        (void)isActive;
        (void)hintType;
    }
    void SetCurReceptionMaxVal() {}
    void SetCurReceptionVal(int count) { (void)count; }
    void SetCurRoomPeopleSum(int count) { (void)count; }
    void CallServiceEnter(engine::Ref<engine::Transform> tf) { (void)tf; }
    void CallServiceRemove(engine::Ref<engine::Transform> tf) { (void)tf; }
    void SetBunnyGirlStateHint(int state) { (void)state; }
    void SetDayEarnings(double earnings) { (void)earnings; }
    void DemoEndOpenFunctionParent() {}
    void ReceptionSumUpdate() {}
    void OpenNewFunctionPrompt() {}
};
