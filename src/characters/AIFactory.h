#pragma once
// The vehicle and visitor spawner of a map scene. It spawns the map's cars from the car rows of
// "HotelAIFactory" on a one-second tick, sends out the trucks once the map has loaded, calls the
// bus on request, and lets the passengers of a vehicle step out through the population manager.
// It also keeps what every vehicle shares: the number of vehicles queued per region and the
// choice of a vehicle's next row.
//
// The queue counts and the instance belong to one map scene: they are forgotten when its
// spawner goes, so no count of a vehicle of an ended map reaches the next.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "characters/NewNPCType.h"
#include "core/ExcelDataHelper.h"
#include "core/IMsgReceiver.h"
#include "core/InsertionOrderedMap.h"
#include "core/TaskletManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class NewNPCBase;
class PointRecord;

class AIFactory : public engine::Component, public IMsgReceiver {
public:
    static constexpr char FactoryTable[] = "HotelAIFactory";
    static constexpr char VehicleTable[] = "HotelAIVehicle";
    static constexpr char RoleTable[] = "HotelAIRole";
    static constexpr int TruckAreaMask = 136;

    // The current map scene's spawner.
    static inline engine::Ref<AIFactory> Instance;
    // Region name to the number of vehicles queued there.
    static inline InsertionOrderedMap<std::string, int> QueueDic;

    // One vehicle of a role code, started on startActionId with the number index; nullptr when
    // the code names no model. speed has no effect.
    engine::Transform* CreateNPC(const std::string& roleType, const std::string& startActionId, float speed, int index);
    // The vehicles of a car or bus row, all numbered 0; the first one made.
    engine::Transform* CreateNPC(const RowData* rowData);

    // The next row of a vehicle whose row actionId has ended: the first nextAction cell, in
    // column order, with a pair whose conditions hold decides; one of its holding pairs drawn
    // uniformly. Empty when no step holds.
    static std::string NextActionId(const std::string& actionId);
    // Adds to the region's count and returns it; counts never go below 0.
    static int UpdateQueueNum(const std::string& regionName, int addNum);
    static int GetQueueNum(const std::string& regionName);

    // The role codes of a "role_type" cell: one '#' set drawn, then one '_' variant of each of
    // its '&' members.
    static std::vector<std::string> DrawRoleCodes(const std::string& roleTypeCell);
    // The group's role text: two adults for 2, three members for any other number.
    static std::string CompanyRoleText(int num);
    // The free get-off point nearest to p in p's region; p's own object when there is none.
    static engine::SceneObject* GetOffPoint(PointRecord* p);
    // The kind of a passenger's role code: 107 sponsor, 108 VIP, any other a resident.
    static NewNPCType VisitorType(const std::string& code);

    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::vector<const RowData*> m_timeRefreshRows;
    InsertionOrderedMap<std::string, int> m_refreshTimeCnt;
    float m_intervalTimeCnt = 0;
    int m_busCustomNum = 0;

protected:
    // A group of residents leaving a car or the bus at point.
    virtual void CreateCompanyCustom(int num, engine::SceneObject* point, const std::string& actionId, bool returnCar);
    // One visitor leaving a car at point, led by itself.
    virtual NewNPCBase* CreateVisitor(NewNPCType type, engine::SceneObject* point, const RowData* actionRow);

private:
    void LoadRows();
    void GetOff(const std::vector<std::any>& args);
    void CallBus(const std::vector<std::any>& args);
    static engine::Routine CreateTruck(engine::Ref<AIFactory> self, std::string roleType, std::string actionId,
                                       float speed, int num);

    bool m_loaded = false;
    std::vector<std::shared_ptr<TaskletManager::TaskState>> m_tasks;
};
