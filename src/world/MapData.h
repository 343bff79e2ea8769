#pragma once
// The client's copy of one map (resort) of the player: cash and stars, regions and the
// totals derived from them, guest rooms, achievement progress, order slots and truck trips,
// the advert double-income buff and the offline figures. The player state keeps one per map;
// records and their regions are shared, so a holder of a replaced record keeps a valid copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BuffData.h"
#include "core/InsertionOrderedMap.h"
#include "production/OrderTransportData.h"
#include "tasks/AchieveGroupData.h"
#include "world/OrderData.h"
#include "world/RegionData.h"
#include "world/WorkType.h"

class MapData {
public:
    using Json = nlohmann::ordered_json;

    bool IsUnLock = false;
    bool IsNewUnlock = false;
    int ChestGoldNum = 0;
    double CashNum = 0;
    std::string MapId = "1";
    int OxygenNum = 0;
    int MaxOxygenNum = 0;
    double ProsperityNum = 0;
    double ProsperityAddNum = 0;
    int StarNum = 0;
    bool IsShowOffline = false;
    double OfflineCashNum = 0;
    double OfflinePay = 0;
    int64_t OfflineSeconds = 0;
    int OfflineTimeHour = 0;
    int OfflineTimeMinute = 0;
    int OfflineTimeSecond = 0;
    InsertionOrderedMap<std::string, int> OfflineUnemployDatas;
    std::vector<std::shared_ptr<RegionData>> RegionDatas;
    double TotalIncome = 0;
    double EmployeePay = 0;
    double GambleIncome = 0;
    double ServiceIncome = 0;
    double ParkIncome = 0;
    int CurrentCapacity = 0;
    int CurrentRoomNum = 0;
    BuffData ADDoubleBuffData;
    Json FinishTasks;  // the finished main-task list as sent, or null
    std::vector<int> FinishedStarRewards;
    Json AchieveDataDic = Json::object();  // counters by target type; null after a bad "v"
    InsertionOrderedMap<std::string, int> BuyedNumDic;
    InsertionOrderedMap<std::string, int> ProductedNumDic;
    // Material id to "gained|held".
    InsertionOrderedMap<std::string, std::string> MaterialDic;
    std::vector<OrderData> orderData;
    std::vector<OrderTransportData> orderTransportDataLs;
    bool IsActivityScene = false;
    int ActivityID = 0;

    // The empty record: locked, map "1", no regions.
    MapData() = default;
    // From a server map record, the region level data (object keyed by region id) and the
    // material data (object keyed by map id, or null). Throws ServerRecordError when a
    // required part is missing or of the wrong kind (a region's level data, "O", "O"."R",
    // "O"."T", an ordinary map's "sr", a key of a region, order slot or truck trip); nothing
    // is stored then, not even the activity fields of the player state.
    MapData(const Json& data, const Json& regionLvData, const Json& materialData);

    // The achievement group in progress; created for the map's first group on first use.
    std::shared_ptr<AchieveGroupData> CurAchieveGroup();
    void SetCurAchieveGroup(std::shared_ptr<AchieveGroupData> group) { m_curAchieveGroup = std::move(group); }

    bool ContrainRegion(const std::string& id, bool contrainBuilding) const;
    int CurEmployNum(const std::string& areaName, WorkType workType) const;
    int TotalEmployNum() const;
    double GetIncomeByType(const std::string& type, int targetValue) const;
    std::vector<std::shared_ptr<RegionData>> GetReadyRoomDatas() const;
    int GetReadyRoomNum() const;
    std::string GetReadyRoomName(int peopleNum, bool markBusy);
    std::string GetDirtyRoomName() const;
    std::string GetDirtyRoomNameByFloorName(int floorNum) const;

    // Room operations: the room is found by name among the regions of the current map.
    void CheckIn(const std::string& regionName);
    void CheckOut(const std::string& regionName);
    void DirtyRoom(const std::string& regionName);
    void ClearRoom(const std::string& regionName);
    void ClearRoomFinish(const std::string& regionName);
    void ClearAllRoom();

    void AddRegion(std::shared_ptr<RegionData> region);
    void AddItem(const std::string& regionId, const ItemData& item);
    void UpdateEmploy(const std::string& regionId, int dayNum, int nightNum);
    void UpdateEmployNum(const std::string& regionId, int addDay, int addNight);
    void UpdateIncomeAndPay();
    void UpdateBaseMapValue();
    void UpdateCapacity();
    void UpdateStarRewards(const Json& srList);
    // A bracketed comma list such as "[1,2,3]".
    void UpdateStarRewards(const std::string& starRewardData);
    void UpdateStarRewards(const char* starRewardData) { UpdateStarRewards(std::string(starRewardData)); }

    void InitAchieveGroup(const Json& data, const std::vector<int>& finishedAchieveGroups,
                          const std::vector<int>& finishedSubAchieve);
    void UpdateAchieveGroups(const std::vector<int>& finishedAchieveGroups);
    void UpdateFinishSubAchieve(const std::vector<int>& finishSubAchieves);
    void UpdateAchieveData(const Json& data);
    void UpdateAchieveData(const std::string& targetType, int num);

    // The half-second tick.
    void UpdateMapTime();
    void OrderTimeUpdate();

private:
    std::shared_ptr<RegionData> FindRegion(const std::string& regionId) const;
    // The group for the first of the map's groups not in the finished list, or the last
    // group marked finished.
    void ChooseAchieveGroup(const std::vector<int>& finishedAchieveGroups, const std::vector<int>& finishedSubAchieve);
    bool IsGuestRoom(const RegionData& region) const;

    std::shared_ptr<AchieveGroupData> m_curAchieveGroup;
};
