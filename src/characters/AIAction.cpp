/*
 * Drives a vehicle through a chain of table rows, each giving an action, a point on the map,
 * effects and a condition that ends it. LoadData resets the state of the previous row and starts
 * the new one; Update then runs CheckFinish, which moves a queue or parking manoeuvre along or
 * tests the end condition. Rows that wait for an event are ended from the message bus by
 * OnActionEvent instead. Both ways meet in NextAction, which loads the following row at once or
 * after a delay. The held point and the queue place are shared with other vehicles, so they have
 * to be given back when the vehicle goes.
 */
#include "characters/AIAction.h"

#include <algorithm>
#include <cmath>

#include "characters/AIActionEndType.h"
#include "characters/AIActionMessage.h"
#include "characters/AIActionTable.h"
#include "characters/AIActionType.h"
#include "characters/AIFactory.h"
#include "characters/Commonmethod.h"
#include "characters/NPCPointType.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/Define.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "startup/assets/AssetManager.h"
#include "world/RegionEarnType.h"

ENGINE_COMPONENT(AIAction, FIELD(m_index), FIELD(m_actionId));

namespace {

constexpr int kLineUpPoint = static_cast<int>(NPCPointType::LineUpPoint);
constexpr int kNormalCarPoint = static_cast<int>(NPCPointType::NormalCarPoint);
// The reverse covers a quarter circle of radius ParkingRadiu in ParkTime.
constexpr float kReverseSpeed = 2.3561945f;
constexpr float kParkTurnPerSecond = 45.0f;
// The agent stops at its stopping distance; a float landing a hair beyond it still counts.
constexpr float kArrivalSlack = 1e-3f;
const engine::Vector3 kBubbleOffset{0, 1.7f, 0};
const engine::Vector3 kBubbleEuler{0, 225, 0};

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }
MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

// A null row and an absent column both read as an empty string, so callers need no test of their
// own.
std::string Cell(const RowData* row, const char* column) {
    if (!row) return "";
    const std::string* v = row->GetValue(column);
    return v ? *v : "";
}

// Drops the height, so that arrival is measured on the ground plane only.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

// The absolute value is taken because q and -q are the same rotation. The dot is capped at 1, as
// rounding just above it would make acos return NaN. A dot of 0.7071 gives 2 * 45 = 90 degrees.
float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(1.0f, dot)) * engine::kRad2Deg;
}

engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating one quaternion keeps its rotation but makes the blend take the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For nearly equal rotations sin(theta) is close to 0 and the division below would lose its
    // precision, so a normalised linear blend is used.
    if (dot > 0.9995f) {
        engine::Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                             a.w + (b.w - a.w) * t};
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return {q.x / n, q.y / n, q.z / n, q.w / n};
    }
    const float theta = std::acos(dot);
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Turns by at most maxDegrees: 90 degrees apart with a limit of 9 blends by 0.1. Once the rest
// fits in the limit the target itself is returned, so the turn cannot overshoot.
engine::Quaternion RotateTowards(engine::Quaternion from, engine::Quaternion to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return Slerp(from, to, maxDegrees / angle);
}

void SetLayerTree(engine::SceneObject& obj, int layer) {
    obj.SetLayer(layer);
    for (const auto& child : obj.Children()) SetLayerTree(*child, layer);
}

}  // namespace

// Puts the vehicle on its first row's point, facing the point's way, before the nav agent is
// fetched or added. LoadData comes last because the row's action may already switch that agent on
// and give it a destination. An unknown action id ends in LoadData, which removes the vehicle.
void AIAction::Init(const std::string& actionId, int index) {
    m_index = index;
    m_selfTf = engine::Ref<engine::SceneObject>(gameObject());
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    m_animator = engine::Ref<engine::Animator>(animator);

    if (const RowData* row = AIActionTable::GetActionRow(actionId)) {
        SetCurPoint(Cell(row, "area_id"), ExtensionString::ToInt(Cell(row, "targetPoint_type")));
        if (PointRecord* point = m_curPoint.Get()) {
            transform().SetPosition(point->transform().Position());
            transform().SetRotation(engine::Quaternion::LookRotation(point->transform().Forward()));
        }
    }
    engine::NavAgent& agent = gameObject().GetOrAddComponent<engine::NavAgent>();
    agent.stoppingDistance = 0.2f;
    agent.height = 0.5f;
    agent.baseOffset = 0;
    agent.speed = 5;
    agent.angularSpeed = 200;
    agent.acceleration = 100;
    agent.obstacleAvoidanceType = engine::ObstacleAvoidanceType::NoObstacleAvoidance;
    m_navAgent = engine::Ref<engine::NavAgent>(agent);
    LoadData(actionId);
}

// Has an effect only after Init, which sets the agent.
void AIAction::SetAgentMask(int mask) {
    if (engine::NavAgent* agent = m_navAgent.Get()) agent->areaMask = mask;
}

// Gives back the mark on the held point before looking for the new one.
void AIAction::SetCurPoint(const std::string& area, int type) {
    if (PointRecord* held = m_curPoint.Get()) held->useing = false;
    engine::SceneObject* found = PointManager::GetMovePointTran(area, type);
    PointRecord* record = found ? found->GetComponent<PointRecord>() : nullptr;
    if (!record) return;
    m_curPoint = engine::Ref<PointRecord>(record);
    // Whether the point gets marked depends on its type, by IsNotOccupy. The parking count message
    // goes out only when a normal car point was really marked.
    record->useing = Commonmethod::GetInstance().IsNotOccupy(type);
    if (record->useing && type == kNormalCarPoint) Bus().Fire(GameEvents::Msg_UpdateParkNum);
}

// Starts a row from a clean state. The queue is left first, while m_curPoint still names the
// region of the line; StartAction may replace that point. The agent is switched off here, and Seek
// switches it on again. An id without a row removes the vehicle, which is how a chain ends.
void AIAction::LoadData(const std::string& actionId) {
    if (m_removed) return;
    // A row that ends while its vehicle still waits in a line gives the place up.
    if (m_inQueue) LeaveQueue();
    m_isMoving = false;
    m_isQueueing = false;
    m_isParking = false;
    m_noWay = false;
    m_noWayTimeCnt = 0;
    m_actionTimeCnt = 0;
    SetAgentOn(false);
    m_eventsArmed = false;
    m_actionId = actionId;

    m_row = AIActionTable::GetActionRow(actionId);
    if (!m_row) {
        Destroy();
        return;
    }
    const RowData* row = m_row;
    // This cell has two uses: a number of seconds for a timed row, and a '#' list of event numbers
    // for a row that waits for an event.
    const std::string stay = Cell(row, "stay_time");
    m_stayTime = AIActionTable::Seconds(stay);
    StartAction(ExtensionString::ToInt(Cell(row, "action_type")), Cell(row, "area_id"),
                ExtensionString::ToInt(Cell(row, "targetPoint_type")));
    // Taking a point can fire a message, and a receiver may have removed this vehicle by the time
    // StartAction returns.
    if (m_removed) return;

    SetEffect(Cell(row, "effect_name"));
    SetBubble(Cell(row, "bubble_name"), AIActionTable::Seconds(Cell(row, "bubble_time")));
    // A row without an animation name freezes the animator in its current pose.
    if (engine::Animator* animator = m_animator.Get()) animator->speed = Cell(row, "animate_name").empty() ? 0.0f : 1.0f;
    if (auto earnType = AIActionTable::CircleEarnType(Cell(row, "circle_type"))) {
        const PointRecord* point = m_curPoint.Get();
        Bus().Fire(GameEvents::Msg_CreateEventProgressBar,
                   AIActionMessage::ProgressBar(m_selfTf, AIActionTable::Seconds(Cell(row, "circle_time")), *earnType,
                                                point ? point->regionName : ""));
    }
    const std::string items = Cell(row, "item_animate");
    if (!items.empty())
        for (const std::string& entry : ExtensionString::ToStrArray2(items, '#')) {
            // A receiver of an earlier entry may have moved this vehicle on to another row or
            // removed it. The remaining entries belong to the old row and must not be sent.
            if (m_removed || m_row != row) return;
            SendEvent(entry);
        }
    if (m_removed || m_row != row) return;

    // A stay_time of "4#9" makes the list {4, 9}. The order matters: OnActionEvent turns the place
    // in the list into the number of the nextAction column.
    if (ExtensionString::ToInt(Cell(row, "end_type")) == static_cast<int>(AIActionEndType::TriggerEvent)) {
        finishEventTypes.clear();
        for (const std::string& part : ExtensionString::ToStrArray2(stay, '#'))
            finishEventTypes.push_back(static_cast<AIActionEventType>(ExtensionString::ToInt(part)));
        // Once subscribed a vehicle stays so, and only listens while a row waits: leaving the
        // list during a delivery would make the bus pass over the receiver after it, and joining
        // it again during one would hand this vehicle the same event twice.
        Subscribe(GameEvents::Msg_AIActionEvent);
        m_eventsArmed = true;
    }
}

// Carries out the row's action; showing the children first undoes a preceding Hide. A failed drive
// only sets m_noWay, and CheckFinish decides what becomes of the row.
void AIAction::StartAction(int actionType, const std::string& area, int pointType) {
    ShowAllChildren(true);
    switch (static_cast<AIActionType>(actionType)) {
        case AIActionType::Seek: {
            SetCurPoint(area, pointType);
            PointRecord* point = m_curPoint.Get();
            if (!point) {
                engine::Log::Error("Could not found a target to move:-----" + area + "-----" + std::to_string(pointType) +
                                   "-----role:" + name());
                m_noWay = true;
                return;
            }
            SetAgentOn(true);
            engine::NavAgent* agent = m_navAgent.Get();
            const engine::Vector3 p = point->transform().Position();
            bool ok = false;
            // No destination is set here: the place in line may still change, so Queue works it
            // out on the following updates.
            if (pointType == kLineUpPoint) {
                EnterQueue(area);
                return;
            }
            if (pointType == kNormalCarPoint) {
                // Parking aims at a spot ParkingRadiu in front of the point, not at the point
                // itself; Parking does the rest. m_isMoving stays false, as the parking states
                // decide when this row ends.
                ok = agent && agent->SetDestination(p + point->transform().Forward() * ParkingRadiu);
                if (ok) {
                    m_isParking = true;
                    m_parkState = 0;
                }
            } else {
                ok = agent && agent->SetDestination(p);
                if (ok) m_isMoving = true;
            }
            if (!ok) {
                engine::Log::Error("There is no way to the target:-----" + point->gameObject().Name() +
                                   "-----role:" + name());
                m_noWay = true;
            }
            return;
        }
        case AIActionType::FixedPoint:
            // Keeps a point that is already held and takes a new one only when there is none. The
            // vehicle is turned to the point's direction but not moved.
            if (!m_curPoint) SetCurPoint(area, pointType);
            if (PointRecord* point = m_curPoint.Get())
                transform().SetRotation(engine::Quaternion::LookRotation(point->transform().Forward()));
            return;
        case AIActionType::Hide:
            SetCurPoint(area, pointType);
            if (PointRecord* point = m_curPoint.Get()) {
                transform().SetRotation(engine::Quaternion::LookRotation(point->transform().Forward()));
                transform().SetPosition(point->transform().Position());
            }
            // Only the children are switched off, so this component keeps updating and can still
            // end the row.
            ShowAllChildren(false);
            return;
        default: return;  // Destroy, Other: the chain's end removes the vehicle
    }
}

// The bubble comes second, so that a turn made by the row in this frame is already corrected in
// it.
void AIAction::Update() {
    CheckFinish();
    UpdateBubble();
}

// The order of the tests counts: a row with no way to its target is handled first, then queueing
// and parking, which end by their own states whatever the end_type says. A TriggerEvent row has no
// branch here, since OnActionEvent ends it.
void AIAction::CheckFinish() {
    if (m_removed || !m_row) return;
    const float dt = engine::Time::DeltaTime();
    m_actionTimeCnt += dt;
    const int endType = ExtensionString::ToInt(Cell(m_row, "end_type"));
    if (m_noWay && endType != 0 && endType != 1 && endType != 3) {
        // Nothing but the arrival could end this row.
        m_noWayTimeCnt += dt;
        if (m_noWayTimeCnt >= NoWayGiveUpTime) {
            engine::Log::Warning("Vehicle gives up a row it cannot drive:-----" + m_actionId + "-----role:" + name());
            Destroy();
        }
        return;
    }
    if (m_isQueueing) {
        Queue();
    } else if (m_isParking) {
        Parking();
    } else if (endType == static_cast<int>(AIActionEndType::MoveToTarget)) {
        PointRecord* point = m_curPoint.Get();
        if (m_isMoving && point && CheckMoveToTarget(point->transform().Position(), false)) FinishAction();
    } else if (endType == static_cast<int>(AIActionEndType::StayTime)) {
        if (m_actionTimeCnt >= m_stayTime) FinishAction();
    } else if (endType == static_cast<int>(AIActionEndType::None)) {
        FinishAction();
    }
}

// Arrived means within the stopping distance on the ground plane, and not while the path is still
// being computed, when the agent has not set off yet.
bool AIAction::CheckMoveToTarget(engine::Vector3 target, bool checkDiretion) const {
    const engine::Vector3 v = Flat(transform().Position() - target);
    const engine::NavAgent* agent = m_navAgent.Get();
    const bool pending = agent && agent->enabled() && agent->pathPending();
    const float stop = agent ? agent->stoppingDistance : 0.2f;
    if (!pending && v.Magnitude() < stop + kArrivalSlack) return true;
    // Also counts a vehicle that has driven past: v points from the target to the vehicle, so 0.6
    // beyond the target along its own heading gives 0.6 and passes. Without this a fast frame
    // could step over the small arrival circle.
    return checkDiretion && engine::Vector3::Dot(transform().Forward(), v) > 0.5f;
}

void AIAction::FinishAction() { NextAction(AIFactory::NextActionId(m_actionId)); }

// The delay is read from the row being left, so m_row must still be that row. Disarming first
// keeps a second event from advancing the chain again during the delay.
void AIAction::NextAction(const std::string& id) {
    if (m_removed) return;
    m_eventsArmed = false;
    const float delay = AIActionTable::Seconds(Cell(m_row, "endDelay_time"));
    if (delay > 0) {
        // Stands still, its end test stopped, until the delay is over.
        SetEnabled(false);
        // Without a row, CheckFinish does nothing and the entry loop in LoadData sees that its row
        // is over.
        m_row = nullptr;
        StartTask(LoadAfter(engine::Ref<AIAction>(this), delay, id));
        return;
    }
    LoadData(id);
}

engine::Routine AIAction::LoadAfter(engine::Ref<AIAction> self, double seconds, std::string id) {
    co_yield engine::WaitSeconds{seconds};
    // The vehicle may have gone during the wait, so it is looked up again. LoadData can remove it
    // too, hence the second test before it is enabled.
    AIAction* action = self.Get();
    if (!action || action->m_removed) co_return;
    action->LoadData(id);
    if (!action->m_removed) action->SetEnabled(true);
}

// Parks backwards in states: 0 drives to the spot in front of the point, 1 pulls ahead along the
// vehicle's heading, 2 reverses while turning, 3 finishes on the next update. With a radius of 3,
// a point at (0, 0) facing +z and a vehicle heading +x, the path runs from (0, 3) to (3, 3) and
// back in a quarter circle to (0, 0).
void AIAction::Parking() {
    PointRecord* point = m_curPoint.Get();
    if (!point) {
        m_isParking = false;
        return;
    }
    const engine::Vector3 p = point->transform().Position();
    const engine::Vector3 f = point->transform().Forward();
    const float dt = engine::Time::DeltaTime();
    switch (m_parkState) {
        case 0:
            if (CheckMoveToTarget(p + f * ParkingRadiu, true)) {
                // From here on the transform is moved by hand, and an enabled agent would steer it
                // as well.
                SetAgentOn(false);
                m_parkState = 1;
            }
            break;
        case 1: {
            transform().Translate(transform().Forward() * (ParkingSpeed * dt));
            // One radius ahead of the first spot, along the vehicle's own heading: the start of
            // the reverse arc.
            const engine::Vector3 target = p + f * ParkingRadiu + transform().Forward() * ParkingRadiu;
            if (CheckMoveToTarget(target, true)) {
                m_parkTimeCnt = 0;
                m_parkState = 2;
            }
            break;
        }
        case 2:
            transform().Translate(transform().Forward() * (-kReverseSpeed * dt));
            transform().SetLocalRotation(RotateTowards(transform().LocalRotation(), point->transform().LocalRotation(),
                                                       kParkTurnPerSecond * dt));
            m_parkTimeCnt += dt;
            // Time ends the reverse, not distance. The final rotation is then set outright, which
            // removes whatever the stepwise turn left over.
            if (m_parkTimeCnt >= ParkTime) {
                transform().SetRotation(engine::Quaternion::LookRotation(f));
                m_parkState = 3;
            }
            break;
        default: FinishAction(); break;
    }
}

// Takes the last place in the line. Places count from 0 at the front, so a returned number of 3
// gives place 2. The drive itself starts with the next call of Queue.
void AIAction::EnterQueue(const std::string& area) {
    Subscribe(GameEvents::Msg_UpdateQueue);
    m_queueRegion = area;
    m_inQueue = true;
    m_queueIndex = AIFactory::UpdateQueueNum(area, 1) - 1;
    m_queueState = 0;
    m_queueNoWayLogged = false;
    m_isQueueing = true;
}

// Places line up behind the point, against its forward direction: place 0 is on the point, place 2
// is two QueueDistance behind it. Without a point the vehicle's own position is returned.
engine::Vector3 AIAction::QueuePosition() const {
    const PointRecord* point = m_curPoint.Get();
    if (!point) return transform().Position();
    return point->transform().Position() - point->transform().Forward() * (static_cast<float>(m_queueIndex) * QueueDistance);
}

// State 0 sets the destination, 1 drives to it, 2 waits there for the front place. OnMsgHandler
// puts the state back to 0 whenever the vehicle moves up.
void AIAction::Queue() {
    switch (m_queueState) {
        case 0: {
            SetAgentOn(true);
            engine::NavAgent* agent = m_navAgent.Get();
            if (!agent || !agent->SetDestination(QueuePosition())) {
                // Tried again every frame; told once until a way is found.
                if (!m_queueNoWayLogged) {
                    const PointRecord* point = m_curPoint.Get();
                    engine::Log::Error("There is no way to the target:-----" + (point ? point->regionName : m_queueRegion) +
                                       "-----role:" + name());
                    m_queueNoWayLogged = true;
                }
                return;
            }
            m_queueNoWayLogged = false;
            m_queueState = 1;
            return;
        }
        case 1:
            if (CheckMoveToTarget(QueuePosition(), false)) m_queueState = 2;
            return;
        default: {
            if (m_queueIndex != 0) return;
            const std::string id = AIFactory::NextActionId(m_actionId);
            // With no next row to go to, the front vehicle keeps its place and asks again on the
            // next update.
            if (id.empty()) return;
            m_isQueueing = false;
            // Left before NextAction, so that the line moves up at once and does not wait for this
            // row's end delay.
            LeaveQueue();
            NextAction(id);
            return;
        }
    }
}

// Gives the place back once: the flag is cleared first, so a repeated call does nothing. The
// region is read from m_curPoint, so callers must leave the line before they drop that point.
// Unsubscribing before the message goes out keeps the vehicle from handling its own departure.
void AIAction::LeaveQueue() {
    if (!m_inQueue) return;
    m_inQueue = false;
    const PointRecord* point = m_curPoint.Get();
    const std::string region = point ? point->regionName : m_queueRegion;
    const int place = m_queueIndex;
    AIFactory::UpdateQueueNum(region, -1);
    UnSubscribe(GameEvents::Msg_UpdateQueue);
    // The place travels along, so that only the vehicles behind it move up.
    Bus().Fire(GameEvents::Msg_UpdateQueue, {std::any(region), std::any(place)});
}

bool AIAction::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (m_removed) return false;
    if (msgName == GameEvents::Msg_UpdateQueue) {
        const std::string* region = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
        const int* leaver = args.size() > 1 ? std::any_cast<int>(&args[1]) : nullptr;
        const PointRecord* point = m_curPoint.Get();
        if (!m_inQueue || !region || !point || *region != point->regionName) return false;
        // When place 1 leaves a line of 0 to 3, places 2 and 3 become 1 and 2 and place 0 stays.
        // If the message carries no place, each vehicle behind the front moves up.
        if (m_queueIndex > 0 && (!leaver || m_queueIndex > *leaver)) {
            --m_queueIndex;
            m_queueState = 0;
        }
    } else if (msgName == GameEvents::Msg_AIActionEvent) {
        OnActionEvent(args);
    }
    return false;
}

// Ends a waiting row if the event is in its list and meant for this vehicle. Events that fail a
// test leave the row armed, so it goes on waiting.
void AIAction::OnActionEvent(const std::vector<std::any>& args) {
    if (!m_eventsArmed) return;
    const int kind = AIActionMessage::Kind(args);
    const auto it = std::find(finishEventTypes.begin(), finishEventTypes.end(), static_cast<AIActionEventType>(kind));
    if (kind < 0 || it == finishEventTypes.end()) return;
    const auto event = static_cast<AIActionEventType>(kind);
    if (event == AIActionEventType::CustomReturnCar) {
        if (args.size() < 3) return;
        const auto* recorded = std::any_cast<engine::Ref<engine::SceneObject>>(&args[2]);
        engine::SceneObject* mark = recorded ? recorded->Get() : nullptr;
        const PointRecord* point = m_curPoint.Get();
        if (!mark || !point) return;
        // Many vehicles may hear this event; only the one holding the car point nearest to the
        // given object reacts.
        if (PointManager::GetNearPointByPointType(mark, kNormalCarPoint, false) != &point->gameObject()) return;
    } else if (event == AIActionEventType::SendTruck || event == AIActionEventType::CallTruckBack) {
        const int* number = args.size() > 1 ? std::any_cast<int>(&args[1]) : nullptr;
        // These events carry a vehicle number, which has to match the index given to Init.
        if (!number || *number != m_index) return;
    }
    m_eventsArmed = false;
    // With the list {4, 9}, event 9 is at position 1 and reads column nextAction2. A cell such as
    // "1_120" then continues with row "120"; a cell without '_' gives an empty id.
    const auto position = static_cast<int>(it - finishEventTypes.begin());
    const std::string cell = Cell(m_row, ("nextAction" + std::to_string(position + 1)).c_str());
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(cell, '_');
    NextAction(parts.size() > 1 ? parts[1] : "");
}

// An entry is a number with up to two arguments, split at '_': "2_a_b" gives 2, "a" and "b". The
// numbers 0 and 3 send nothing, and those without a case of their own go out as an action event
// with this vehicle attached.
void AIAction::SendEvent(const std::string& entry) {
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(entry, '_');
    const int n = ExtensionString::ToInt(parts[0]);
    const std::string a = parts.size() > 1 ? parts[1] : "";
    const std::string b = parts.size() > 2 ? parts[2] : "";
    PointRecord* point = m_curPoint.Get();
    switch (n) {
        case 0:
        case 3: return;
        case 1:
            // Sent only while a point is held, since the message is about that point.
            if (point)
                Bus().Fire(GameEvents::Msg_InteractWithModel,
                           {std::any(m_curPoint), std::any(engine::Ref<engine::SceneObject>(point->gameObject())),
                            std::any(static_cast<double>(m_stayTime))});
            return;
        case 2: Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::GetOffCar(m_curPoint, a, b)); return;
        case 17:
        case 18:
            Bus().Fire(GameEvents::Msg_AIActionEvent,
                       AIActionMessage::GetOff(static_cast<AIActionEventType>(n), m_curPoint, a));
            return;
        case 200:
            Bus().Fire(GameEvents::Msg_CreateEventProgressBar,
                       AIActionMessage::ProgressBar(m_selfTf, m_stayTime, RegionEarnType::None,
                                                    point ? point->regionName : ""));
            return;
        default:
            Bus().Fire(GameEvents::Msg_AIActionEvent,
                       AIActionMessage::Event(static_cast<AIActionEventType>(n), m_selfTf));
            return;
    }
}

// An effect that the next row names again is left running. Otherwise the old one goes back to the
// pool, and an empty name just clears it.
void AIAction::SetEffect(const std::string& effectName) {
    engine::SceneObject* shown = m_effectObj.Get();
    if (shown && shown->Name() == effectName) return;
    if (shown) ObjectPoolManager::Instance().Recycle(shown);
    m_effectObj = {};
    if (effectName.empty()) return;
    engine::SceneObject* effect = ObjectPoolManager::Instance().GetObject(effectName);
    if (!effect) return;
    effect->transform().SetParent(&transform(), false);
    // A pooled object may still carry the placement of its last use, so position, rotation and
    // scale are all reset.
    effect->transform().SetLocalPosition({});
    effect->transform().SetLocalRotation({});
    effect->transform().SetLocalScale(engine::Vector3::One());
    m_effectObj = engine::Ref<engine::SceneObject>(effect);
}

// Hangs a frame, from the pool or newly created, under a node of its own above the vehicle, then
// puts the bubble's picture on it. The separate node can be turned without touching the frame's
// own transform.
void AIAction::SetBubble(const std::string& bubbleName, float time) {
    // One bubble at a time: a new one takes the place of the one shown.
    RemoveBubble();
    if (bubbleName.empty()) return;
    engine::SceneObject* bubble = ObjectPoolManager::Instance().GetObject(Define::bubbleFrameStr);
    const std::string path = GameConfigs::GetUIPath(Define::bubbleFrameStr);
    if (!bubble) bubble = Brindle::Asset::AssetManager::Instance().CreateObj(path);
    if (!bubble) {
        engine::Log::Error("Error! ob is null, path is " + path);
        return;
    }
    // The frame may come from another layer, so its whole tree takes over the vehicle's.
    SetLayerTree(*bubble, gameObject().Layer());
    engine::SceneObject& node = engine::SceneObject::Create("BubbleNode", &transform());
    node.transform().SetLocalPosition(kBubbleOffset);
    node.transform().SetLocalRotation({});
    bubble->transform().SetParent(&node.transform(), false);
    bubble->transform().SetLocalPosition({});
    bubble->transform().SetLocalRotation({});
    // Set before the material is loaded, because RemoveBubble needs it to clear up when that
    // fails.
    m_bubbleTf = engine::Ref<engine::SceneObject>(node);
    UpdateBubble();

    const std::string materialPath = GameConfigs::GetMaterialPath(bubbleName);
    auto material = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::Material>(materialPath);
    if (!material) {
        engine::Log::Error("Error! mat is null, path is " + materialPath);
        RemoveBubble();  // the row goes on without a bubble
        return;
    }
    if (engine::Transform* picture = bubble->transform().Find("QW1_qipao002/QW1_qipao009"))
        if (auto* renderer = picture->gameObject().GetComponent<engine::Renderer>()) {
            // The picture goes in the second slot. The list is widened to two if needed, and the
            // first slot keeps its material.
            auto slots = renderer->sharedMaterials();
            if (slots.size() < 2) slots.resize(2);
            slots[1] = material;
            renderer->SetMaterials(std::move(slots));
        }
    // A time of 0 or less starts no timer: the bubble stays until the next row or the vehicle's
    // removal.
    if (time > 0) StartTask(RemoveBubbleAfter(engine::Ref<AIAction>(this), time));
}

engine::Routine AIAction::RemoveBubbleAfter(engine::Ref<AIAction> self, double seconds) {
    co_yield engine::WaitSeconds{seconds};
    if (AIAction* action = self.Get()) action->RemoveBubble();
}

// Does nothing when no bubble is shown, so it can be called at any time.
void AIAction::RemoveBubble() {
    engine::SceneObject* node = m_bubbleTf.Get();
    m_bubbleTf = {};
    if (!node) return;
    // The frame is handed to the pool before its node is destroyed, or it would be destroyed along
    // with the node.
    if (node->transform().ChildCount() > 0)
        ObjectPoolManager::Instance().Recycle(&node->transform().GetChild(0)->gameObject());
    engine::SceneObject::Destroy(node);
}

// The node is a child and turns with the vehicle, so its world angle is set again on each update.
void AIAction::UpdateBubble() {
    if (engine::SceneObject* node = m_bubbleTf.Get()) node->transform().SetEulerAngles(kBubbleEuler);
}

// Affects the direct children, among them a running effect. A bubble requested by a hiding row is
// created after this call and so is not switched off by it.
void AIAction::ShowAllChildren(bool show) {
    const int count = transform().ChildCount();
    for (int i = 0; i < count; ++i) transform().GetChild(i)->gameObject().SetActive(show);
}

void AIAction::SetAgentOn(bool on) {
    if (engine::NavAgent* agent = m_navAgent.Get()) agent->SetEnabled(on);
}

// The list of names keeps a message from being subscribed twice, which would deliver it twice.
void AIAction::Subscribe(const char* msg) {
    if (std::find(m_subscribed.begin(), m_subscribed.end(), msg) != m_subscribed.end()) return;
    m_subscribed.emplace_back(msg);
    Bus().Subscribe(msg, this);
}

void AIAction::UnSubscribe(const char* msg) {
    const auto it = std::find(m_subscribed.begin(), m_subscribed.end(), msg);
    if (it == m_subscribed.end()) return;
    m_subscribed.erase(it);
    Bus().UnSubscribe(msg, this);
}

// The line is left first, because LeaveQueue reads the region from the point that is cleared
// below.
void AIAction::ReleaseHolds() {
    if (m_inQueue) LeaveQueue();
    m_isQueueing = false;
    // Forgotten as well as freed: another vehicle may take the point before this one is gone.
    if (PointRecord* point = m_curPoint.Get()) point->useing = false;
    m_curPoint = {};
}

void AIAction::StartTask(engine::Routine routine) {
    // Finished tasks are dropped here, so the list does not grow with each delay or bubble. The
    // rest are kept for OnDestroy to stop.
    std::erase_if(m_tasks, [](const auto& task) { return !task || !task->Running(); });
    auto task = TaskletManager::CreateTask(std::move(routine));
    task->Start();
    m_tasks.push_back(std::move(task));
}

// Takes the vehicle out for good; a second call does nothing. The effect, the bubble frame and the
// first child are handed to the pool before the object is destroyed, since children still attached
// would go with it.
void AIAction::Destroy() {
    if (m_removed) return;
    ReleaseHolds();
    m_removed = true;
    SetEffect("");
    RemoveBubble();
    if (transform().ChildCount() > 0) ObjectPoolManager::Instance().Recycle(&transform().GetChild(0)->gameObject());
    engine::SceneObject::Destroy(&gameObject());
}

void AIAction::OnDestroy() {
    // Covers an object that was destroyed without a call to Destroy; after Destroy the point and
    // the place are already free, and another vehicle may hold them.
    if (!m_removed) ReleaseHolds();
    m_removed = true;
    for (const auto& task : m_tasks)
        if (task) task->Stop();
    // Waiting routines are stopped above, so none resumes for a vehicle that is gone.
    m_tasks.clear();
    m_subscribed.clear();
    Bus().UnSubscribe(this);
}
