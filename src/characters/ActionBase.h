#pragma once
// The behaviour component of every person. It owns the person's four records, made with their
// defaults when the component is, and reached by other components through these fields.
#include <string>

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
    // Per frame: arrival at a place in a line (the queue behaviour).
    virtual void QueueMove() {}
    // Per frame: arrival at EndPoint, reported once per walk.
    virtual void Move();
    // Arrived.
    virtual void BreastTheYarn() { npcGameState.begin = false; }
    // Per frame: the stay wait (the wait behaviour).
    virtual void StayWait() {}
    // Per frame: the end-delay wait (the wait behaviour).
    virtual void EndDelayWait() {}
    virtual void FirstAction() {}
    // Chooses and starts the next row; the step machine gives it its body.
    virtual void Action() {}
    // Plays an animation state on body and head, or on the props; the step machine gives it
    // its body.
    virtual void SwitAnimState(const std::string& animName, AnimParentType animParentType) {
        (void)animName;
        (void)animParentType;
    }
    // Makes the row that follows rowData current: the first of nextAction1..8 with a holding
    // alternative decides, drawn uniformly among its holding ones; with none, the guests' leave
    // row when some cell is empty, else no row (logged).
    virtual void JudgeNextAction(const RowData* rowData);
    // Queues a bubble [picture, seconds as text] behind those waiting.
    virtual void SetBubbleStage(const std::string& bubbleName, const std::string& bubbleStayTime);
    virtual void SetAction(const RowData* rowData) { (void)rowData; }
    virtual void SubscribeMsg() {}
    virtual void UnSubscribeMsg() {}
    virtual void MoveToEndPos() { npcGameState.StartMoveQueue = false; }
    // Shows or hides body, head, shadow and props.
    virtual void ActivityMoveTrans(bool swit);
    // Warps the agent to a free way point of the type (decimal text) in the region, without
    // taking it; nothing when there is none.
    virtual void JumpToTargetPoint(const std::string& regionName, const std::string& pointType);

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
};
