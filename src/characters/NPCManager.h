#pragma once
// The population manager of a map scene: the component on the scene object "NPCManager". It
// creates every person, keeps the live ones by id and takes them off the map when they leave.
// Its static instance is a separate manager, on no scene object, that makes the figures shown in
// UI windows.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "characters/NewNPCType.h"
#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class RowData;
class NewNPCBase;
class ActionBase;

class NPCManager : public engine::Component, public IMsgReceiver {
public:
    static NPCManager& GetInstance();
    // Tests: the next GetInstance makes a new static instance.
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
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    engine::Ref<engine::SceneObject> npcParent;
    int idCount = -1;
    // Weak handles: a character destroyed by others (a window figure going with its page) is
    // forgotten at the next creation.
    std::map<int, engine::Ref<NewNPCBase>> newCustomList;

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
};
