#pragma once
// A character's state flags.
#include "characters/CompanyType.h"

class NPCGameState {
public:
    bool begin = false;              // walking to EndPoint, watching for arrival
    bool IsUIWindowManager = false;  // a manager shown in a UI window: runs no steps
    bool ResourceInCar = false;      // the guest arrived by car
    bool IsInRegion = false;         // counted in an area's head count
    bool IsOpenCountDown = false;    // in an area queue with the time-out running
    bool StartMoveQueue = false;     // walking to a queue place
    bool QueueIsAction = false;      // released from the queue head to its next step
    bool SendOverTimeEvent = false;
    CompanyType CurCompanyType = CompanyType::none;
    bool IsLeader = false;  // leads a group, or is on its own
    bool IsSpecialStage = false;  // wears a row's costume
    bool IsPlayBubble = false;
    bool BeginGoRounds = false;
    bool StopRounds = false;
    bool ReadyCheckOut = false;  // reached a step that waits for the whole group
    bool WaitCableCar = false;
    bool InCableCar = false;
    bool IsFire = false;  // a dismissed staff member on the way out
};
