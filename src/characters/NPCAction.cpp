// The step sequence, the action types, the end rules, the daily alarms and the messages of a
// person.
#include "characters/NPCAction.h"

#include <algorithm>
#include <iterator>

#include "characters/AIActionTable.h"
#include "characters/AIActionMessage.h"
#include "characters/Area.h"
#include "characters/Commonmethod.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "world/MapData.h"

namespace {

// Navigation areas 0, 4, 5 for cleaners; 0, 4, 6 for everyone else.
constexpr int kCleanerAreaMask = 49;
// Area n is allowed when bit n is set: 81 = 1 + 16 + 64 opens areas 0, 4 and 6, while 49 = 1 + 16
// + 32 opens 5 in place of 6.
constexpr int kAreaMask = 81;
constexpr char kLiftArea[] = "lift_area";
constexpr char kSkiResort[] = "ski_resort";
constexpr char kWakeUp[] = "WakeUp";

// The enum's number is the index into the table, so the names must stay in the order of
// NewNPCType. A value outside the table reads as "none".
const char* KindName(NewNPCType kind) {
    static const char* const kNames[] = {"manager",  "buildmanager", "advertisingmanager", "earningsmanager",
                                         "none",     "resident",     "tourist",            "cleaner",
                                         "waiter",   "chef",         "bartender",          "skicoach",
                                         "sponsor",  "vip",          "swimcoach",          "divecoach",
                                         "surfcoach", "sales"};
    const int i = static_cast<int>(kind);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "none";
}

// The off-duty alarm of a staff kind; "" for kinds without one.
std::string OffDutyName(NewNPCType kind) {
    switch (kind) {
        case NewNPCType::cleaner: return "CleanerOffDuty";
        case NewNPCType::waiter: return "WaiterOffDuty";
        case NewNPCType::chef: return "ChefOffDuty";
        case NewNPCType::bartender: return "BartenderOffDuty";
        case NewNPCType::skicoach: return "SkicoachOffDuty";
        default: return "";
    }
}

// Matches against the names OffDutyName builds, so the two stay in step. The list holds just the
// kinds that have an alarm: a kind that yields "" would make an empty name count as a match.
bool IsOffDutyName(const std::string& name) {
    for (NewNPCType kind : {NewNPCType::cleaner, NewNPCType::waiter, NewNPCType::chef, NewNPCType::bartender,
                            NewNPCType::skicoach})
        if (name == OffDutyName(kind)) return true;
    return false;
}

// Needs a current map: the pointer is dereferenced as it comes.
MapData& CurMap() { return *GlobalDataManater::Instance().GetCurMapData(); }

// The pointer form of any_cast gives null on a wrong type instead of throwing, so a short or
// differently typed argument list reads as "not there". The type must match exactly; a stored
// const char* is not found as a std::string.
template <class T>
const T* ArgAs(const std::vector<std::any>& args, size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

// A character argument, whichever handle type the sender used.
const ActionBase* CharacterArg(const std::vector<std::any>& args, size_t i) {
    if (const auto* r = ArgAs<engine::Ref<ActionBase>>(args, i)) return r->Get();
    if (const auto* r = ArgAs<engine::Ref<NewNPCBase>>(args, i)) return r->Get();
    if (const auto* r = ArgAs<engine::Ref<NPCAction>>(args, i)) return r->Get();
    return nullptr;
}

std::string TextArg(const std::vector<std::any>& args, size_t i) {
    const auto* s = ArgAs<std::string>(args, i);
    return s ? *s : "";
}

}  // namespace

// A null row reads as an empty cell, which lets the step methods treat "no row" and "nothing to
// do" alike.
std::string NPCAction::Cell(const RowData* row, const char* column) const {
    return row ? excelhelper->GetValue(row, column) : "";
}

// ---- Set-up and entrance ----

void NPCAction::Init() {
    NewNPCBase::Init();
    if (engine::SceneObject* body = npcGameComponent.MoveTranBody.Get())
        if (auto* animator = body->GetComponentInChildren<engine::Animator>(true)) {
            npcGameComponent.animator = engine::Ref<engine::Animator>(animator);
            animator->speed = Define::ANIMATOR_SPEED;
        }
    if (engine::Animator* head = npcGameComponent.headanimator.Get()) head->speed = Define::ANIMATOR_SPEED;

    if (curNpcType == NewNPCType::none) engine::Log::Error("Error! curNpcType is null");
    if (engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get())
        agent->areaMask = curNpcType == NewNPCType::cleaner ? kCleanerAreaMask : kAreaMask;

    // A figure in a UI window gets no messages, and Entrance starts no step for it either.
    if (!npcGameState.IsUIWindowManager) SubscribeMsg();
}

// The row and the kind must be in place before Init, which picks the navigation areas by kind. The
// first step runs last, when the body is set up and the subscriptions are in.
void NPCAction::Entrance(NewNPCType npcType, const RowData* actionRowData, const std::string&, const std::string&) {
    npcData.CurActionRowData = actionRowData;
    curNpcType = npcType;
    Init();
    if (!npcGameState.IsUIWindowManager) FirstAction();
}

// Msg_AIActionEvent is left out here: WaitForEvent subscribes to it once a row really waits for an
// event kind.
void NPCAction::SubscribeMsg() {
    auto& bus = MsgDispatcher::GetInstance();
    bus.Subscribe(GameEvents::Msg_CanEnterOrLeaveVehicle, this);
    bus.Subscribe(GameEvents::Msg_ClearFinish, this);
    bus.Subscribe(GameEvents::Msg_ArrivalTime, this);
    bus.Subscribe(GameEvents::Msg_ChangePointEvent, this);
}

void NPCAction::UnSubscribeMsg() {
    auto& bus = MsgDispatcher::GetInstance();
    // Each message is checked first because Msg_AIActionEvent may never have been subscribed.
    for (const char* msg : {GameEvents::Msg_CanEnterOrLeaveVehicle, GameEvents::Msg_ClearFinish,
                            GameEvents::Msg_ArrivalTime, GameEvents::Msg_ChangePointEvent,
                            GameEvents::Msg_AIActionEvent})
        if (bus.Check(msg, this)) bus.UnSubscribe(msg, this);
}

void NPCAction::SwitAnimState(const std::string& animName, AnimParentType animParentType) {
    SetAnimAte(animName, animParentType);
}

// ---- The step sequence ----

void NPCAction::FirstAction() {
    // Each step takes a new number, and calls made below can start another step before they
    // return. If this step holds 7 and a nested one takes 8, the comparison fails and this one
    // stops, so the old row's remaining cells are not laid over the new row's.
    const unsigned generation = ++stepGeneration;
    const auto overtaken = [&] { return generation != stepGeneration; };
    const RowData* row = npcData.CurActionRowData;
    // Made without a row (a figure, or a row its maker could not find and has said so): it stands.
    if (!row) return;
    if (engine::SceneObject* start = npcData.StartPoint.Get())
        transform().SetLocalRotation(start->transform().LocalRotation());

    // The first row needs no JudgeNextAction, and its action type runs before the looks, whereas
    // Action runs it after them. A true IsCompanyStart ends the step: a member waits until its
    // leader hands it a row in IsCompanyOver.
    StartActionType(row);
    if (overtaken() || IsCompanyStart(row)) return;
    IsCompanyOver(row);
    if (overtaken()) return;
    UnuseLastEndPoint(row);
    // Joining a line raises IsOpenCountDown and ends the step there, with the row's looks and end
    // rule not applied. With the flag already up, the person is in line and the row is carried on
    // from here.
    if (!npcGameState.IsOpenCountDown) {
        IsEnterQueue(row);
        if (overtaken() || npcGameState.IsOpenCountDown) return;
    }
    IsLeaveQueue(row);
    SetSpecialStage(row);
    SetModelID(row);
    SetAnimation(row, AnimParentType::NPC);
    SetItemProp(row);
    SetBubbleStage(row);
    SetEff(row);
    SetNPCArea(row);
    IsSceneAnimPlay(row);
    if (overtaken()) return;
    StartEndRule(row);
}

// Moves on to the next row and applies its cells in a fixed order: head count, group and queue
// first, then looks, then the action type, and last the rule that will end the step. Each call
// that may start another step is followed by an overtaken check.
void NPCAction::Action() {
    const unsigned generation = ++stepGeneration;
    const auto overtaken = [&] { return generation != stepGeneration; };
    JudgeNextAction(npcData.CurActionRowData);
    // Read again after JudgeNextAction, so that the step works on the row that is current then and
    // not on the finished one.
    const RowData* row = npcData.CurActionRowData;
    if (!row || overtaken()) return;

    // The head count and the night check come before the group check, so they also apply to a
    // member that then stops to wait for its leader.
    SetNPCArea(row);
    JudgeLeave();
    if (IsCompanyStart(row)) return;
    IsCompanyOver(row);
    if (overtaken()) return;
    UnuseLastEndPoint(row);
    if (!npcGameState.IsOpenCountDown) {
        IsEnterQueue(row);
        if (overtaken() || npcGameState.IsOpenCountDown) return;
    }
    IsLeaveQueue(row);
    SetSpecialStage(row);
    SetModelID(row);
    SetAnimation(row, AnimParentType::NPC);
    SetItemProp(row);
    SetBubbleStage(row);
    SetEff(row);
    SetCircleTime(row);
    IsWaitCompanyPeople(row);
    if (overtaken()) return;
    // A member at a gathering row waits for its leader.
    if (npcGameState.ReadyCheckOut && !npcGameState.IsLeader) return;
    // When the whole group has gathered this call starts the leader's next step itself, and the
    // check below drops the present one.
    JudgeReadyCheckOutPeopleNum();
    if (overtaken()) return;
    StartActionType(row);
    if (overtaken()) return;
    IsSceneAnimPlay(row);
    if (overtaken()) return;
    StartEndRule(row);
}

// Ends a walk. The finished row's end point and area are stored before Action runs, because Action
// replaces the current row and its move may overwrite EndPoint; stored later, they would describe
// the new target.
void NPCAction::BreastTheYarn() {
    NewNPCBase::BreastTheYarn();
    const RowData* row = npcData.CurActionRowData;
    // A dismissed worker only walks on from its leave row.
    if (npcGameState.IsFire && (!row || row->id != Define::EmployeeLeaveSceneID)) return;
    npcData.StartPoint = npcData.EndPoint;
    npcData.CurInArea = Cell(row, "area_id");
    ReduceNPCStandStage();
    ReduceNPCStandStageByCompany();
    SetNPCPosRot();
    Action();
}

// A finished stay does not lead straight to the next row: it starts the end delay, and
// EndDelayWaitOver then calls Action. A dismissed person leaves this chain at either point.
void NPCAction::StayWaitOver() {
    NewNPCBase::StayWaitOver();
    if (npcGameState.IsFire) return;
    ReduceNPCStandStage();
    ReduceNPCStandStageByCompany();
    SetEndDelayWaitEndTime(GetEndDelayTime(npcData.CurActionRowData));
    BeginEndDelayWait();
}

void NPCAction::EndDelayWaitOver() {
    NewNPCBase::EndDelayWaitOver();
    if (!npcGameState.IsFire) Action();
}

// ---- End rules ----

void NPCAction::StartEndRule(const RowData* row) {
    const std::string cell = Cell(row, "end_type");
    // With no end rule the step stays open until something else, such as a message, calls Action.
    if (cell.empty()) return;
    switch (ExtensionString::ToInt(cell)) {
        case 1:  // stay time
            SetStayWaitEndTime(GetStayTime(row));
            BeginStayWait();
            break;
        case 2:  // arrival
            Begin();
            break;
        case 3:  // an event kind or the daily alarm
            WaitForEvent(row);
            break;
        default: break;
    }
}

// The stay_time cell holds an event kind here, with an alarm code after '#'. "0#1" waits for the
// wake-up alarm, "0#2" for the off-duty alarm of the person's kind, and a plain "7" for event kind
// 7.
void NPCAction::WaitForEvent(const RowData* row) {
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(Cell(row, "stay_time"), '#');
    const int kind = ExtensionString::ToInt(parts.front());
    const std::string alarm = parts.size() > 1 ? parts[1] : "";
    if (kind == 0) {
        if (alarm.empty()) return;
        const int code = ExtensionString::ToInt(alarm);
        if (code == 2) {
            const std::string name = OffDutyName(curNpcType);
            if (name.empty()) {
                engine::Log::Error(std::string("Error! type is null,curNpcType is: ") + KindName(curNpcType));
                return;
            }
            AddOffDutyTimeListener(row, name);
            isWaitTime = true;
        } else if (code == 1) {
            // The object name goes along because OnMsgHandler compares it with the arrival
            // message's second argument, so that one person's alarm does not move another.
            AddTimerListener(kWakeUp, Define::wakeupTime(), gameObject().Name());
            isWaitTime = true;
        }
        return;
    }
    // Kinds that a person's step handles itself, or that nobody sends to persons.
    static const int kNotAwaited[] = {1, 2, 3, 15, 16, 200};
    if (std::find(std::begin(kNotAwaited), std::end(kNotAwaited), kind) != std::end(kNotAwaited)) return;
    if (!addedEventType) addedEventType.emplace();
    // Kinds add up while none has arrived. The first one that matches ends the wait and clears the
    // whole list.
    addedEventType->push_back(static_cast<AIActionEventType>(kind));
    // Every such row subscribes; the bus keeps one entry and logs the repeat.
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_AIActionEvent, this);
}

// The time comes from the duty hours of the row's area, not from the person. Without a time no
// alarm is set and the error is logged.
void NPCAction::AddOffDutyTimeListener(const RowData* row, const std::string& alarmName) {
    if (!row || alarmName.empty()) {
        engine::Log::Error("Args is wrong");
        return;
    }
    const std::string time = Commonmethod::GetInstance().GetDutyTime(Cell(row, "area_id"), DutyType::OffDuty);
    if (time.empty()) {
        engine::Log::Error("Error! str is null");
        return;
    }
    AddTimerListener(alarmName, time, gameObject().Name());
}

// ---- Action types ----

void NPCAction::StartActionType(const RowData* row) {
    const std::string cell = Cell(row, "action_type");
    if (cell.empty()) return;
    const std::string area = Cell(row, "area_id");
    const std::string type = Cell(row, "targetPoint_type");
    engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get();
    switch (static_cast<NPCMoveType>(ExtensionString::ToInt(cell))) {
        case NPCMoveType::move: StartMove(row); break;
        // A guest who still holds a room and stays at the front desk's check-in point is checking
        // out. Clearing the name keeps a later stay row from releasing the room twice, and lets a
        // later "room" move pick a new one.
        case NPCMoveType::stay:
            if (!npcData.LiveRoomName.empty() && area == Define::frontDeskStr &&
                ExtensionString::ToInt(type) == static_cast<int>(NPCPointType::CheckInPoint)) {
                CurMap().CheckOut(npcData.LiveRoomName);
                npcData.LiveRoomName.clear();
            }
            SetCompanyStep(false);
            break;
        case NPCMoveType::enterSkicablecar:
            // A person already waiting for a car is left as is. Otherwise the queue state is
            // dropped, and the wait lasts until Msg_CanEnterOrLeaveVehicle brings a 0 for this
            // person.
            if (npcGameState.WaitCableCar) break;
            npcGameState.QueueIsAction = false;
            npcGameState.IsOpenCountDown = false;
            StopTranMoveQueue();
            npcGameState.WaitCableCar = true;
            break;
        // Starts the next row at once, from inside the current step; this is one reason the
        // callers check for being overtaken.
        case NPCMoveType::leaveSkicablecar: Action(); break;
        case NPCMoveType::entranceLift:
            if (cell != "5") break;
            ActivityMoveTrans(false);
            // The agent is off before the person is put at the lift point, so it does not steer
            // against the jump. The leaveLift row turns it on again.
            if (agent) agent->SetEnabled(false);
            JumpToTargetPoint(kLiftArea, type);
            SetStayWaitEndTime(GetStayTime(npcData.CurActionRowData));
            BeginStayWait();
            break;
        case NPCMoveType::leaveLift:
            ActivityMoveTrans(true);
            if (agent) agent->SetEnabled(true);
            SetStayWaitEndTime(GetStayTime(npcData.CurActionRowData));
            BeginStayWait();
            break;
        case NPCMoveType::goRound: StartGoRound(row); break;
        case NPCMoveType::recycleModel: LeaveScene(); break;
        // Remembers the present start point; a later move row with both area and point type empty
        // walks back to it.
        case NPCMoveType::recodePoint: npcData.RecodePoint = npcData.StartPoint; break;
        case NPCMoveType::offDuty:
            // Areas with "manager" in their name are left out of the employee lists, both here and
            // in onDuty.
            if (area.find("manager") == std::string::npos) Area::GetInstance().RemoveEmployee(area, nullptr);
            break;
        case NPCMoveType::onDuty:
            if (area.find("manager") == std::string::npos) Area::GetInstance().AddEmployeeNum(area, this);
            break;
        default: break;
    }
}

// The cells choose the target: both empty means the recorded point, an area with '|' a dirty room
// on a floor, "room" the person's own room, and other text the area of that name. EndPoint must be
// set before SetCompanyStep, since members work out their places from it.
void NPCAction::StartMove(const RowData* row) {
    const std::string area = Cell(row, "area_id");
    const std::string typeCell = Cell(row, "targetPoint_type");
    const auto walk = [&] {
        SetNavEndPoint();
        SetCompanyStep(true);
    };
    if (area.empty() && typeCell.empty()) {
        if (!npcData.RecodePoint) {
            engine::Log::Error("Error! GetRecodePoint is null");
            return;
        }
        npcData.EndPoint = npcData.RecodePoint;
        walk();
        return;
    }
    std::string typeText = typeCell;
    if (typeCell.find('&') != std::string::npos) {
        // One of the listed types is drawn at random: "3&5" gives two parts, at indices 0 and 1.
        // The result indexes the list, so the upper bound has to be exclusive.
        const std::vector<std::string> parts = ExtensionString::ToStrArray2(typeCell, '&');
        typeText = parts[engine::Random::Range(0, static_cast<int>(parts.size()))];
    }
    const int type = ExtensionString::ToInt(typeText);
    const bool occupy = Commonmethod::GetInstance().IsNotOccupy(type);

    if (area.find('|') != std::string::npos) {
        // An area such as "x|3" gives floor 3. The room found is kept in CurCleaningRoomName,
        // which the round through the room and the Msg_ClearFinish handler use later.
        const int floor = ExtensionString::ToInt(area.substr(area.find('|') + 1));
        npcData.CurCleaningRoomName = CurMap().GetDirtyRoomNameByFloorName(floor);
        npcData.EndPoint = engine::Ref<engine::SceneObject>(
            PointManager::GetMovePointTran(npcData.CurCleaningRoomName, type, occupy));
        if (npcData.EndPoint) SetNavEndPoint();
        SetCompanyStep(true);
        return;
    }
    if (area == "room") {
        if (npcData.LiveRoomName.empty()) {
            // A room is chosen once and kept for later "room" rows until check-out clears it.
            const std::string room = CurMap().GetReadyRoomName(npcData.PeopleNum, true);
            if (room.empty()) {
                engine::Log::Error("Error! curRoom is null");
                return;
            }
            npcData.LiveRoomName = room;
            // The step's earlier SetNPCArea call returned without counting because no room was
            // known yet, so the count is made up here.
            SetNPCArea(row);
        }
        npcData.EndPoint =
            engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran(npcData.LiveRoomName, type, occupy));
        if (!npcData.EndPoint)
            engine::Log::Error("Error! EndPoint is null! curRoom is: " + npcData.LiveRoomName +
                               " targetPiontType: " + typeText);
        else
            SetNavEndPoint();
        SetCompanyStep(true);
        return;
    }
    npcData.EndPoint = engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran(area, type, occupy, false));
    if (npcData.EndPoint) SetNavEndPoint();
    SetCompanyStep(true);
}

// Needs the room that an earlier '|' move stored. A cell like "4_5_6" gives three points, visited
// in the list's order or not as the round decides.
void NPCAction::StartGoRound(const RowData* row) {
    const std::string room = npcData.CurCleaningRoomName;
    if (room.empty()) {
        engine::Log::Error("Error! curCleaningRoomName is null");
        return;
    }
    npcData.GoRoundList.clear();
    for (const std::string& part : ExtensionString::ToStrArray2(Cell(row, "targetPoint_type"), '_')) {
        engine::SceneObject* point = PointManager::GetMovePointTranWhetherOrNotUse(room, ExtensionString::ToInt(part));
        if (!point) engine::Log::Error("Error! pointTran is null");
        npcData.GoRoundList.emplace_back(point);
    }
    // The list and the end time are filled in before BeginGoRounds goes up, so the round does not
    // start on those of an earlier one.
    SetGoRoundsEndTime(AIActionTable::Seconds(Cell(row, "stay_time")));
    npcGameState.StopRounds = false;
    npcGameState.BeginGoRounds = true;
}

// ---- Messages ----

bool NPCAction::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    // Messages reach every subscriber, so each branch first checks that this person is meant. The
    // result is false on every path, handled or not.
    const std::string& self = gameObject().Name();
    if (msgName == GameEvents::Msg_CanEnterOrLeaveVehicle) {
        const int* what = ArgAs<int>(args, 0);
        if (!what || TextArg(args, 2) != self) return false;
        // A 1 lets a rider out: both car flags fall and the agent is back on before Action, whose
        // next row may already be a walk.
        if (*what == 1 && npcGameState.InCableCar) {
            npcGameState.InCableCar = false;
            npcGameState.WaitCableCar = false;
            ActivityMoveTrans(true);
            if (engine::NavAgent* agent = npcGameComponent.navMeshAgent.Get()) agent->SetEnabled(true);
            if (engine::SceneObject* start =
                    PointManager::GetMovePointTran(kSkiResort, static_cast<int>(NPCPointType::SkiStartPoint)))
                transform().SetLocalRotation(start->transform().LocalRotation());
            Action();
        } else if (*what == 0 && npcGameState.WaitCableCar && Area::ContainNpcByWaitClabeCarPeopleList(this)) {
            // WaitCableCar stays up while boarding; the branch for leaving the car clears it.
            Action();
        }
    } else if (msgName == GameEvents::Msg_ClearFinish) {
        if (CharacterArg(args, 0) != this) return false;
        // The room is reported finished before its name is dropped, and both come before Action,
        // since the next row may store another room.
        CurMap().ClearRoomFinish(npcData.CurCleaningRoomName);
        npcData.CurCleaningRoomName.clear();
        Action();
    } else if (msgName == GameEvents::Msg_ArrivalTime) {
        const std::string name = TextArg(args, 0);
        if (!isWaitTime || TextArg(args, 1) != self) return false;
        if (name == kWakeUp) {
            // Lowered before Action, because the next row may set a new alarm and raise the flag
            // again; lowering it afterwards would make that alarm go unheard.
            isWaitTime = false;
            CurMap().DirtyRoom(npcData.LiveRoomName);
            Action();
        } else if (IsOffDutyName(name)) {
            isWaitTime = false;
            Action();
        }
    } else if (msgName == GameEvents::Msg_AIActionEvent) {
        const int kind = AIActionMessage::Kind(args);
        if (!addedEventType) return false;
        const auto& kinds = *addedEventType;
        if (std::find(kinds.begin(), kinds.end(), static_cast<AIActionEventType>(kind)) == kinds.end()) return false;
        // Emptied before Action so that kinds added by the next row survive. The subscription
        // stays, and an empty list simply matches nothing.
        addedEventType->clear();
        Action();
    } else if (msgName == GameEvents::Msg_ChangePointEvent) {
        // Every queue head tries its next row; the region is not compared.
        const Area::Line& line = Area::GetInstance().GetAreaQueueListByRegionName(npcData.CurInArea);
        if (line.empty() || line.front().Get() != this) return false;
        npcGameState.QueueIsAction = true;
        Action();
    }
    return false;
}
