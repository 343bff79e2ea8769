// Area queues, head counts, costumes and groups of a person: the "queue", "in_region",
// "model_id" and "company" cells of its rows.
#include "characters/AIActionTable.h"
#include "characters/AICondition.h"
#include "characters/Area.h"
#include "characters/Commonmethod.h"
#include "characters/NPCAction.h"
#include "core/Define.h"
#include "core/ExtensionString.h"
#include "engine/core/Log.h"

namespace {

constexpr char kRoom[] = "room";

std::vector<std::string> Split(const std::string& cell, char separator) {
    return ExtensionString::ToStrArray2(cell, separator);
}

}  // namespace

// "room" stands for the person's own room, so queues and head counts go by its actual name. The
// result is empty while no room is held.
std::string NPCAction::RegionOf(const RowData* row) const {
    const std::string area = Cell(row, "area_id");
    return area == kRoom ? npcData.LiveRoomName : area;
}

// Clears the waiting flags and stops the shuffle in line before taking the person out. The places
// are updated after the removal, so that those behind move up.
void NPCAction::LeaveQueueOf(const std::string& region) {
    npcGameState.IsOpenCountDown = false;
    npcGameState.QueueIsAction = false;
    StopTranMoveQueue();
    Area::GetInstance().GetAreaQueueListByRegionName(region);
    Area::PopAreaQueueList(region, this);
    Area::UpdateQueuePosList(region);
}

// ---- Queues ----

void NPCAction::IsEnterQueue(const RowData* rowData) {
    // A "0" joins the line. There must be a previous row, so a person's very first row never
    // queues, and the raised flag keeps one already in line from joining again.
    if (!npcData.LastActionRowData || Cell(rowData, "queue") != "0" || npcGameState.IsOpenCountDown) return;
    // The line belongs to the area the person arrived in, which need not be the row's own area_id.
    const std::string area = npcData.CurInArea;
    const RowData* sceneArea = excelhelper->GetRow("SceneArea", "area_id", area);
    npcData.QueueOverTime = ExtensionString::ToFloat(sceneArea ? excelhelper->GetValue(sceneArea, "wait_time") : "");
    // The flags are set before the push because a full line can start the next row from inside it.
    // Set afterwards, they would overwrite what that row had done.
    npcGameState.IsOpenCountDown = true;
    npcGameState.QueueIsAction = false;
    const unsigned generation = stepGeneration;
    Area::pushAreaQueueList(area, this);
    // Turned away from a full line: the next row has started and the line is as it was.
    if (generation != stepGeneration) return;
    Area::UpdateQueuePosList(area);
}

void NPCAction::IsLeaveQueue(const RowData* rowData) {
    if (Cell(rowData, "queue") != "1") return;
    // The line was joined at the previous row's area, while the current row may already point
    // elsewhere; with no previous row its own area has to do.
    const RowData* from = npcData.LastActionRowData ? npcData.LastActionRowData : rowData;
    if (Cell(from, "area_id").empty()) engine::Log::Error("Error! regionName is null");
    LeaveQueueOf(RegionOf(from));
}

// Takes a person out of line without a "1" cell: the last row was a queue row, the new one names
// another area, and the nightID condition holds.
void NPCAction::JudgeLeave() {
    const RowData* last = npcData.LastActionRowData;
    const RowData* cur = npcData.CurActionRowData;
    if (!last || !cur || Cell(last, "queue") != "0" || Cell(last, "area_id") == Cell(cur, "area_id")) return;
    if (!AICondition::GetInstance().GetConditionResult(nullptr, Define::nightID)) return;
    LeaveQueueOf(RegionOf(last));
}

void NPCAction::MoveToEndPos() {
    if (engine::SceneObject* end = npcData.EndPoint.Get())
        transform().SetLocalRotation(end->transform().LocalRotation());
    ReduceNPCStandStage();
    ReduceNPCStandStageByCompany();
    // Only the leader of a group that is walking together passes its facing on to the members.
    if (!npcGameState.IsLeader || npcGameState.CurCompanyType != CompanyType::startCompany) return;
    for (const auto& ref : std::vector(npcData.memberList))
        if (ActionBase* member = ref.Get()) member->transform().SetLocalRotation(transform().LocalRotation());
}

// ---- Head counts ----

void NPCAction::SetNPCArea(const RowData* rowData) {
    // A "0" adds the person to the region's count and a "1" takes it off. IsInRegion keeps these
    // in pairs: a second "0" is logged and not counted, and a "1" without an entry changes
    // nothing.
    const std::string cell = Cell(rowData, "in_region");
    if (cell == "0") {
        const std::string area = Cell(rowData, "area_id");
        // Without a room there is no region to count in; StartMove calls again once it has picked
        // one.
        if (area == kRoom && npcData.LiveRoomName.empty()) return;
        if (npcGameState.IsInRegion) {
            engine::Log::Error("Error! IsInRegion is true");
            return;
        }
        npcGameState.IsInRegion = true;
        Area::UpdateNumByRegionName(Area::UpdateRegionNPCNumType::Add, RegionOf(rowData));
    } else if (cell == "1") {
        if (!npcGameState.IsInRegion) return;
        npcGameState.IsInRegion = false;
        // The count was made in the region being left, which is that of the previous row.
        const RowData* from = npcData.LastActionRowData ? npcData.LastActionRowData : rowData;
        Area::UpdateNumByRegionName(Area::UpdateRegionNPCNumType::Reduce, RegionOf(from));
    }
}

// ---- Costumes ----

void NPCAction::SetSpecialStage(const RowData* rowData) {
    const RowData* last = npcData.LastActionRowData;
    if (!last) return;
    // The flag moves only when the cell goes from empty to filled or back; between two filled rows
    // it stays up. It has to run before SetModelID, which reads it.
    const bool now = !Cell(rowData, "model_id").empty();
    const bool before = !Cell(last, "model_id").empty();
    if (now && !before) npcGameState.IsSpecialStage = true;
    else if (!now && before) npcGameState.IsSpecialStage = false;
}

void NPCAction::SetModelID(const RowData* rowData) {
    if (!rowData) {
        engine::Log::Error("Error! rowData is null");
        return;
    }
    const RowData* last = npcData.LastActionRowData;
    const std::string ids = Cell(rowData, "model_id");
    if (!last || (ids.empty() && Cell(last, "model_id").empty())) return;
    std::string body, head;
    if (npcGameState.IsSpecialStage) {
        bool found = false;
        // The first listed costume that fits age and sex wins: with "12#15", 15 is tried only if
        // 12 has no role row or does not fit. If none fits, the present look stays.
        for (const std::string& id : Split(ids, '#')) {
            const RowData* role = excelhelper->GetRow("HotelAIRole", "model_id", id);
            if (!role || !AIActionTable::Fits(Cell(role, "age"), Cell(role, "sex"), npcProperty.CurNpcAge,
                                              npcProperty.CurNpcSex))
                continue;
            body = Cell(role, "role_pic");
            head = Cell(role, "role_head");
            found = true;
            break;
        }
        if (!found) return;
    } else {
        // The costume rows are over, so the person goes back to its own body and head.
        body = baseBodyStr;
        head = baseHeadStr;
    }
    if (!body.empty()) ChangeBodyModel(body);
    if (!head.empty()) ChangeHeadModel(head);
}

// ---- Groups ----

bool NPCAction::IsCompanyStart(const RowData* rowData) {
    const std::string cell = Cell(rowData, "company");
    // A '#' marks a gathering cell, which IsWaitCompanyPeople handles, so it is neither a group
    // start nor a group end.
    if (cell.find('#') != std::string::npos) return false;
    return cell == "0" && !npcGameState.IsLeader && npcData.PeopleNum > 1;
}

void NPCAction::IsCompanyOver(const RowData* rowData) {
    const std::string cell = Cell(rowData, "company");
    if (cell.find('#') != std::string::npos || cell != "1" || !npcGameState.IsLeader) return;
    npcGameState.CurCompanyType = CompanyType::endCompany;
    // Each member's Action judges its next row from the one handed over here. At a queue row
    // members are set back to the leader's previous row, so that they can take up the queue row
    // themselves.
    const RowData* memberRow = Cell(rowData, "queue") == "0" ? npcData.LastActionRowData : npcData.CurActionRowData;
    const unsigned generation = stepGeneration;
    for (const auto& ref : std::vector(npcData.memberList)) {
        ActionBase* member = ref.Get();
        // A member that completed a gathering started the leader's next row: this one is over.
        if (generation != stepGeneration) return;
        if (!member) continue;
        member->npcData.CurActionRowData = memberRow;
        member->npcData.CurInArea = npcData.CurInArea;
        member->npcData.StartPoint = npcData.StartPoint;
        member->npcData.EndPoint = npcData.EndPoint;
        member->npcGameState.CurCompanyType = CompanyType::endCompany;
        if (member->npcData.LiveRoomName.empty() && !npcData.LiveRoomName.empty())
            member->npcData.LiveRoomName = npcData.LiveRoomName;
        // Counts the member for the handed row, because its Action moves on first and would count
        // only for the row after it.
        member->SetNPCArea(member->npcData.CurActionRowData);
        member->Action();
    }
}

void NPCAction::SetCompanyStep(bool ismove) {
    if (!npcGameState.IsLeader || npcGameState.CurCompanyType != CompanyType::startCompany) return;
    const auto members = npcData.memberList;
    const unsigned generation = stepGeneration;
    // Works on a copy of the list and stops once a member's call has started a new step for the
    // leader. A missing member keeps its slot: with the second of three gone, the others get
    // places 1 and 3.
    for (size_t i = 0; i < members.size() && generation == stepGeneration; ++i) {
        ActionBase* member = members[i].Get();
        if (!member) continue;
        member->CompanyAction();
        if (ismove) member->SetCompanyMove(static_cast<int>(i) + 1);
    }
}

// A member copies the leader's row and shows its looks, but starts no action type or end rule, so
// the leader alone decides when the group goes on. Without a leader row it keeps its own.
void NPCAction::CompanyAction() {
    ActionBase* leader = npcData.LeaderTran.Get();
    if (leader && leader->npcData.CurActionRowData) npcData.CurActionRowData = leader->npcData.CurActionRowData;
    const RowData* row = npcData.CurActionRowData;
    SetAnimation(row, AnimParentType::NPC);
    SetItemProp(row);
    SetEff(row);
    IsSceneAnimPlay(row);
}

void NPCAction::SetCompanyMove(int serialNum) {
    ActionBase* leader = npcData.LeaderTran.Get();
    engine::SceneObject* end = leader ? leader->npcData.EndPoint.Get() : nullptr;
    if (!end) return;
    SetEndPosByCompany(Commonmethod::GetInstance().GetMemberPos(&end->transform(), serialNum));
}

void NPCAction::IsWaitCompanyPeople(const RowData* rowData) {
    const std::vector<std::string> parts = Split(Cell(rowData, "company"), '#');
    // Only a second part of "2" is a gathering, as in "0#2". The leader counts itself and leaves
    // the check to Action, which makes it next; a member adds to the leader's count and has the
    // leader check at once.
    if (parts.size() < 2 || parts[1] != "2") return;
    npcGameState.ReadyCheckOut = true;
    if (npcGameState.IsLeader) {
        AddReadyCheckOutPeopleNum();
        return;
    }
    if (ActionBase* leader = npcData.LeaderTran.Get()) {
        leader->AddReadyCheckOutPeopleNum();
        leader->JudgeReadyCheckOutPeopleNum();
    }
}

void NPCAction::JudgeReadyCheckOutPeopleNum() {
    // For a group of 3 the leader and both members must have reported before the step goes on.
    if (!npcGameState.IsLeader || npcData.readyCheckOutPeopleNum != npcData.PeopleNum || isWaitFinish) return;
    for (const auto& ref : std::vector(npcData.memberList))
        if (ActionBase* member = ref.Get()) member->npcGameState.CurCompanyType = CompanyType::startCompany;
    if (npcData.PeopleNum != 1) npcGameState.CurCompanyType = CompanyType::startCompany;
    // Raised before Action, which calls this method again while the count still matches; without
    // it the two would call each other without end.
    isWaitFinish = true;
    Action();
}
