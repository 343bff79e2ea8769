#pragma once
// The population manager of a map scene: the component on the scene object "NPCManager". It
// creates every person, keeps the live ones by id and takes them off the map when they leave.
// Its static instance is a separate manager, on no scene object, that makes the figures shown in
// UI windows.
//
// On the map it also decides who comes: guests on a half-second tick from the rows of
// "HotelAIFactory" (NPCManagerSpawn.cpp), staff in step with the hired counts, the managers,
// and new way points when regions are built (NPCManagerStaff.cpp).
#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/NewNPCType.h"
#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class RowData;
class NewNPCBase;
class ActionBase;
class RegionData;

class NPCManager : public engine::Component, public IMsgReceiver {
public:
    static NPCManager& GetInstance();
    // The next GetInstance makes a new static instance (the process-wide reset).
    static void ResetForTests();

    // Creates one character at the born point (may be null) and returns it, or null when no
    // body fits. isCompany: the caller forms a group and starts the character itself.
    NewNPCBase* NewEntrance(NewNPCType npcType, engine::SceneObject* bornPoint, const RowData* actionRowData,
                            const std::string& age, const std::string& sex, int proplenum, bool isCompany,
                            bool isUIWindiwManager, const std::string& liveroomName);
    // The same at a random free way point of the type in the region (not taken), with neither
    // the UI-window flag nor a room.
    NewNPCBase* NewEntrance(NewNPCType npcType, const std::string& regionName, int pointType,
                            const RowData* actionRowData, const std::string& age, const std::string& sex,
                            int proplenum, bool isCompany, bool isUIWindiwManager, const std::string& liveroomName);
    // Returns a character's models to the pools and destroys its bubble holder.
    void RecycleChild(NewNPCBase* newCustom);
    // "Msg_LeaveSceneEvent" [id]: the character, and the members still walking with a leaving
    // leader, go back to the pools and off the map.
    void NewLeave(const std::vector<std::any>& args);

    void Awake() override;
    // The spawn tick.
    void Update() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    engine::Ref<engine::SceneObject> npcParent;
    int idCount = -1;
    // Weak handles: a character destroyed by others (a window figure going with its page) is
    // forgotten at the next creation.
    std::map<int, engine::Ref<NewNPCBase>> newCustomList;

    // ---- Guests: spawning and groups ----
    using RoleList = std::vector<std::vector<std::string>>;  // [age, sex] per member

    // Creates a group of one to three at point and starts every member on actionRowData.
    // isCompany: the members walk with the leader (startCompany) rather than on their own.
    void NewFormTheCompany(NewNPCType newcustomType, engine::SceneObject* point, const RowData* actionRowData,
                           const RoleList& roleTypeList, bool resourceInCar, bool isCompany,
                           const std::string& liveRoomName);
    // The role codes of a "role_type" cell ('&' between members, '#' between alternatives).
    static RoleList GetRefreshNPCType(const std::string& roletype);
    // [age, sex] of a role code; empty (logged) for an unknown code.
    static std::vector<std::string> GetNPCRoleType(const std::string& rolytypestr);
    // The messages the manager subscribes to, in order.
    static const std::vector<std::string>& SubscribedMessages();

    engine::RoutineHandle onReceiveBuildFun;  // the pending way-point routine
    std::map<std::string, std::vector<const RowData*>> factoryList;  // by scene_id, table order
    std::vector<const RowData*> curSceneFactoryList;           // general rows of the map
    std::vector<const RowData*> curRefreshResidentList;        // group "1"
    std::vector<const RowData*> curFirstRefreshResidentList;   // group "2": room pre-fill
    float updateCountDownTime = 0;
    float residentRefreshTime = 0;  // 0: not read yet
    float curResidentRefreshTime = 0;
    float touristRefreshTime = 0;   // 0: not read yet
    float curTouristRefreshTime = 0;

private:
    NewNPCBase* Entrance(NewNPCType npcType, engine::SceneObject* bornPoint, const RowData* actionRowData,
                         bool isCompany, const std::string& age, const std::string& sex, int proplenum,
                         bool isUIWindiwManager, const std::string& liveroomName);
    void SetNPCProperty(engine::SceneObject& npc, engine::SceneObject* bornPoint);
    NewNPCBase& AddAction(engine::SceneObject& obj, NewNPCType newcustomType);
    void NewInitNPC(NewNPCType npcType, ActionBase& npcAction, int id, engine::SceneObject* bornPoint);
    engine::Transform& NpcParent();
    // Recycles the character's models and destroys its root; the registry entry stays.
    void TakeOffMap(NewNPCBase& npc);

    // Subscribes to the spawning's messages, has the area registry listen for its queue message
    // and registers the sounds; undone, with the routines stopped, when the manager goes.
    void AwakeSpawn();
    void DestroySpawn();
    void LoadAIData();
    void InitFactoryList();
    void GetCurSceneFactoryList();
    // Checks out every room of the map that no live guest of this manager holds.
    void FreeRoomsOfGuestsGone();
    void FirstRefreshResident();
    void RefreshResidenmtFixedPoint(const RowData* rowData, const std::string& roomName);
    void NewNPCAction();
    void LoopRefreshResidentList();
    void LoopRefreshNPCList();
    bool JudgeResidentTimeInterval(const RowData* rowData);
    bool JudgeTouristTimeInterval(const RowData* rowData);
    void SwitRefreshNPCType(const std::string& identification, const RowData* rowData);
    void RefreshResident(const RowData* rowData);
    void RefreshTourist(const RowData* rowData);

    // ---- Staff, managers and map events ----
    void MsguUpdateEmployNum(const std::string& regionName, int sum);
    void RefreshEmployeeFixedPoint(const RowData* rowData, int num);
    void RefreshEmployee(const RowData* rowData);
    engine::Routine IE_RefreshEmployee(RoleList roleTypeList, std::shared_ptr<RegionData> rd, const RowData* rowData);
    void RefreshManager(const std::string& regionName);
    void RefreshManager(const RowData* rowData);
    void MsgBuildRegion(const std::vector<std::any>& args);
    void MsgModelUpgrade(const std::vector<std::any>& args);
    engine::Routine OnReceiveBuild(std::string regionName, bool isBuild);
    // The staff row supplying the region, or null.
    const RowData* StaffRow(const std::string& regionName) const;
    // Handles the messages of the spawning and staff parts; false when msgName is none of them.
    bool OnSpawnMsg(const std::string& msgName, const std::vector<std::any>& args);

    // Rows of a kind the tick does not know, logged once each rather than every tick.
    std::set<const RowData*> unknownTypeLogged;
};
