#pragma once
// What happens at each area of the map, shared by every character: the line waiting there,
// how many guests are counted in, which staff are on duty, and who waits for the cable car.
// Keyed by area name. Entries are weak: a character that is gone drops out of every list.
//
// The tables outlive a map scene only until the scene ends (ResetForMapEnd), so no line,
// count or staff list of one map reaches the next.
#include <memory>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "core/InsertionOrderedMap.h"
#include "engine/core/Object.h"

class ActionBase;
class NewNPCBase;

class Area : public IMsgReceiver {
public:
    enum class UpdateRegionNPCNumType : int { Add = 0, Reduce = 1 };
    using Line = std::vector<engine::Ref<ActionBase>>;
    using StaffList = std::vector<engine::Ref<NewNPCBase>>;

    static Area& GetInstance();

    // ---- Lines ----
    static InsertionOrderedMap<std::string, Line>& GetAreaQueueDic();
    // Every region of the current map gets a new empty line and staff list.
    static void InitAreaQueueList();
    // Joins the line, or turns the character away when it is full: it then gets the angry
    // mood and its next row before this returns.
    static void pushAreaQueueList(const std::string& regionName, ActionBase* npc);
    // True without a line, and when the line holds the area's "wait_per_num" or more.
    static bool IsFull(const std::string& regionName);
    static bool IsEmpty(const std::string& regionName);
    static int GetAreaQueueCount(const std::string& regionName);
    static void PopAreaQueueList(const std::string& regionName, ActionBase* npc);
    static void ClearListByRegion(const std::string& regionName);
    static void QueueClearList();
    // The area's line; an empty one is made first when there is none.
    Line& GetAreaQueueListByRegionName(const std::string& regionName);
    // Sends everyone in the line to their place: the head on its own point, the others 1.5
    // apart behind it, a walking group's members beside their leader.
    static void UpdateQueuePosList(const std::string& regionName);
    static void MoveToQueuePos(const Line& regionList, const std::string& regionName);
    void SubscribeQueueMsg();
    void UnSubscribeQueueMsg();
    // "Msg_QueueOverTimeEvent" [character as engine::Ref<ActionBase>, area]: the character
    // leaves the line angry and takes its next row. Never consumes a message.
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // ---- Head counts ("leave_area" is never counted) ----
    static void InitAreaPeopleDic();
    static void ClearAreaPeopleDic();
    static void UpdateNumByRegionName(UpdateRegionNPCNumType type, const std::string& regionName);
    static void AddNumByRegionName(const std::string& regionName);
    static void ReduceNumByRegionName(const std::string& regionName);
    static int GetAreaPeopleNumByRegionName(const std::string& regionName);
    // Whether the area has a head count; logs nothing.
    static bool HasHeadCount(const std::string& regionName);

    // ---- Missing data, reported once ----
    // Every character runs the queue service pass every frame; an area whose data lack what
    // the pass reads would log the same lines each time. `missing` says what is lacking (0:
    // nothing). True when that should be logged now: the first time it is seen, and again
    // whenever it changes; complete data forget the area.
    static bool ReportMissingOnce(const std::string& regionName, int missing);

    // ---- Staff on duty ----
    InsertionOrderedMap<std::string, StaffList>& GetAreaEmployeeNumDic();
    static void InitAreaEmployeeNumDic();
    void AddEmployeeNum(const std::string& regionName, NewNPCBase* npc);
    // Without a character the last one listed goes.
    void RemoveEmployee(const std::string& regionName, NewNPCBase* npc);
    // nullptr (logged) for an empty or unknown name.
    StaffList* GetemployeeListByRegionName(const std::string& regionName);
    // 1 (logged) for an empty name; an unknown name gets an empty list.
    int GetEmployeeNumByRegionName(const std::string& regionName);

    // ---- The cable-car wait list ----
    static void PushPeopleByWaitClabeCarPeopleList(ActionBase* npc);
    static void PopPeopleByWaitClabeCarPeopleList(ActionBase* npc);
    static bool ContainNpcByWaitClabeCarPeopleList(ActionBase* npc);
    static void ClearWaitClabeCarPeopleList();

    // The map scene ended: every line, count, staff list and the cable-car list are emptied.
    static void ResetForMapEnd();

private:
    static inline std::unique_ptr<Area> instance;
    static inline InsertionOrderedMap<std::string, Line> areaQueueDic;
    static inline InsertionOrderedMap<std::string, int> areaPeopleDic;
    static inline InsertionOrderedMap<std::string, StaffList> areaEmployeeNumDic;
    static inline Line WaitClabeCarPeopleList;
    static inline InsertionOrderedMap<std::string, int> reportedMissing;
};
