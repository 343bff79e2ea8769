#pragma once
// The random-event prompts at the side of the main screen: a stack of bubbles (0 sponsor,
// 1 VIP, 2 tourist bus, 3 cleaning, 4 night), the bus timer, the pending flags of each kind,
// and the answers of the offer dialog turned into world messages.
#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"

class PromptDialogBox;
class TriggerEvent;

class EventManager : public engine::Component, public IMsgReceiver {
public:
    static constexpr int Max_Sum = 5;

    // The offer dialog opened last; the handle empties once it is gone.
    engine::Ref<PromptDialogBox> promptDialogBoxScr;
    // The open offer dialog; while it exists no other opens.
    engine::Ref<engine::SceneObject> promptDialogBox;
    std::shared_ptr<engine::SpriteAtlas> curSpriteAtlas;
    // The row pitch: the bubble's height plus 20; 0 until the first bubble.
    float heightOffSet = 0;
    // The bubbles in the stack, and the row the next one takes.
    int curIndex = 0;
    int busMin = 0;
    int busMax = 0;
    // The kind whose first-arrival hint was used last.
    int eventEnterId = -1;
    int tranfficType = 1;
    int curQueueSum = 0;
    // Game times as hour × 100 + minute.
    int GetUpTime = 0;
    int MoonComeOutTime = 0;
    // The bus timer, in seconds of play.
    float initTime = 0;
    float ExchangeTime = 10;
    float SpeedUpMaxTime = 0;
    float SpeedUpEffect = 1;
    // A bus bubble or bus dialog is pending (always, on a map without a bus).
    bool isHaveBus = false;
    // A cleaning bubble or dialog is pending; the cleaning bubble is to leave.
    bool IsHaveClean = false;
    bool IsRemoveClean = false;
    // 0 no night bubble, 1 one is pending, 2 it is to leave.
    int MoonCameOutState = 0;
    bool IsFirstAppearance = false;
    // A bubble left by itself: the stack is laid out again shortly after.
    bool isRefresh = false;
    // A bubble was made this frame: the stack is checked at the frame's end.
    bool isHaveInit = false;
    float busRefreshTime = 0;
    // Camera regions by kind: 2 the bus, 3 cleaning.
    std::array<std::string, 4> locationAreaName{};
    engine::Vector3 businessmanAppearPos{};
    engine::Vector3 vipPos{};
    engine::Ref<engine::SceneObject> targetTf;
    engine::Ref<engine::SceneObject> vipTf;
    // Where row 0 sits.
    engine::Vector2 initialPoint{};
    // The sponsor and VIP bubbles, oldest first.
    std::vector<engine::Ref<TriggerEvent>> curList;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    int TranfficType() const { return tranfficType; }
    void SetIsHaveBus(bool value) { isHaveBus = value; }

    // Resets the bubble count and takes the atlas.
    void SetDataInit(std::shared_ptr<engine::SpriteAtlas> spriteAtlas);
    // Adds one bubble of the kind; the callers check the limit.
    void CreatTriggerEvent(int iType);
    void BusinessmanAppearPrompted(int luxuryType, engine::Ref<engine::SceneObject> target);
    void VipGuest(engine::Ref<engine::SceneObject> target);
    // Acts as if the first VIP (1) or sponsor (0) bubble had been tapped.
    void FindToGetEvent(int type);
    void DelKeyModelEvent(int type);
    // The stack after the bubble of that row has gone.
    void DestroyEvent(int index);
    // Every row re-indexed in child order and moved to its slot.
    void QueueRealignment();
    engine::Routine RefreshQueue();
    engine::Routine CheckQueue();
    // Opens the bus dialog without a bubble (the HUD's ad button).
    void VehicleInit();
    // The offer dialog's answer: "Right" taken, "Left" declined.
    void AdOnClickBack(int clickType, const std::string& buttonName);
    // The server booked the sponsor's money.
    void SendSucceed();
    void GoToTheLocationArea(int type);
    int GetBusPersonGetOffSum() const;
    void EventFingerHint(TriggerEvent& scr);
    // The first sponsor dialog has closed.
    void SetFirstAppearanceSave();
    engine::SceneObject* CreateDialogBoxObj();
    bool IsNullPage() const;
    // Creates, places and fills an offer dialog of the kind; null when it cannot be made.
    PromptDialogBox* OpenDialog(int kind, const std::string& typeName, engine::Transform* parentTf);

    void PlayEventAudio(const std::string& audioName);
    void HiringManagersItemInit(bool isTaskInterface, engine::Transform* parentTf);
    void SetRandomEventEffectInit(int index, engine::Vector3 pos, engine::Transform& parentTf);
    void ShowFingerAppear() {}
    void ExchangeSpeedUpUpdate() {}

private:
    // The row slot of a bubble.
    engine::Vector2 Slot(int row, float x) const { return {x, initialPoint.y - heightOffSet * static_cast<float>(row)}; }
    void ReadTables();
};
