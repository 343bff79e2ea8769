#pragma once
// The step machine of every person on the map (guests, staff, managers, sponsor, VIP): it
// starts the rows of "HotelAIAction" one after the other, arms each row's end rule and, when
// that fires, lets the behaviour base choose the next row. It also joins and leaves area
// queues, counts heads, puts on costumes and keeps groups together.
//
// One start per row: a row may start the next one from inside its own step (the cable-car
// pass-through, a turn-away from a full queue, the release of a gathered group). The step
// that was running then ends at once, so nothing of it runs on the new row.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "characters/NewNPCBase.h"
#include "core/IMsgReceiver.h"

class NPCAction : public NewNPCBase, public IMsgReceiver {
public:
    // ---- Steps ----
    void Init() override;
    // Stores the first row and the kind, sets up and, unless shown in a UI window, starts it.
    void Entrance(NewNPCType npcType, const RowData* actionRowData, const std::string& sex,
                  const std::string& age) override;
    // Starts the current row without choosing one (the first row, or "1100" for a dismissed
    // worker).
    void FirstAction() override;
    // Ends the current row and starts the next one.
    void Action() override;
    void BreastTheYarn() override;
    void StayWaitOver() override;
    void EndDelayWaitOver() override;
    void SwitAnimState(const std::string& animName, AnimParentType animParentType) override;
    void SubscribeMsg() override;
    void UnSubscribeMsg() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;
    void OnDestroy() override { UnSubscribeMsg(); }

    // ---- Queues, head counts, costumes and groups ----
    void IsEnterQueue(const RowData* rowData) override;
    void IsLeaveQueue(const RowData* rowData) override;
    // Leaves the previous row's queue when the next row, chosen at night, is elsewhere.
    void JudgeLeave();
    void MoveToEndPos() override;
    void SetNPCArea(const RowData* rowData) override;
    void SetSpecialStage(const RowData* rowData) override;
    void SetModelID(const RowData* rowData) override;
    // True for a member of a walking group: the leader runs this row for it.
    bool IsCompanyStart(const RowData* rowData);
    // A leader's row with company "1" splits the group: every member goes on alone.
    void IsCompanyOver(const RowData* rowData);
    // A leader whose group walks with it hands the members its row (and with ismove their
    // places beside its end point).
    void SetCompanyStep(bool ismove);
    void CompanyAction() override;
    void SetCompanyMove(int serialNum) override;
    void IsWaitCompanyPeople(const RowData* rowData);
    void JudgeReadyCheckOutPeopleNum() override;

    bool isWaitFinish = false;  // the gathered group was released once
    std::optional<std::vector<AIActionEventType>> addedEventType;
    bool isWaitTime = false;  // waiting for the daily alarm

private:
    void StartActionType(const RowData* row);
    void StartMove(const RowData* row);
    void StartGoRound(const RowData* row);
    void StartEndRule(const RowData* row);
    void WaitForEvent(const RowData* row);
    void AddOffDutyTimeListener(const RowData* row, const std::string& alarmName);
    std::string Cell(const RowData* row, const char* column) const;
    // The region a queue or head count of the row refers to: "room" is the guest's room.
    std::string RegionOf(const RowData* row) const;
    void LeaveQueueOf(const std::string& region);

    // Counts row starts; a step that sees it change was overtaken by an inner start.
    unsigned stepGeneration = 0;
};
