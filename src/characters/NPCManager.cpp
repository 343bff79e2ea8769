#include "characters/NPCManager.h"

#include <memory>

#include "characters/NewNPCBase.h"

NPCManager& NPCManager::GetInstance() {
    static std::unique_ptr<NPCManager> instance = std::make_unique<NPCManager>();
    return *instance;
}

// Placeholders until creation and recycling land.
NewNPCBase* NPCManager::NewEntrance(NewNPCType, engine::SceneObject*, const RowData*, const std::string&,
                                    const std::string&, int, bool, bool, const std::string&) {
    return nullptr;
}
NewNPCBase* NPCManager::NewEntrance(NewNPCType, const std::string&, int, const RowData*, const std::string&,
                                    const std::string&, int, bool, bool, const std::string&) {
    return nullptr;
}
void NPCManager::RecycleChild(NewNPCBase*) {}
void NPCManager::NewLeave(const std::vector<std::any>&) {}
bool NPCManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == "Msg_LeaveSceneEvent") NewLeave(args);
    else OnSpawnMsg(msgName, args);
    return false;
}
