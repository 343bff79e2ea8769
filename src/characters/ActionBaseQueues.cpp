// Queues, waits, going round, groups and the events a step raises when it starts.
#include <charconv>

#include "characters/AIActionMessage.h"
#include "characters/AIActionTable.h"
#include "characters/ActionBase.h"
#include "characters/Area.h"
#include "characters/Commonmethod.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/DataAreaManager.h"
#include "core/Define.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "world/MapData.h"

namespace {

// Runs a person's timed and distance checks for queues, waits and rounds, and fires the events a
// step raises when it starts. The waits, the queue time-out and the rounds add frame time to
// counters in npcData and act when a limit is reached. The lines are shared by all persons through
// Area: QueueServicePass marks a head with QueueIsAction before moving it on, and a later step's
// finish event clears the mark on the head of its line. End times are set apart from the Begin
// methods, and the Over methods zero them, so each new wait needs its own.
constexpr float kQueueArrival = 0.01f;
constexpr float kRoundArrival = 0.05f;
constexpr char kSkiResort[] = "ski_resort";

// Seconds as the shortest decimal text that reads back the same ("5", "2.5").
std::string DecimalText(float value) {
    // The shortest text of a float fits well within 32 characters. to_chars writes no terminating
    // zero, so the string is built from the returned end.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// What a staffed area's data may lack for the pass (bits of Area::ReportMissingOnce).
constexpr int kNoHeadCount = 1;
// The two values are separate bits, so both gaps together give 3, which differs from either gap
// alone.
constexpr int kNoSceneAreaRow = 2;

// Whether the head of the region's line may go on to its next step: the region has nobody to
// serve it, a staffed check-in point of the front desk is free, or the area has room for one
// more guest.
bool HeadMayGo(const std::string& regionName) {
    const int staff = Area::GetInstance().GetEmployeeNumByRegionName(regionName);
    if (staff == 0) return true;
    // The front desk counts occupied points instead of guests: with 3 staff and 2 check-in points
    // taken, 3 - 2 = 1 lets the head go, and with 3 taken it waits.
    if (regionName == Define::frontDeskStr)
        return staff - PointManager::GetOccupiedPointNum(
                           regionName, static_cast<int>(ActionBase::NPCPointType::CheckInPoint)) > 0;
    // Missing figures read as 0, as the getters give them; their log lines come once per area
    // (and again when what is missing changes), not from every character in every frame.
    const Commonmethod& common = Commonmethod::GetInstance();
    // Both figures are looked up first, without the getters that log; those are called for a
    // missing figure only when a report is due.
    const bool hasCount = Area::HasHeadCount(regionName);
    const RowData* areaRow = common.CurrentSceneAreaRow(regionName);
    const bool report =
        Area::ReportMissingOnce(regionName, (hasCount ? 0 : kNoHeadCount) | (areaRow ? 0 : kNoSceneAreaRow));
    const int count = hasCount || report ? Area::GetAreaPeopleNumByRegionName(regionName) : 0;
    const int perStaff = areaRow ? common.GetCustomNum(areaRow) : report ? common.GetCustomNumByRegionName(regionName) : 0;
    // The head count includes the staff, so they are subtracted. With 2 staff serving 3 guests
    // each the limit is 6: a count of 7 gives 5 guests and lets the head go, a count of 8 gives 6
    // and does not.
    return count - staff < perStaff * staff;
}

}  // namespace

// ---- Queues ----

void ActionBase::QueueMove() {
    if (!npcGameState.StartMoveQueue) return;
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    if (!agent) return;
    // MoveToEndPos as defined in this class switches StartMoveQueue off, so one walk is reported
    // once; an override has to keep that.
    if (engine::Vector3::Distance(transform().LocalPosition(), agent->destination()) <= kQueueArrival) MoveToEndPos();
}

void ActionBase::QueueServicePass() {
    auto& lines = Area::GetAreaQueueDic();
    // By index: a released head's next row may add a line or change one while we walk.
    for (size_t i = 0; i < lines.size(); ++i) {
        // The iterator is made anew from the index on each turn, because Action may have changed
        // the container and made an older one invalid.
        auto& [regionName, line] = *(lines.begin() + static_cast<std::ptrdiff_t>(i));
        // The first entry that is still alive counts as the head, so persons already gone at the
        // front do not block the line.
        ActionBase* head = nullptr;
        for (const auto& entry : line)
            if ((head = entry.Get())) break;
        // The head must be in its counted wait and not yet served. A time-out ends the count, so a
        // person who has timed out is no longer picked here.
        if (!head || !head->npcGameState.IsOpenCountDown || head->npcGameState.QueueIsAction) continue;
        if (!HeadMayGo(regionName)) continue;
        // Set before Action, because other characters run the same pass in this frame and would
        // otherwise move the same head on again.
        head->npcGameState.QueueIsAction = true;
        // Last: this may change the lines, so nothing of this entry is read after it.
        head->Action();
    }
}

void ActionBase::QueueTimeOutCount() {
    if (npcGameState.IsOpenCountDown) {
        npcData.QueueTime += engine::Time::DeltaTime();
        // Closing the count here sends the next call into the other branch, which zeroes the time
        // and allows a new event for the next wait.
        if (npcData.QueueTime >= npcData.QueueOverTime && !npcGameState.SendOverTimeEvent) {
            npcGameState.SendOverTimeEvent = true;
            npcGameState.IsOpenCountDown = false;
            MsgDispatcher::GetInstance().Fire(GameEvents::Msg_QueueOverTimeEvent,
                                              {engine::Ref<ActionBase>(this), npcData.CurInArea});
        }
    } else if (npcData.QueueTime != 0) {
        // The frame after the wait ended: the next row has been chosen with the old value.
        npcData.QueueTime = 0;
        npcGameState.SendOverTimeEvent = false;
    }
}

// ---- Waits ----

float ActionBase::GetStayTime(const RowData* rowData) {
    // Without a row the stay is 0 seconds, which StayWait ends on its first counted frame.
    if (!rowData) return 0;
    return static_cast<float>(AIActionTable::StaySeconds(excelhelper->GetValue(rowData, "stay_time")));
}

float ActionBase::GetEndDelayTime(const RowData* rowData) {
    if (!rowData) {
        engine::Log::Error("Error! rowData is null");
        return -1;
    }
    return AIActionTable::Seconds(excelhelper->GetValue(rowData, "endDelay_time"));
}

// Does not touch StayWaitEndTime. If it was not set since the last wait, it is still 0 from
// StayWaitOver and the new wait ends at once.
void ActionBase::BeginStayWait() {
    npcData.StayWaitStartTime = 0;
    npcData.BeginStayWaitSwit = true;
}

void ActionBase::StayWait() {
    if (!npcData.BeginStayWaitSwit) return;
    // Despite its name the field holds the time elapsed so far: with an end time of 1 and frames
    // of 0.25 s, the wait is over in the fourth frame.
    npcData.StayWaitStartTime += engine::Time::DeltaTime();
    if (npcData.StayWaitStartTime >= npcData.StayWaitEndTime) StayWaitOver();
}

void ActionBase::StayWaitOver() {
    npcData.BeginStayWaitSwit = false;
    npcData.StayWaitStartTime = 0;
    npcData.StayWaitEndTime = 0;
}

// Uses its own switch and counters, so it neither stops nor restarts a stay wait that is running.
void ActionBase::BeginEndDelayWait() {
    npcData.EndDelayWaitStartTime = 0;
    npcData.BeginEndDelayWaitSwit = true;
}

void ActionBase::EndDelayWait() {
    if (!npcData.BeginEndDelayWaitSwit) return;
    npcData.EndDelayWaitStartTime += engine::Time::DeltaTime();
    if (npcData.EndDelayWaitStartTime >= npcData.EndDelayWaitEndTime) EndDelayWaitOver();
}

// An override must still clear the switch, or EndDelayWait would call it again in every following
// frame.
void ActionBase::EndDelayWaitOver() {
    npcData.BeginEndDelayWaitSwit = false;
    npcData.EndDelayWaitStartTime = 0;
    npcData.EndDelayWaitEndTime = 0;
}

// ---- Going round ----

void ActionBase::GoRounds() {
    if (!npcGameState.BeginGoRounds) return;
    npcData.CurGoRoundTime += engine::Time::DeltaTime();
    if (npcData.CurGoRoundTime < npcData.GoRoundsEndTime) {
        engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
        // StopRounds keeps the person from starting another leg, but the time above goes on
        // counting, so the round still ends on time.
        if (!npcGameState.StopRounds && agent && agent->remainingDistance() < kRoundArrival) StartRounds();
        return;
    }
    // The state is closed before the event is fired, so a listener that starts a new round does
    // not have its settings overwritten here.
    npcGameState.BeginGoRounds = false;
    npcGameState.StopRounds = true;
    npcData.CurGoRoundTime = 0;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ClearFinish, {engine::Ref<ActionBase>(this)});
}

void ActionBase::StartRounds() {
    const auto& points = npcData.GoRoundList;
    if (points.empty()) return;  // nothing to walk: the character stands
    // Wraps at the end of the list: with 3 points, index 2 becomes (2 + 1) % 3 = 0. The empty list
    // was turned away above, so there is no division by zero.
    npcData.RoundsIndex = (npcData.RoundsIndex + 1) % static_cast<int>(points.size());
    engine::SceneObject* point = points[static_cast<size_t>(npcData.RoundsIndex)].Get();
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    // The index has already moved on, so a point that no longer exists is skipped and a later call
    // tries the one after it.
    if (point && agent) agent->SetDestination(point->transform().Position());
}

// ---- Groups ----

void ActionBase::AddMemberList(ActionBase* ab) {
    // Null is ignored, but a person added twice is listed twice.
    if (ab) npcData.memberList.push_back(engine::Ref<ActionBase>(*ab));
}

void ActionBase::SetEndPosByCompany(engine::Vector3 ve3) {
    // StartMoveQueue is not switched on here, so this call does not make QueueMove watch the walk.
    if (engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get()) agent->SetDestination(ve3);
}

// ---- Step start ----

void ActionBase::IsSceneAnimPlay(const RowData* rowData) {
    if (!rowData) return;
    const std::string cell = excelhelper->GetValue(rowData, "item_animate");
    if (cell.empty()) return;
    const int value = ExtensionString::ToInt(cell);
    auto& bus = MsgDispatcher::GetInstance();
    const engine::Ref<engine::SceneObject> self(gameObject());
    // Values without a case of their own go to the default branch and are sent on as a general
    // action event carrying the person's object.
    switch (static_cast<AIActionEventType>(value)) {
        case AIActionEventType::GameTime:
        case AIActionEventType::CleanFinish: return;
        case AIActionEventType::SceneAnimate: {
            // A person without an end point interacts with the point it started from; with
            // neither, no event is fired.
            engine::SceneObject* point = npcData.EndPoint ? npcData.EndPoint.Get() : npcData.StartPoint.Get();
            if (!point) return;
            bus.Fire(GameEvents::Msg_InteractWithModel,
                     {engine::Ref<PointRecord>(point->GetComponent<PointRecord>()), engine::Ref<engine::SceneObject>(point),
                      DecimalText(GetStayTime(rowData))});
            return;
        }
        case AIActionEventType::CustomReturnCar:
            if (!npcData.RecodePoint) {
                engine::Log::Error("Error! GetRecodePoint() is null");
                return;
            }
            bus.Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::CustomReturnCar(self, npcData.RecodePoint));
            return;
        case AIActionEventType::LeisureCableCarAccive:
            bus.Fire(GameEvents::Msg_MoveToVehicle, {gameObject().Name()});
            return;
        case AIActionEventType::BoardingPointCableCar: {
            // The person is marked as riding, hidden and moved before the event is fired, so a
            // listener finds the boarding complete.
            npcGameState.WaitCableCar = false;
            npcGameState.InCableCar = true;
            ActivityMoveTrans(false);
            if (engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get()) agent->SetEnabled(false);
            JumpToTargetPoint(kSkiResort, std::to_string(static_cast<int>(NPCPointType::SkiStartPoint)));
            bus.Fire(GameEvents::Msg_MakeVehicleWorking, {gameObject().Name()});
            return;
        }
        case AIActionEventType::ChangeRoomStage:
            if (!npcData.CurCleaningRoomName.empty())
                if (auto map = GlobalDataManater::Instance().GetCurMapData())
                    map->ClearRoom(npcData.CurCleaningRoomName);
            return;
        case AIActionEventType::RegionCustomEventFinish: {
            // The line to release is named by the area of the last row, not of the row passed in;
            // without a last row there is nothing to release.
            const RowData* last = npcData.LastActionRowData;
            if (!last) return;
            const std::string areaId = excelhelper->GetValue(last, "area_id");
            if (areaId.empty()) {
                engine::Log::Error("Error! Get LastActionRowData AreaID Failed!");
                return;
            }
            // The head this step was served from may be released again.
            const Area::Line& line = Area::GetInstance().GetAreaQueueListByRegionName(areaId);
            if (!line.empty())
                if (ActionBase* head = line.front().Get()) head->npcGameState.QueueIsAction = false;
            return;
        }
        case AIActionEventType::PushWaitCalbeCarList: Area::PushPeopleByWaitClabeCarPeopleList(this); return;
        case AIActionEventType::PopWaitCalbeCarList: Area::PopPeopleByWaitClabeCarPeopleList(this); return;
        default:
            bus.Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(static_cast<AIActionEventType>(value), self));
            return;
    }
}

void ActionBase::SetCircleTime(const RowData* rowData) {
    if (!rowData) return;
    const std::string circleTime = excelhelper->GetValue(rowData, "circle_time");
    if (circleTime.empty()) return;
    const std::string circleType = excelhelper->GetValue(rowData, "circle_type");
    // An unknown circle_type is logged but does not stop the bar, which is then requested with
    // None.
    RegionEarnType earnType = RegionEarnType::None;
    if (const auto parsed = AIActionTable::CircleEarnType(circleType)) earnType = *parsed;
    else
        engine::Log::Error("Error! rowData.GetValue(circle_type) not found! rowData.GetValue(circle_type) is: " +
                           circleType);
    // When the area text holds a '|', as in "a|b", it is not used as the key and the name of the
    // room being cleaned takes its place.
    const std::string& key =
        npcData.CurInArea.find('|') != std::string::npos ? npcData.CurCleaningRoomName : npcData.CurInArea;
    // An empty key is not looked up and ends in the same error as an area without a row; no bar is
    // requested in either case.
    const std::string sceneAreaId = key.empty() ? "" : DataAreaManager::GetValue(DataAreaManager::Property::id, key);
    if (sceneAreaId.empty()) {
        engine::Log::Error("Error! SceneArea row not found for the service bar, area is:" + key);
        return;
    }
    MsgDispatcher::GetInstance().Fire(
        GameEvents::Msg_CreateEventProgressBar,
        AIActionMessage::ProgressBar(npcGameComponent.NpcParent, AIActionTable::Seconds(circleTime), earnType,
                                     sceneAreaId));
}
