#pragma once
// The behaviour of one vehicle (a car, taxi, bus, truck, or the car of a sponsor or VIP): the
// component on its "Car" object. It runs the vehicle's chain of "HotelAIAction" rows one at a
// time: drives to a way point, parks by a scripted reverse, waits in a region's queue, shows an
// effect, a bubble and a service bar, fires the events that let passengers out, waits for
// events and removes the vehicle when the chain ends. The spawner chooses the next row.
//
// A vehicle that goes, by the end of its chain or with its scene, gives back its way point and
// its queue place, and its pending delays end with it.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "core/ExcelDataHelper.h"
#include "core/IMsgReceiver.h"
#include "core/TaskletManager.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
class PointRecord;

class AIAction : public engine::Component, public IMsgReceiver {
public:
    static constexpr float ParkingRadiu = 3.0f;
    static constexpr float ParkingSpeed = 2.0f;
    static constexpr float ParkTime = 2.0f;
    static constexpr float QueueDistance = 4.0f;
    // How long a row whose drive found no target or no way may stand before the vehicle gives up
    // and is removed (such a row could otherwise end only by an arrival that never comes).
    static constexpr float NoWayGiveUpTime = 10.0f;

    // Places the vehicle on the start row's point, sets up its agent and loads the row.
    void Init(const std::string& actionId, int index);
    void SetAgentMask(int mask);
    // "Msg_UpdateQueue" and "Msg_AIActionEvent"; never consumes a message.
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // Removes the vehicle: effect, bubble, model back to its pool, "Car" destroyed.
    void Destroy();

    void Update() override;
    void OnDestroy() override;

    float m_parkTimeCnt = 0;
    bool m_isParking = false;
    int m_parkState = 0;
    bool m_isQueueing = false;
    int m_queueState = 0;
    int m_queueIndex = 0;
    engine::Ref<engine::SceneObject> m_effectObj;
    engine::Ref<engine::SceneObject> m_bubbleTf;
    std::vector<AIActionEventType> finishEventTypes;
    std::string m_actionId;
    int m_index = 0;
    float m_stayTime = 0;
    float m_actionTimeCnt = 0;
    engine::Ref<engine::SceneObject> m_selfTf;
    engine::Ref<engine::NavAgent> m_navAgent;
    engine::Ref<engine::Animator> m_animator;
    bool m_isMoving = false;
    engine::Ref<PointRecord> m_curPoint;

private:
    void SetCurPoint(const std::string& area, int type);
    void LoadData(const std::string& actionId);
    void StartAction(int actionType, const std::string& area, int pointType);
    void CheckFinish();
    bool CheckMoveToTarget(engine::Vector3 target, bool checkDiretion) const;
    void FinishAction();
    void NextAction(const std::string& id);
    void Parking();
    void EnterQueue(const std::string& area);
    void Queue();
    void LeaveQueue();
    engine::Vector3 QueuePosition() const;
    void OnActionEvent(const std::vector<std::any>& args);
    void SendEvent(const std::string& entry);
    void SetEffect(const std::string& name);
    void SetBubble(const std::string& name, float time);
    void RemoveBubble();
    void UpdateBubble();
    void ShowAllChildren(bool show);
    void SetAgentOn(bool on);
    void Subscribe(const char* msg);
    void UnSubscribe(const char* msg);
    // Gives back the held way point and queue place; once.
    void ReleaseHolds();
    void StartTask(engine::Routine routine);
    static engine::Routine LoadAfter(engine::Ref<AIAction> self, double seconds, std::string id);
    static engine::Routine RemoveBubbleAfter(engine::Ref<AIAction> self, double seconds);

    const RowData* m_row = nullptr;
    bool m_noWay = false;        // the current row's drive has no target or no way
    float m_noWayTimeCnt = 0;
    bool m_queueNoWayLogged = false;
    bool m_inQueue = false;      // counted in a region's queue
    std::string m_queueRegion;
    bool m_removed = false;
    bool m_eventsArmed = false;  // the current row waits for finishEventTypes
    std::vector<std::string> m_subscribed;
    std::vector<std::shared_ptr<TaskletManager::TaskState>> m_tasks;
};
