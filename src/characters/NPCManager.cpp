/*
 * Creates characters around pooled body models, keeps them in a registry by id and takes them off
 * the map again. Both NewEntrance overloads lead to the private Entrance, which picks a free id,
 * borrows a body, builds a root around it, sets up navigation and the action component, registers
 * the character and starts it unless its group will. A leave message brings the id back to
 * NewLeave, which returns the models to the pool before the root they hang under is destroyed. The
 * registry holds weak handles, so a found entry may still refer to a character that has gone.
 */
#include "characters/NPCManager.h"

#include <algorithm>
#include <memory>

#include "characters/NPCAction.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Layers.h"
#include "engine/core/ProcessState.h"

ENGINE_COMPONENT(NPCManager);

namespace {

// A leave once the counter has come this far sends it back to 0.
constexpr int kIdWrap = 1000;

std::unique_ptr<NPCManager>& StaticInstance() {
    static std::unique_ptr<NPCManager> instance;
    return instance;
}

engine::ProcessState::Slot& ResetSlot() {
    static engine::ProcessState::Slot slot("NPCManager", [] { NPCManager::ResetForTests(); });
    return slot;
}

// Resolves the handle first, so an empty or dead one is skipped. The handle itself stays set;
// callers drop it.
void Recycle(const engine::Ref<engine::SceneObject>& obj) {
    if (engine::SceneObject* o = obj.Get()) ObjectPoolManager::Instance().Recycle(o);
}

void ResetPosition(const engine::Ref<engine::SceneObject>& obj) {
    if (engine::SceneObject* o = obj.Get()) o->transform().SetLocalPosition({});
}

}  // namespace

NPCManager& NPCManager::GetInstance() {
    auto& instance = StaticInstance();
    if (!instance) {
        // The reset slot is armed only when an instance is made, and ResetForTests disarms it
        // again after dropping that instance.
        instance = std::make_unique<NPCManager>();
        ResetSlot().Arm();
    }
    return *instance;
}

void NPCManager::ResetForTests() {
    StaticInstance().reset();
    ResetSlot().Disarm();
}

void NPCManager::Awake() {
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_LeaveSceneEvent, this);
    AwakeSpawn();
}

void NPCManager::OnDestroy() {
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_LeaveSceneEvent, this);
    DestroySpawn();
    // The characters go with the scene, models and all: nothing to recycle.
    newCustomList.clear();
}

// Leaves are handled here and everything else goes to OnSpawnMsg, whose answer is ignored: the bus
// gets false in either case.
bool NPCManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_LeaveSceneEvent) NewLeave(args);
    else OnSpawnMsg(msgName, args);
    return false;
}

NewNPCBase* NPCManager::NewEntrance(NewNPCType npcType, engine::SceneObject* bornPoint, const RowData* actionRowData,
                                    const std::string& age, const std::string& sex, int proplenum, bool isCompany,
                                    bool isUIWindiwManager, const std::string& liveroomName) {
    return Entrance(npcType, bornPoint, actionRowData, isCompany, age, sex, proplenum, isUIWindiwManager,
                    liveroomName);
}

NewNPCBase* NPCManager::NewEntrance(NewNPCType npcType, const std::string& regionName, int pointType,
                                    const RowData* actionRowData, const std::string& age, const std::string& sex,
                                    int proplenum, bool isCompany, bool, const std::string&) {
    // Looked up before Entrance runs, so a region without a point uses up no id.
    engine::SceneObject* point = PointManager::GetMovePointTran(regionName, pointType, false);
    if (!point) {
        engine::Log::Warning("NPCManager----->没有找到出生点");
        return nullptr;
    }
    return Entrance(npcType, point, actionRowData, isCompany, age, sex, proplenum, false, "");
}

NewNPCBase* NPCManager::Entrance(NewNPCType npcType, engine::SceneObject* bornPoint, const RowData* actionRowData,
                                 bool isCompany, const std::string& age, const std::string& sex, int proplenum,
                                 bool isUIWindiwManager, const std::string& liveroomName) {
    // Characters destroyed by others no longer hold their ids.
    std::erase_if(newCustomList, [](const auto& entry) { return !entry.second; });
    // Steps at least once, then past ids still in use: with idCount at 4 and ids 5 and 6 live, the
    // new id is 7. Dead entries must be purged first or their ids would be skipped too. A failure
    // below leaves the counter advanced but registers nothing.
    do {
        ++idCount;
    } while (newCustomList.count(idCount));
    const int id = idCount;

    const auto& bodies = NewAIAssetLoad::bodyList;
    if (bodies.empty()) {
        engine::Log::Error("Error!bodyList is null");
        return nullptr;
    }
    // Age and sex are compared as text and the first matching entry wins, so a pair absent from
    // the list creates no character.
    const auto fits =
        std::find_if(bodies.begin(), bodies.end(), [&](const NewNPCInfos& e) { return e.age == age && e.sex == sex; });
    if (fits == bodies.end()) {
        engine::Log::Error("Error! npcName is null");
        return nullptr;
    }
    engine::SceneObject* body = ObjectPoolManager::Instance().GetObject(fits->name);
    if (!body) {
        engine::Log::Error("Error! no pooled body " + fits->name);
        return nullptr;
    }

    engine::SceneObject& root = engine::SceneObject::Create(NewNPCTypeName(npcType) + std::to_string(id));
    // The body goes under the root before SetNPCProperty, which gives its layer to the children
    // present at that moment. Its local pose is cleared so that it stands exactly on the root.
    body->transform().SetParent(&root.transform(), false);
    body->transform().SetLocalPosition({});
    body->transform().SetLocalRotation(engine::Quaternion::Identity());
    SetNPCProperty(root, bornPoint);
    NewNPCBase& npc = AddAction(root, npcType);

    if (!liveroomName.empty()) npc.npcData.LiveRoomName = liveroomName;
    npc.npcData.PeopleNum = proplenum;
    NewInitNPC(npcType, npc, id, bornPoint);
    npc.npcProperty.CurNpcSex = sex;
    npc.npcProperty.CurNpcAge = age;
    npc.npcGameState.IsUIWindowManager = isUIWindiwManager;

    // Registered before it starts: a first row that leaves at once must find it to take it off.
    newCustomList.emplace(id, engine::Ref<NewNPCBase>(npc));
    if (!isCompany) {
        // On its own: its own leader, started at once. Group members are started by their group.
        npc.npcGameState.IsLeader = true;
        // Sex comes before age here, the reverse of this function's own parameters; both are
        // strings, so a swap would still compile.
        npc.Entrance(npcType, actionRowData, sex, age);
    }
    return &npc;
}

void NPCManager::SetNPCProperty(engine::SceneObject& npc, engine::SceneObject* bornPoint) {
    npc.transform().SetParent(&NpcParent(), false);
    auto& agent = npc.GetOrAddComponent<engine::NavAgent>();
    // The agent stays off while the root is placed and is switched on once it stands at the born
    // point. Without a born point the root keeps its local position under the parent.
    agent.SetEnabled(false);
    agent.baseOffset = 0;
    // Way points hang under a parent at the same place as this one: local positions agree.
    if (bornPoint) npc.transform().SetLocalPosition(bornPoint->transform().LocalPosition());
    agent.SetEnabled(true);
    npc.SetActive(true);
    // A negative result from the name lookup is raised to layer 0.
    const int water = std::max(engine::Layers::NameToLayer(Define::LayerName::water), 0);
    npc.SetLayer(water);
    for (const auto& child : npc.Children()) child->SetLayer(water);
}

NewNPCBase& NPCManager::AddAction(engine::SceneObject& obj, NewNPCType newcustomType) {
    NewNPCBase& action = obj.GetOrAddComponent<NPCAction>();
    action.SetCurNpcType(newcustomType);
    return action;
}

void NPCManager::NewInitNPC(NewNPCType npcType, ActionBase& npcAction, int id, engine::SceneObject* bornPoint) {
    npcAction.npcProperty.NewID = id;
    npcAction.npcProperty.NewNpcType = npcType;
    npcAction.npcData.StartPoint = engine::Ref<engine::SceneObject>(bornPoint);
}

engine::Transform& NPCManager::NpcParent() {
    if (!npcParent) {
        // Made again when the old one went with its scene.
        engine::SceneObject& parent = engine::SceneObject::Create(Define::ParentName::npc_parent);
        // Without an EquipParent in the scene the new parent stays where it was created.
        if (engine::SceneObject* equip = engine::SceneObject::Find("EquipParent"))
            parent.transform().SetPosition(equip->transform().Position());
        npcParent = engine::Ref<engine::SceneObject>(parent);
    }
    return npcParent->transform();
}

void NPCManager::NewLeave(const std::vector<std::any>& args) {
    // The first argument must hold an int: an empty list or another type throws. An unknown id
    // passes straight on to the counter check.
    const int id = std::any_cast<int>(args.at(0));
    auto it = newCustomList.find(id);
    if (it != newCustomList.end()) {
        if (NewNPCBase* npc = it->second.Get()) {
            if (npc->npcGameState.IsLeader) {
                // A copy, so that taking members off cannot disturb the walk.
                const auto members = npc->GetMemberList();
                for (const auto& ref : members) {
                    ActionBase* member = ref.Get();
                    // Members whose company has ended stay on the map and leave later under their
                    // own ids.
                    if (!member || member->npcGameState.CurCompanyType != CompanyType::startCompany) continue;
                    auto held = newCustomList.find(member->npcProperty.NewID);
                    // An id alone is not proof, since ids are used again and each manager numbers
                    // its own characters. The entry must point at this very member before it is
                    // taken off.
                    if (held == newCustomList.end() || held->second.Get() != member) continue;
                    TakeOffMap(*held->second.Get());
                    newCustomList.erase(held);
                }
            }
            TakeOffMap(*npc);
        }
        // Erased by key, which does nothing if the entry has already gone. This also clears an
        // entry whose character was destroyed elsewhere.
        newCustomList.erase(id);
    }
    // Entrance steps before it uses the counter, so the next id tried after a wrap is 1, and ids
    // still live are passed over.
    if (idCount >= kIdWrap) idCount = 0;
}

void NPCManager::TakeOffMap(NewNPCBase& npc) {
    // Models go back first: destroying the root would take the pooled body under it along.
    RecycleChild(&npc);
    engine::SceneObject::Destroy(&npc.gameObject());
}

void NPCManager::RecycleChild(NewNPCBase* newCustom) {
    if (!newCustom) return;
    NPCGameComponent& parts = newCustom->npcGameComponent;
    if (engine::SceneObject* body = parts.MoveTranBody.Get()) {
        body->transform().SetLocalPosition({});
        body->transform().SetLocalRotation(engine::Quaternion::Identity());
        ObjectPoolManager::Instance().Recycle(body);
    }
    ResetPosition(parts.MoveTranHead);
    Recycle(parts.MoveTranHead);
    // The handle is dropped because the pool may hand this head to another character next.
    parts.MoveTranHead.Reset();
    for (const auto& item : parts.curItemList) {
        ResetPosition(item);
        Recycle(item);
    }
    parts.curItemList.clear();
    ResetPosition(parts.EffTran);
    Recycle(parts.EffTran);
    parts.EffTran.Reset();
    Recycle(parts.ShadowTran);
    parts.ShadowTran.Reset();
    // Not pooled.
    if (engine::SceneObject* bubbles = parts.BubbleParent.Get()) engine::SceneObject::Destroy(bubbles);
    // The first look belonged to the models just returned, so its names are forgotten with them.
    newCustom->npcData.BaseHead.clear();
    newCustom->npcData.BaseBody.clear();
}
