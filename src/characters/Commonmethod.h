#pragma once
// Small rules several character parts share: which way points a character holds, where group
// members stand beside their leader or in a queue, which kind a staff name means, a region's
// opening hours and customers served at once, and restarting a pooled effect. No state.
#include <memory>
#include <string>

#include "characters/DutyType.h"
#include "characters/NewNPCType.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class RowData;

class Commonmethod {
public:
    static Commonmethod& GetInstance();

    // False for the shared way-point types nobody holds (Define::NotOccupyPoint).
    bool IsNotOccupy(int targetPiontType) const;
    // Pauses each playing particle system on the object and its active children, then plays
    // every one of them.
    void RestartEff(engine::Transform* tran) const;
    // The region's opening (OnDuty) or closing (OffDuty) time as clock text HHMM, from the
    // first "SceneArea" row of the region: "8_30|22_0" gives "830" and "2200"; a cell without
    // '|' is returned as it is. "" (logged) when there is none.
    std::string GetDutyTime(const std::string& regionName, DutyType dutyType) const;
    // The kind a staff or manager name means; none for others (logged when empty).
    NewNPCType GetNewEmployeeType(const std::string& employeeTypeStr) const;
    // The manager kinds 0 to 3; none (logged) for any other number.
    NewNPCType GetNewManagerType(int ind) const;
    // Where member 1 or 2 of a group stands beside its leader, as a local position under the
    // leader's parent; zero (logged) for another index.
    engine::Vector3 GetMemberPos(engine::Transform* leadertran, int memberListIndex) const;
    // Where member 1 or 2 stands beside queue place posIndex of the queue point.
    engine::Vector3 GetMemberPosByQueue(engine::Transform* pointTran, engine::Vector3 queueDir, int posIndex,
                                        int memberListIndex) const;
    // The "customer_num" of the region's "SceneAreaNumber" row on the current map; 0 (logged
    // when the region has no row on this map) otherwise.
    int GetCustomNumByRegionName(const std::string& regionName) const;
    // The region's "SceneArea" row on the current map, or nullptr; logs nothing.
    const RowData* CurrentSceneAreaRow(const std::string& regionName) const;
    // The "customer_num" of the "SceneAreaNumber" row of that "SceneArea" row; 0 without one.
    int GetCustomNum(const RowData* sceneAreaRow) const;

    // The one orientation convention of member and queue places: the horizontal right of a
    // forward direction (forward +z gives +x, forward +x gives -z), of unit length.
    static engine::Vector3 RightOf(engine::Vector3 forward);

private:
    static inline std::unique_ptr<Commonmethod> instance;
};
