#pragma once
// The client's copy of one region (area) of a map: construction, staff per shift, how it
// earns, its facility items, production lines and, for guest rooms, cleaning and occupancy.
// Its MapData owns it. On the current map its half-second tick sends the timed income and
// shift-change requests at the minutes the tables give.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/IMsgReceiver.h"
#include "core/ServerJson.h"
#include "world/ItemData.h"
#include "world/ProduceData.h"
#include "world/RegionEarnType.h"
#include "world/RoomCleanState.h"
#include "world/WorkType.h"

class RegionData : public IMsgReceiver {
public:
    using Json = nlohmann::ordered_json;

    std::string RegionId;
    std::string RegionName;  // SceneArea "area_id": the scene name of the region
    bool IsBuilded = false;
    double SurplusBuildTime = 0;     // seconds of construction left; at most 0: built
    int64_t m_buildFinishTime = 0;   // server seconds; 0 when none
    RegionEarnType m_earnType = RegionEarnType::None;
    std::vector<int> m_earnTimeList;
    int m_employeeType = 0;
    int m_dayEmployeeNum = 0;
    int m_nightEmployeeNum = 0;
    std::vector<int> m_shiftTimeList;
    WorkType m_curWorkType = WorkType::daytime;
    int ConsumeOxygen = 0;
    int SupplyOxygen = 0;
    int Prosperity = 0;
    std::vector<ItemData> ItemDatas;
    RoomCleanState CurRoomState = RoomCleanState::Clean;
    bool IsEmpty = true;
    std::vector<ProduceData> ProduceDatas;
    std::vector<std::string> ProduceWaitDatas;
    int BuyedProduceNum = 0;
    // Real seconds since the engine started at the last shift-change request; 0 when none yet.
    double shiftTimeCheck = 0;

    RegionData() = default;
    // From the server's region record and the region's level data ("L", "P", "W").
    // Throws ServerRecordError when the level data is not an object, lacks "W", or names a
    // facility slot that SceneAreaFacility lacks; nothing is stored then.
    RegionData(const Json& regionData, const std::string& regionId, const Json& regionLvData);

    int GetDayEmployeeNum() const { return m_dayEmployeeNum; }
    int CurEmployNum(WorkType workType) const;
    WorkType CurWorkType() const { return m_curWorkType; }
    // Guests the region serves at once.
    int CurAccepNum() const;
    bool IsReady() const;
    int ProduceFinishNum() const;
    // Income and wage rates per game day, as shown; the server pays the real amounts.
    double TotalIncome() const;
    double TotalPay() const;
    int TotalCapacity() const;
    bool CalEarn(int totalMinutes) const;
    bool CalShift(int totalMinutes, WorkType& workType);
    std::vector<int> EncodeTimeData(const std::string& key) const;
    // A SceneArea time-list cell ("9_30|21_0") as minutes of the day.
    static std::vector<int> ParseTimeList(const std::string& cell);

    bool AddItem(const ItemData& item);
    void UpdateEmloy(int dayNum, int nightNum);
    void UpdateEmployNum(int addDay, int addNight);
    // Production lines from the server's list ("r" recipe, "t" finish stamp). Anything but a
    // list empties them with an error; a line without "r" or "t" throws ServerRecordError
    // and keeps the lines as they were.
    void UpdateProduce(const Json& produceList);
    void UpdateRegionLvValue();
    void CalBuildTime();
    void CalCurWordType();
    void CheckBuildTime(bool unlock);
    // The half-second tick.
    void UpdateTime(bool isCurMap, bool isActivityScene, const std::string& activityId);

    void AddServerTimeListener();
    void RemoveServerTimeListener();
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;
};
