#pragma once
// The behaviour component of every person. It owns the person's four records, made with their
// defaults when the component is, and reached by other components through these fields.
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

    // Chooses and starts the next row; the step machine gives it its body.
    virtual void Action() {}
    // Plays an animation state on body and head, or on the props; the step machine gives it
    // its body.
    virtual void SwitAnimState(const std::string& animName, AnimParentType animParentType) {
        (void)animName;
        (void)animParentType;
    }
    // Queues a bubble [picture, seconds as text] behind those waiting.
    virtual void SetBubbleStage(const std::string& bubbleName, const std::string& bubbleStayTime);

    // Sends the character walking to its place in a line: the queue walk is watched from now
    // on, also when the agent is off and so gets no destination.
    void SetEndPosByQueue(engine::Vector3 ve3);
    void BeginTranMoveQueue() { npcGameState.StartMoveQueue = true; }

    NPCBaseProperty npcProperty;
    NPCGameComponent npcGameComponent;
    NPCGameState npcGameState;
    NPCData npcData;
    // The table store in force when the component was made.
    Manager::ExcelDataHelper* excelhelper = &Manager::ExcelDataHelper::Instance();
};
