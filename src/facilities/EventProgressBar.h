#pragma once
// The service bar over a character: it follows the character on the HUD canvas, fills over
// the service's time and then settles the service by its kind. An immediate-income bar asks
// the server to pay ("7025", on the activity map "7065") and waits for the HUD to hand it the
// amount; the bars come from the HUD's pool and go back to it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "world/CustomType.h"
#include "world/RegionEarnType.h"

namespace engine {
class Canvas;
class DocumentAsset;
class Image;
class RectTransform;
}  // namespace engine

class MapData;
class ServiceUpManage;

class EventProgressBar : public engine::Component {
public:
    using Template = std::shared_ptr<engine::DocumentAsset>;

    // World units above the character at which the bar is anchored.
    static constexpr float offsetUp = 2.5f;
    // Seconds a full bar waits for its amount before it gives up.
    static constexpr float kAnswerWait = 1.5f;

    engine::Ref<engine::RectTransform> curRectTf;
    engine::Ref<engine::RectTransform> textRect;
    engine::Ref<engine::Image> progressBarImg;
    engine::Ref<engine::Image> progressBgImg;
    engine::Ref<engine::Canvas> canvas;
    Template effPre, earningsSumTfPre, hintBalloonsPre;
    float progressTime = 2;
    float progressCount = 0;
    float outTime = 0;
    engine::Ref<engine::SceneObject> curPersonTf;
    engine::Ref<engine::SceneObject> greenBackEffect;
    engine::Vector2 initPos{};
    engine::Ref<engine::SceneObject> hintBalloons;
    engine::Ref<engine::SceneObject> sumTf;
    bool isParticlePlay = false;
    bool isDirectlyEffect = false;
    bool isOutTime = false;
    bool isJettonRoom = false;
    bool isComeIn = true;
    std::string areaId;
    RegionEarnType curSendType = RegionEarnType::Immediate;
    std::string curFacilityId;
    CustomType curGuestType = CustomType::none;
    double curVal = 0;
    int curCondition = -1;
    int returnsTableSum = 0;
    // The settlement bar's table ids, and the table an accumulating bar stands at.
    std::vector<int> tableId;
    engine::Ref<engine::SceneObject> tableTf;

    // The request index sent with the income request; -1 when none.
    int Index() const { return index_; }
    bool IsOutTime() const { return isOutTime; }

    void Awake() override;
    void Update() override;

    // A service bar over the character. A leaving character (inOrOutState 0) has no condition.
    void EventProgressBarInit(engine::Ref<engine::SceneObject> curTf, float timeLength, Template effTfPre,
                              Template earningsSumPre, Template hintPre, RegionEarnType sendType,
                              const std::string& eareId, int condition, engine::Ref<engine::SceneObject> tableTf,
                              const std::string& facilityId, CustomType guestType, int inOrOutState);
    // The settlement bar of a chip-room delivery.
    void EventProgressBarInit(engine::Ref<engine::SceneObject> curTf, float timeLength, Template effTfPre,
                              Template earningsSumPre, Template hintPre, RegionEarnType sendType,
                              const std::string& eareId, int _returnsTableSum, std::vector<int> _tableId);
    // Shows the amount over the character at once, without a bar.
    void DirectlyEffectEnter(engine::Ref<engine::SceneObject> curTf, double val, Template effTfPre,
                             Template earningsSumPre);
    // The server's amount for this bar: the money effect now, the amount 0.3 s later.
    void InitEffecta(double val);
    void Recycle() { AllRecycle(); }
    void RemoveAll() { AllRecycle(); }

private:
    void FindParts();
    void RefreshReferences();
    void CountProgressBarPosition();
    void Filled();
    void SendIncomeRequest();
    void EarningsSumTfPreInit();
    // The chip room's steps of a condition-1 guest: the chips drop, their hint shows, the bar
    // goes back to the pool.
    void ChipDrop();
    void ChipHint();
    void ShowHintBalloon(const char* content);
    void ShowAmount();
    void SqueezeAmount();
    void AllRecycle();
    // Runs the step after the delay unless the bar is recycled first.
    void Later(double seconds, void (EventProgressBar::*step)());

    int index_ = -1;
    // Counts the bar's uses, so that a timed step of an earlier use does nothing.
    unsigned generation_ = 0;
    // From an init until it goes back to the pool.
    bool inUse_ = false;
    engine::Ref<ServiceUpManage> serviceUpManage;
    std::shared_ptr<::MapData> mapData;
};
