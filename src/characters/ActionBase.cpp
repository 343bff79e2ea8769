/*
 * Runs the per-frame life of one character: walking to its end point, queueing, waiting, bubbles
 * and timed alarms. Init ties it to its scene components, and Update then polls each activity in
 * turn, checking alarms every half second. When an action ends, JudgeNextAction selects the next
 * table row and keeps the previous one, and UnuseLastEndPoint compares the two to decide whether a
 * point is given up.
 */
#include "characters/ActionBase.h"

#include <algorithm>

#include "characters/AIActionTable.h"
#include "characters/AICondition.h"
#include "characters/NPCPointType.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/Define.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace {

constexpr float kArrival = 0.01f;
constexpr float kAlarmPeriod = 0.5f;
constexpr int kMinutesOneDay = 24 * 60;

// Reuses a component already on the object, so a second one is not stacked beside it.
template <class T>
T& GetOrAdd(engine::SceneObject& o) {
    if (T* c = o.GetComponent<T>()) return *c;
    return o.AddComponent<T>();
}

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}

}  // namespace

void ActionBase::Init() {
    engine::SceneObject& root = gameObject();
    npcGameComponent.NpcParent = engine::Ref<engine::SceneObject>(root);
    // The first child is taken as the visible body, so the model has to be attached before Init
    // runs.
    if (root.transform().ChildCount() > 0)
        npcGameComponent.MoveTranBody = engine::Ref<engine::SceneObject>(root.transform().GetChild(0)->gameObject());

    if (!npcGameComponent.audioSource) {
        auto& audio = GetOrAdd<engine::AudioSource>(root);
        audio.maxDistance = 20;
        audio.spatialBlend = 1;
        audio.playOnAwake = false;
        npcGameComponent.audioSource = engine::Ref<engine::AudioSource>(audio);
    }
    // The settings are applied only while no agent is held; calling Init again leaves a speed
    // changed in the meantime alone.
    if (!npcGameComponent.navMeshAgent) {
        auto& agent = GetOrAdd<engine::NavAgent>(root);
        agent.obstacleAvoidanceType = engine::ObstacleAvoidanceType::NoObstacleAvoidance;
        agent.speed = Define::NPC_MOVE_SPEED;
        agent.angularSpeed = Define::NPC_ANGULAR_SPEED;
        npcGameComponent.navMeshAgent = engine::Ref<engine::NavAgent>(agent);
    }
}

void ActionBase::Move() {
    if (!npcGameState.begin) return;
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    if (!agent) return;
    // Arrival is polled rather than signalled: while begin stays set and the character remains
    // within 0.01 of the destination, BreastTheYarn is called again on each frame.
    if (engine::Vector3::Distance(transform().LocalPosition(), agent->destination()) <= kArrival) BreastTheYarn();
}

void ActionBase::SetNavEndPoint() {
    engine::SceneObject* end = npcData.EndPoint.Get();
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    if (end && agent) agent->SetDestination(end->transform().LocalPosition());
}

void ActionBase::SetNPCPosRot() {
    engine::SceneObject* end = npcData.EndPoint.Get();
    if (!end) return;
    const engine::Vector3 at = end->transform().LocalPosition();
    // Only x and z come from the point; the character keeps its own height.
    transform().SetLocalPosition({at.x, transform().LocalPosition().y, at.z});
    transform().SetLocalRotation(end->transform().LocalRotation());
}

void ActionBase::JumpToTargetPoint(const std::string& regionName, const std::string& pointType) {
    engine::SceneObject* point = PointManager::GetMovePointTran(regionName, ExtensionString::ToInt(pointType));
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    if (point && agent) agent->Warp(point->transform().LocalPosition());
}

void ActionBase::ActivityMoveTrans(bool swit) {
    SetActive(npcGameComponent.MoveTranBody, swit);
    SetActive(npcGameComponent.MoveTranHead, swit);
    SetActive(npcGameComponent.ShadowTran, swit);
    for (const auto& item : npcGameComponent.curItemList) SetActive(item, swit);
}

void ActionBase::JudgeNextAction(const RowData* rowData) {
    if (!rowData) {
        engine::Log::Error("Error! rowData is null");
        return;
    }
    // Emptied first, because the list is a member and candidates of the previous decision would
    // otherwise join this draw.
    npcData.FinalConditionList.clear();
    std::string candidate;
    const auto holds = [this](const std::string& id) { return AICondition::GetInstance().GetConditionResult(this, id); };
    for (int k = 1; k <= 8; ++k) {
        const std::string cell = excelhelper->GetValue(rowData, "nextAction" + std::to_string(k));
        if (cell.empty()) {
            // An empty cell makes leaving the scene the fallback but does not end the search. If
            // cell 1 fails and cell 2 is empty, a match in cell 3 still wins; with no later match
            // the character leaves. If all eight cells are filled and none holds, the candidate
            // stays empty.
            candidate = Define::CustomLeaveSceneID;
            continue;
        }
        for (const auto& alternative : AIActionTable::ParseNextAction(cell))
            if (AIActionTable::Holds(alternative, holds)) npcData.FinalConditionList.push_back(alternative.actionId);
        const auto& list = npcData.FinalConditionList;
        if (list.empty()) continue;
        candidate = list.size() == 1 ? list.front() : list[engine::Random::Range(0, static_cast<int>(list.size()))];
        if (!candidate.empty()) break;
    }
    // The current row must be saved before it is replaced, as UnuseLastEndPoint needs both.
    npcData.LastActionRowData = npcData.CurActionRowData;
    npcData.CurActionRowData = AIActionTable::GetActionRow(candidate);
    if (!npcData.CurActionRowData) engine::Log::Error("Error! curActionRowData is null,ActionID is" + candidate);
}

void ActionBase::UnuseLastEndPoint(const RowData* rowData) {
    if (!rowData || ExtensionString::ToInt(excelhelper->GetValue(rowData, "action_type")) !=
                        static_cast<int>(NPCMoveType::move))
        return;
    // A character that has not been given an end point yet still occupies its start point, so that
    // one is released instead.
    engine::SceneObject* point = npcData.EndPoint ? npcData.EndPoint.Get() : npcData.StartPoint.Get();
    PointRecord* record = point ? point->GetComponent<PointRecord>() : nullptr;
    if (!record) return;
    if (record->pointType == static_cast<int>(NPCPointType::BigBedPoint)) {
        // A guest keeps its bed while it stays in the same area.
        const RowData* cur = npcData.CurActionRowData;
        const RowData* last = npcData.LastActionRowData;
        // The bed also stays taken when either row is absent, since the areas cannot be compared
        // then.
        if (!cur || !last || excelhelper->GetValue(cur, "area_id") == excelhelper->GetValue(last, "area_id")) return;
    }
    record->useing = false;
}

// An object gets one alarm: if its name already appears in an entry, the call is ignored, even
// with another event or time. The time is compared as text, so it must be written as CheckAlarms
// writes it, with 9:05 as "905".
void ActionBase::AddTimerListener(const std::string& EventName, const std::string& time, const std::string& objName) {
    for (const auto& entry : npcData.TimeList)
        for (const auto& text : entry)
            if (text == objName) return;
    npcData.TimeList.push_back({EventName, time, objName});
}

void ActionBase::SetEndPosByQueue(engine::Vector3 ve3) {
    BeginTranMoveQueue();
    if (!npcGameComponent.navMeshAgent) npcGameComponent.navMeshAgent = gameObject().GetComponent<engine::NavAgent>();
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    // The queue state has already begun by now, but the walking animation waits for a usable
    // agent, so a character that cannot move does not walk on the spot.
    if (!agent || !agent->IsActiveAndEnabled()) return;
    SwitAnimState("xingzou", AnimParentType::NPC);
    SwitAnimState("xingzou", AnimParentType::Item);
    agent->SetDestination(ve3);
}

void ActionBase::CheckAlarms() {
    // The clock and this check count their half seconds apart, so a clock minute can fall
    // between two checks; an alarm of such a minute fires at the next check. A jump of half a
    // day or more is a reset of the clock, not time that passed.
    const auto& clock = GlobalDataManater::Instance();
    const int now = clock.CurHour() * 100 + clock.CurMinute();
    const int nowMinutes = clock.TotalMinutes();
    std::vector<std::string> due = {std::to_string(now)};
    // A negative value means no check has been made yet; the first one covers the current minute
    // alone.
    if (npcData.lastAlarmMinutes >= 0) {
        // The doubled remainder keeps the difference positive across midnight: from minute 1439 to
        // minute 1, -1438 becomes 2. The loop then adds the one skipped minute, 0, while the
        // current minute is already in the list.
        const int passed = ((nowMinutes - npcData.lastAlarmMinutes) % kMinutesOneDay + kMinutesOneDay) % kMinutesOneDay;
        for (int back = 1; back < passed && passed < kMinutesOneDay / 2; ++back) {
            const int m = ((nowMinutes - back) % kMinutesOneDay + kMinutesOneDay) % kMinutesOneDay;
            due.push_back(std::to_string(m / 60 * 100 + m % 60));
        }
    }
    npcData.lastAlarmMinutes = nowMinutes;
    // A copy: a receiver may register alarms.
    const auto alarms = npcData.TimeList;
    for (const auto& entry : alarms)
        if (entry.size() >= 3 && std::find(due.begin(), due.end(), entry[1]) != due.end())
            MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ArrivalTime, {entry[0], entry[2]});
}

void ActionBase::Update() {
    Move();
    QueueMove();
    EndDelayWait();
    QueueServicePass();
    StayWait();
    QueueTimeOutCount();
    Bubble();
    PlayBubble();
    npcData.timer += engine::Time::DeltaTime();
    if (npcData.timer >= kAlarmPeriod) {
        // Restarting from zero loses no alarm after a long frame, because CheckAlarms works out
        // the skipped minutes from the clock itself.
        npcData.timer = 0;
        CheckAlarms();
    }
    GoRounds();
}
