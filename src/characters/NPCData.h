#pragma once
// A character's navigation points, timers, lists and action rows. Times are seconds; the
// timers are elapsed counters, not stamps. Rows point into the table store, which keeps
// every table it handed out alive.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ActionBase;
class RowData;

class NPCData {
public:
    engine::Ref<engine::SceneObject> BornPoint;
    engine::Ref<engine::SceneObject> StartPoint;  // where the character stands
    engine::Ref<engine::SceneObject> EndPoint;    // target of the current move row
    std::string BaseHead;  // head template of the first look
    std::string BaseBody;  // body material of the first look
    // Region of the row last arrived at; with '|' a cleaning target (CurCleaningRoomName).
    std::string CurInArea;
    float QueueTime = 0;
    float QueueOverTime = 0;
    int PeopleNum = 0;
    std::vector<engine::Ref<ActionBase>> memberList;  // a leader's companions
    engine::Ref<ActionBase> LeaderTran;               // a member's leader
    bool BeginStayWaitSwit = false;
    float StayWaitStartTime = 0;
    float StayWaitEndTime = 0;
    bool BeginEndDelayWaitSwit = false;
    float EndDelayWaitStartTime = 0;
    float EndDelayWaitEndTime = 0;
    // Oldest first; each [picture name, seconds as text].
    std::vector<std::vector<std::string>> BubbleList;
    float CurBubbleTime = 0;
    float BubbleEndTime = 0;
    std::vector<engine::Ref<engine::SceneObject>> GoRoundList;
    float CurGoRoundTime = 0;
    float GoRoundsEndTime = 0;
    int RoundsIndex = 0;
    int readyCheckOutPeopleNum = 0;
    const RowData* LastActionRowData = nullptr;
    const RowData* CurActionRowData = nullptr;
    std::vector<std::string> FinalConditionList;  // candidate next ids of the last choice
    std::string LiveRoomName;
    std::string CurCleaningRoomName;
    engine::Ref<engine::SceneObject> RecodePoint;
    // Daily alarms; each [event name, clock time as text, owner name].
    std::vector<std::vector<std::string>> TimeList;
    float timer = 0;  // since the last alarm check
    int lastAlarmMinutes = -1;  // the clock (minutes of the day) at the last alarm check
};
