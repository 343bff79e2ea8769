#pragma once
// The behaviour component of every person. It owns the person's four records, made with their
// defaults when the component is, and reached by other components through these fields.
#include <string>
#include <vector>

#include "characters/NPCBaseProperty.h"
#include "characters/NPCData.h"
#include "characters/NPCGameComponent.h"
#include "characters/NPCGameState.h"
#include "core/ExcelDataHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ActionBase : public engine::Component {
public:
    // The "action_type" values of persons' rows (8 and 9 are not used).
    enum class NPCMoveType : int {
        move = 1,
        stay = 2,
        enterSkicablecar = 3,
        leaveSkicablecar = 4,
        entranceLift = 5,
        leaveLift = 6,
        goRound = 7,
        recycleModel = 10,
        recodePoint = 11,
        offDuty = 12,
        onDuty = 13,
    };
    // What an animation is played on.
    enum class AnimParentType : int { NPC = 0, Item = 1 };
    // The "in_region" values.
    enum class InOutRegion : int { InRegion = 0, OutRegion = 1 };
    // The way-point types as the behaviour base names them; 11 and 17 differ from the map-wide
    // enumeration (SmallBedPoint and StandPoint here).
    enum class NPCPointType : int {
        Null = 0,
        BornPoint = 1,
        LineUpPoint = 2,
        LuggagePoint = 3,
        ShowerPoint = 4,
        LavatoryPoint = 5,
        WashPoint = 6,
        WatchTVPoint = 7,
        SofaPoint = 8,
        DeckChairPoint = 9,
        BigBedPoint = 10,
        SmallBedPoint = 11,
        TableChairPoint = 12,
        BarChairPoint = 13,
        DancePoint = 14,
        CleanPoint = 15,
        StaffPoint = 16,
        StandPoint = 17,
        NormalCarPoint = 18,
        SponsorCarPoint = 19,
        VIPCarPoint = 20,
        TaxiPoint = 21,
        CheckInPoint = 22,
        GetOffPoint = 23,
        SkiStartPoint = 24,
        SkiEndPoint = 25,
        LiftPoint = 26,
        StairsPoint = 27,
        LeavePoint = 28,
        QueueLineUpPoint = 29,
    };

    // ---- Slots, in their fixed order; the step machine overrides some of them ----
    // Takes the root, body, sound source and navigation agent.
    virtual void Init();
    virtual void Begin() { npcGameState.begin = true; }
    virtual void Pause() { npcGameState.begin = false; }
    virtual void Resume() { npcGameState.begin = true; }
    // Per frame: arrival at a place in a line.
    virtual void QueueMove();
    // Per frame: arrival at EndPoint, reported once per walk.
    virtual void Move();
    // Arrived.
    virtual void BreastTheYarn() { npcGameState.begin = false; }
    // Per frame: the stay wait.
    virtual void StayWait();
    virtual void BeginStayWait();
    virtual void StayWaitOver();
    // Per frame: the end-delay wait.
    virtual void EndDelayWait();
    virtual void BeginEndDelayWait();
    virtual void EndDelayWaitOver();
    virtual void FirstAction() {}
    // Chooses and starts the next row; the step machine gives it its body.
    virtual void Action() {}
    virtual void CompanyAction() {}
    virtual void SetCompanyMove(int serialNum) { (void)serialNum; }
    virtual void JudgeReadyCheckOutPeopleNum() {}
    virtual void SetModelID(const RowData* rowData) { (void)rowData; }
    // Plays an animation state on body and head, or on the props; the step machine gives it
    // its body.
    virtual void SwitAnimState(const std::string& animName, AnimParentType animParentType) {
        (void)animName;
        (void)animParentType;
    }
    // The row's animation, on the person or on its props.
    virtual void SetAnimation(const RowData* rowData, AnimParentType parentType);
    // Attaches the row's props.
    virtual void SetItemProp(const RowData* rowData);
    // Shows the row's particle effect.
    virtual void SetEff(const RowData* rowData);
    // Raises the row's step-start event ("item_animate").
    virtual void IsSceneAnimPlay(const RowData* rowData);
    virtual void ReduceNPCStandStage();
    virtual void ReduceNPCStandStageByCompany();
    // Whole seconds of "stay_time".
    virtual float GetStayTime(const RowData* rowData);
    // Seconds of "endDelay_time"; -1 without a row.
    virtual float GetEndDelayTime(const RowData* rowData);
    // Makes the row that follows rowData current: the first of nextAction1..8 with a holding
    // alternative decides, drawn uniformly among its holding ones; with none, the guests' leave
    // row when some cell is empty, else no row (logged).
    virtual void JudgeNextAction(const RowData* rowData);
    // Queues the row's bubble.
    virtual void SetBubbleStage(const RowData* rowData);
    // Queues a bubble [picture, seconds as text] behind those waiting.
    virtual void SetBubbleStage(const std::string& bubbleName, const std::string& bubbleStayTime);
    virtual void SetAction(const RowData* rowData) { (void)rowData; }
    virtual void IsEnterQueue(const RowData* rowData) { (void)rowData; }
    virtual void IsLeaveQueue(const RowData* rowData) { (void)rowData; }
    virtual void SetSpecialStage(const RowData* rowData) { (void)rowData; }
    virtual void SetNPCArea(const RowData* rowData) { (void)rowData; }
    virtual void IsEntranceLift(const RowData* rowData) { (void)rowData; }
    virtual void IsLeaveLift(const RowData* rowData) { (void)rowData; }
    virtual void SubscribeMsg() {}
    virtual void UnSubscribeMsg() {}
    virtual void MoveToEndPos() { npcGameState.StartMoveQueue = false; }
    // Shows or hides body, head, shadow and props.
    virtual void ActivityMoveTrans(bool swit);
    // Warps the agent to a free way point of the type (decimal text) in the region, without
    // taking it; nothing when there is none.
    virtual void JumpToTargetPoint(const std::string& regionName, const std::string& pointType);
    virtual void SetBodyAnimation(const std::string& aName);
    virtual void SetHeadAnimation(const std::string& aName);
    virtual void SetItemAnimation(const std::string& aName);

    // ---- Looks, props, effects and bubbles ----
    void InitBaseBody();
    void InitBaseHead();
    void ChangeBodyModel(const std::string& bodyStr);
    void ChangeHeadModel(const std::string& headStr);
    void InitShadowTran();
    // Plays on the props (Item) or on body then head (NPC).
    void SetAnimAte(const std::string& animName, AnimParentType animParentType);
    // A general manager shown in a UI window.
    void SetUIWindowManagerAnimation(const std::string& animationName);
    void AddBubbleList(const std::vector<std::string>& bubble);
    // Per frame: starts the oldest queued bubble when none plays.
    void Bubble();
    // Per frame: times the playing bubble and keeps the carrier's world rotation.
    void PlayBubble();
    void CreateBubble(const std::vector<std::string>& bubbleList);
    void DestroyBubble();

    // ---- Queues, waits, going round and groups ----
    void StopTranMoveQueue() { npcGameState.StartMoveQueue = false; }
    // Per frame: every character runs the same pass over the heads of all area lines; a head
    // whose area can take it is marked served and given its next row at once.
    void QueueServicePass();
    // Per frame: the queue time-out count; fires "Msg_QueueOverTimeEvent"
    // [engine::Ref<ActionBase>, CurInArea] once per wait.
    void QueueTimeOutCount();
    void SetStayWaitEndTime(float timeNum) { npcData.StayWaitEndTime = timeNum; }
    void SetEndDelayWaitEndTime(float timeNum) { npcData.EndDelayWaitEndTime = timeNum; }
    void SetGoRoundsEndTime(float num) { npcData.GoRoundsEndTime = num; }
    float GetGoRoundsEndTime() const { return npcData.GoRoundsEndTime; }
    // Per frame: going round GoRoundList; when the time is over fires "Msg_ClearFinish"
    // [engine::Ref<ActionBase>].
    void GoRounds();
    // The next leg: the point after RoundsIndex, in turn.
    void StartRounds();
    void AddMemberList(ActionBase* ab);
    void ClearMemberList() { npcData.memberList.clear(); }
    const std::vector<engine::Ref<ActionBase>>& GetMemberList() const { return npcData.memberList; }
    void AddReadyCheckOutPeopleNum() { ++npcData.readyCheckOutPeopleNum; }
    void ClearReadyCheckOutPeopleNum() { npcData.readyCheckOutPeopleNum = 0; }
    int GetReadyCheckOutPeopleNum() const { return npcData.readyCheckOutPeopleNum; }
    // A member walks to its place beside the leader's end point.
    void SetEndPosByCompany(engine::Vector3 ve3);
    // Asks for a service bar over the character ("circle_time").
    void SetCircleTime(const RowData* rowData);

    // ---- Movement ----
    // The agent walks to EndPoint's local position.
    void SetNavEndPoint();
    // Stands exactly on EndPoint: its local x and z and rotation, the root's own height.
    void SetNPCPosRot();
    // A move row starts: the point the character holds is given back, except a bed while the
    // guest stays in the same area.
    void UnuseLastEndPoint(const RowData* rowData);
    // The character's daily alarm: only the first registered is kept.
    void AddTimerListener(const std::string& EventName, const std::string& time, const std::string& objName);

    // Sends the character walking to its place in a line: the queue walk is watched from now
    // on, also when the agent is off and so gets no destination.
    void SetEndPosByQueue(engine::Vector3 ve3);
    void BeginTranMoveQueue() { npcGameState.StartMoveQueue = true; }

    // The per-frame list, in its fixed order.
    void Update() override;
    void OnDestroy() override { npcGameState.begin = false; }

    NPCBaseProperty npcProperty;
    NPCGameComponent npcGameComponent;
    NPCGameState npcGameState;
    NPCData npcData;
    // The table store in force when the component was made.
    Manager::ExcelDataHelper* excelhelper = &Manager::ExcelDataHelper::Instance();

private:
    // The frame whose time the playing bubble last counted.
    long bubbleClockFrame_ = -1;
};
