// The population manager's creation path, registry and recycling: ids from 0 that skip held
// ones and wrap after 1000, the body from the catalogue, the root under "NPCParent", the leave
// that puts every model back and takes a leader's walking members along, and the static
// instance's own registry of window figures.
#include <gtest/gtest.h>

#include <array>

#include <nlohmann/json.hpp>

#include "characters/NPCAction.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Layers.h"
#include "startup/assets/AssetManager.h"
#include "tests/characters/CharactersFixture.h"

namespace {

using Json = nlohmann::ordered_json;
// Copies each pool is expected to hold. Checks count the copies still waiting, so one body out in
// the scene reads as kPool - 1, which is 14.
constexpr int kPool = 15;

// Tests share one small catalogue and one lazily made scene manager. Expectations depend on the
// exact rows in Catalogue, on their order and on the combinations it leaves out, so a new row
// there can change what other tests see.
class NPCManagerTest : public charactertest::CharactersTest {
protected:

    // One "NewNPCInfos" row with its template cached, as the launcher leaves them.
    void Model(const std::string& name, const std::string& type, const std::string& kind,
               const std::string& sex = "-1", const std::string& age = "-1") {
        // One counter numbers the rows of both tables. The nine models take ids 1 to 9, so the
        // first "HotelAIRole" row gets 10.
        const std::string id = std::to_string(++rows);
        tables.Row("NewNPCInfos", id,
                   {{"id", id}, {"des", "x"}, {"name", name}, {"type", type}, {"kind", kind}, {"sex", sex}, {"age", age}});
        const Json root = {{"name", name}, {"children", Json::array({Json{{"name", "Mesh"}}})}};
        auto doc = engine::DocumentAsset::Parse(name, Json{{"kind", "template"}, {"root", root}}.dump());
        // A fatal assertion in a helper returns from the helper only. The test that called it
        // carries on, now without this template in the cache.
        ASSERT_TRUE(doc);
        Brindle::Asset::AssetManager::Instance().pushCache(GameConfigs::GetUIPath(name), doc);
    }
    // Bodies for a man, a girl and a second man; a head, two props, an effect and a shadow.
    void Catalogue() {
        // Order matters here: body_man and body_man2 fit the same age and sex, and the tests
        // expect the earlier one. There is deliberately no adult woman and no boy, since several
        // tests need a request that no body fits.
        Model("body_man", "human", "body", "1", "1");
        Model("body_girl", "human", "body", "0", "0");
        Model("body_man2", "human", "body", "1", "1");
        Model("head_a", "human", "head", "1", "1");
        Model("cup", "item", "item");
        Model("bag", "item", "item");
        Model("EFF_zzz", "eff", "eff");
        Model("shadow", "item", "item");
        Model("NewShadow", "eff", "eff");
        // Base looks of the guests, the staff and the managers made here.
        for (const auto& [code, sex, age] : std::vector<std::array<std::string, 3>>{
                 {"0", "1", "1"}, {"0", "0", "0"}, {"0", "0", "1"}, {"6", "1", "1"}, {"13", "1", "1"}, {"14", "1", "1"},
                 {"15", "1", "1"}}) {
            const std::string id = std::to_string(++rows);
            tables.Row("HotelAIRole", id,
                       {{"id", id}, {"model_ident", code}, {"sex", sex}, {"age", age}, {"role_head", ""},
                        {"role_pic", ""}});
        }
        // The tables have to be installed before Init builds its lists. Of the nine models just
        // the three of kind "body" count towards bodyList; the head, the props and the effects
        // must stay out of it.
        tables.Install();
        NewAIAssetLoad::Init();
        ASSERT_EQ(NewAIAssetLoad::bodyList.size(), 3u);
    }
    // Creates the manager on first use, so a test can set up parents or load a scene beforehand.
    // The pointer is raw: after a scene load it must be set back to nullptr, or the next call
    // hands out a component that went with the old scene.
    NPCManager& Manager() {
        if (!manager) manager = &engine::SceneObject::Create("NPCManager").AddComponent<NPCManager>();
        return *manager;
    }
    // Age comes before sex here, as in NewEntrance, while Model takes sex before age. The defaults
    // ask for a lone adult man, who gets body_man.
    NewNPCBase* Resident(NPCManager& m, engine::SceneObject* born = nullptr, bool isCompany = false,
                         const std::string& age = "1", const std::string& sex = "1") {
        return m.NewEntrance(NewNPCType::resident, born, nullptr, age, sex, 1, isCompany, false, "");
    }
    // Fires the event directly instead of going through a character's LeaveScene, which lets a
    // test send an id that nobody holds or send the same id twice.
    void Leave(int id) { MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LeaveSceneEvent, {id}); }
    // Inactive copies of the template waiting in its pool.
    static int Pooled(const std::string& name) {
        engine::SceneObject* root = engine::SceneObject::Find("ObjectsPool");
        if (!root) return 0;
        int n = 0;
        // A copy counts as waiting when it lies directly under "ObjectsPool", is inactive and is
        // not marked for destruction. Copies that were handed out fail this, and a missing pool
        // root gives 0.
        for (const auto& c : root->Children()) n += c->Name() == name && !c->IsDestroying() && !c->ActiveSelf();
        return n;
    }
    // Counts live children of "NPCParent" whose name starts with the prefix. An empty prefix
    // matches each child, so Roots("") == 0 means that no character root is left there.
    static int Roots(const std::string& prefix) {
        engine::SceneObject* parent = engine::SceneObject::Find("NPCParent");
        int n = 0;
        if (parent)
            for (const auto& c : parent->Children()) n += c->Name().rfind(prefix, 0) == 0 && !c->IsDestroying();
        return n;
    }

    int rows = 0;
    NPCManager* manager = nullptr;
};

TEST_F(NPCManagerTest, ACharacterGetsAnIdABodyARootUnderNPCParentAndItsRecords) {
    Catalogue();
    auto& equip = engine::SceneObject::Create("EquipParent");
    // "EquipParent" and "PointParent" share one position, so a local position copied from a born
    // point gives the same world position under "NPCParent". Here (5, 0, -3) plus (2, 0.7, 4) is
    // (7, 0.7, 1) for both.
    equip.transform().SetPosition({5, 0, -3});
    auto& points = engine::SceneObject::Create("PointParent");
    points.transform().SetPosition({5, 0, -3});
    auto& born = engine::SceneObject::Create("lobby00", &points.transform());
    born.transform().SetLocalPosition({2, 0.7f, 4});

    NPCManager& m = Manager();
    NewNPCBase* npc = m.NewEntrance(NewNPCType::tourist, &born, nullptr, "0", "0", 3, false, false, "room_2");
    ASSERT_NE(npc, nullptr);
    engine::SceneObject& root = npc->gameObject();
    EXPECT_EQ(root.Name(), "tourist0");
    // The counter holds the last id handed out, not the next one. A fresh manager's first
    // character therefore has id 0 and leaves the counter at 0.
    EXPECT_EQ(m.idCount, 0);
    ASSERT_EQ(m.newCustomList.size(), 1u);
    EXPECT_EQ(m.newCustomList.at(0).Get(), npc);
    EXPECT_NE(dynamic_cast<NPCAction*>(npc), nullptr);
    EXPECT_EQ(npc->GetCurCustomType(), NewNPCType::tourist);

    // Under "NPCParent" at the EquipParent, standing on the born point.
    engine::SceneObject* parent = root.ParentObject();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Name(), "NPCParent");
    EXPECT_EQ(m.npcParent.Get(), parent);
    EXPECT_EQ(parent->transform().Position(), (engine::Vector3{5, 0, -3}));
    EXPECT_EQ(root.transform().LocalPosition(), (engine::Vector3{2, 0.7f, 4}));
    EXPECT_EQ(root.transform().Position(), born.transform().Position());

    // The first fitting body of the catalogue, as the root's first child.
    ASSERT_GE(root.transform().ChildCount(), 1);
    engine::SceneObject& body = root.transform().GetChild(0)->gameObject();
    EXPECT_EQ(body.Name(), "body_girl");
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_EQ(body.transform().LocalPosition(), (engine::Vector3{}));
    // The body is one of the pooled copies moved under the root, not a new object, so exactly one
    // is missing from its pool.
    EXPECT_EQ(Pooled("body_girl"), kPool - 1);
    // Root and body are checked separately, because a layer set on the root alone would leave the
    // visible model on its old layer.
    const int water = engine::Layers::NameToLayer("Water");
    EXPECT_EQ(root.Layer(), water);
    EXPECT_EQ(body.Layer(), water);
    EXPECT_TRUE(root.ActiveSelf());
    auto* agent = root.GetComponent<engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->enabled());
    EXPECT_EQ(agent->baseOffset, 0);

    EXPECT_EQ(npc->npcProperty.NewID, 0);
    EXPECT_EQ(npc->npcProperty.NewNpcType, NewNPCType::tourist);
    EXPECT_EQ(npc->npcProperty.CurNpcSex, "0");
    EXPECT_EQ(npc->npcProperty.CurNpcAge, "0");
    EXPECT_EQ(npc->npcData.StartPoint.Get(), &born);
    EXPECT_EQ(npc->npcData.PeopleNum, 3);
    EXPECT_EQ(npc->npcData.LiveRoomName, "room_2");
    EXPECT_FALSE(npc->npcGameState.IsUIWindowManager);
    // On its own: its own leader, and started.
    EXPECT_TRUE(npc->npcGameState.IsLeader);
    EXPECT_EQ(npc->npcGameComponent.NpcParent.Get(), &root);
    EXPECT_EQ(npc->npcGameComponent.MoveTranBody.Get(), &body);

    // Without a born point the root stays at the origin of "NPCParent"; the parent is shared.
    NewNPCBase* second = Resident(m);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject().Name(), "resident1");
    EXPECT_EQ(second->gameObject().ParentObject(), parent);
    EXPECT_EQ(second->gameObject().transform().LocalPosition(), (engine::Vector3{}));
    EXPECT_FALSE(second->npcData.StartPoint);
    EXPECT_TRUE(second->npcData.LiveRoomName.empty());
    EXPECT_EQ(second->gameObject().transform().GetChild(0)->gameObject().Name(), "body_man");

    // Moves just the counter. The registry holds two characters, yet the next id is 12, so ids
    // follow the counter and not the registry's size.
    m.idCount = 11;
    NewNPCBase* twelfth = Resident(m);
    ASSERT_NE(twelfth, nullptr);
    EXPECT_EQ(twelfth->gameObject().Name(), "resident12");
    EXPECT_FALSE(world.Log().Contains("Error!"));
}

TEST_F(NPCManagerTest, AGroupMemberIsNeitherLeaderNorStarted) {
    Catalogue();
    // Age "1" with sex "0" asks for an adult woman. The attempt still uses up an id, which is why
    // the later check reads the member's NewID instead of assuming 0.
    NewNPCBase* member = Resident(Manager(), nullptr, true, "1", "0");
    EXPECT_EQ(member, nullptr);  // no adult woman in the catalogue
    EXPECT_TRUE(world.Log().Contains("Error! npcName is null"));
    member = Resident(Manager(), nullptr, true);
    ASSERT_NE(member, nullptr);
    // With isCompany set, creation stops after registering the character. Its start is left to the
    // code that forms the group, so the leader flag is unset and NpcParent, which a lone character
    // has at once, is still empty.
    EXPECT_FALSE(member->npcGameState.IsLeader);
    EXPECT_FALSE(member->npcGameComponent.NpcParent);
    EXPECT_EQ(Manager().newCustomList.count(member->npcProperty.NewID), 1u);
}

TEST_F(NPCManagerTest, TheBodyIsTheFirstCatalogueEntryOfTheAgeAndSex) {
    Catalogue();
    struct Case {
        const char* age;
        const char* sex;
        const char* body;  // nullptr: none fits
    };
    // Age and sex must both match a body exactly. The third and fourth cases each match a body in
    // one value but not in both, and neither "2" nor an empty string acts as a wildcard.
    const Case cases[] = {{"1", "1", "body_man"}, {"0", "0", "body_girl"}, {"0", "1", nullptr}, {"1", "0", nullptr},
                          {"2", "2", nullptr},    {"", "", nullptr}};
    NPCManager& m = Manager();
    int expectedId = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.age) + "/" + c.sex);
        // The log is emptied for each case, otherwise an error from an earlier case would satisfy
        // the check of a later one.
        world.Log().Clear();
        const size_t held = m.newCustomList.size();
        NewNPCBase* npc = Resident(m, nullptr, false, c.age, c.sex);
        // The two fitting cases take ids 0 and 1, and the four failing ones still move the counter
        // to 2, 3, 4 and 5. Gaps in the ids are therefore normal, and the counter doesn't tell how
        // many characters exist.
        ++expectedId;  // the counter moves on also when nothing is made
        EXPECT_EQ(m.idCount, expectedId);
        if (c.body) {
            ASSERT_NE(npc, nullptr);
            EXPECT_EQ(npc->gameObject().transform().GetChild(0)->gameObject().Name(), c.body);
            EXPECT_EQ(m.newCustomList.size(), held + 1);
        } else {
            EXPECT_EQ(npc, nullptr);
            EXPECT_TRUE(world.Log().Contains("Error! npcName is null"));
            EXPECT_EQ(m.newCustomList.size(), held);
            // A failed creation must not leave a half-made root in the scene under the name it
            // would have had.
            EXPECT_EQ(engine::SceneObject::Find("resident" + std::to_string(expectedId)), nullptr);
        }
    }
    // body_man2 fits "1"/"1" as well as body_man does but stands later in the catalogue. Its full
    // pool shows that it was not drawn.
    EXPECT_EQ(Pooled("body_man2"), kPool);
}

TEST_F(NPCManagerTest, AnEmptyCatalogueMakesNobody) {
    // A row in an unrelated table lets the install go through with no model rows present.
    tables.Row("Other", "1", {{"id", "1"}});
    tables.Install();
    EXPECT_EQ(Resident(Manager()), nullptr);
    EXPECT_TRUE(world.Log().Contains("Error!bodyList is null"));
    EXPECT_TRUE(Manager().newCustomList.empty());
    EXPECT_EQ(Manager().idCount, 0);
}

TEST_F(NPCManagerTest, ABodyWhosePoolIsGoneMakesNobody) {
    Catalogue();
    // Pools emptied when a map was left, before a map scene made them again.
    ObjectPoolManager::Instance().Clear();
    // Objects are destroyed at the end of a step, so the emptied pools are gone only after it. The
    // catalogue stays filled, which is why the logged error can still name body_man.
    world.Step();
    NPCManager& m = Manager();
    EXPECT_EQ(Resident(m), nullptr);
    EXPECT_TRUE(world.Log().Contains("Error! no pooled body body_man"));
    EXPECT_TRUE(m.newCustomList.empty());
    EXPECT_EQ(Roots(""), 0);
    // Roots looks under "NPCParent" only. This search also finds a root that was created and then
    // left somewhere else in the scene.
    EXPECT_EQ(engine::SceneObject::Find("resident0"), nullptr);
}

TEST_F(NPCManagerTest, IdsSkipHeldOnesAndTheCounterWrapsAtTheLeaveAfter1000) {
    Catalogue();
    NPCManager& m = Manager();
    // Takes ids 0, 1 and 2, which stay held until the end of the test.
    for (int i = 0; i < 3; ++i) ASSERT_NE(Resident(m), nullptr);
    m.idCount = 999;
    NewNPCBase* high = Resident(m);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->npcProperty.NewID, 1000);
    EXPECT_EQ(high->gameObject().Name(), "resident1000");

    high->LeaveScene();
    // The wrap happens on a leave, not on a creation: a counter of 1000 or more goes back to 0,
    // while 999 is left alone, as the end of the test shows.
    EXPECT_EQ(m.idCount, 0);
    EXPECT_EQ(m.newCustomList.count(1000), 0u);
    // 1 and 2 are still held.
    NewNPCBase* next = Resident(m);
    ASSERT_NE(next, nullptr);
    // The counter is raised before use, so after the wrap the search starts at 1. It finds 1 and 2
    // held and settles on 3. Giving out a held id would overwrite another character's entry in the
    // registry.
    EXPECT_EQ(next->npcProperty.NewID, 3);
    EXPECT_EQ(next->gameObject().Name(), "resident3");

    // A leave for an id nobody holds changes nothing but the wrap.
    m.idCount = 1500;
    Leave(77);
    EXPECT_EQ(m.idCount, 0);
    EXPECT_EQ(m.newCustomList.size(), 4u);
    m.idCount = 999;
    Leave(77);
    EXPECT_EQ(m.idCount, 999);
}

TEST_F(NPCManagerTest, TheLeaveRecyclesEveryModelAndDestroysTheBubbleHolder) {
    Catalogue();
    NPCManager& m = Manager();
    NewNPCBase* stays = Resident(m);
    NewNPCBase* npc = Resident(m);
    ASSERT_TRUE(stays && npc);
    engine::SceneObject& root = npc->gameObject();
    auto& pool = ObjectPoolManager::Instance();
    // What the looks, props, effects and bubbles attach over a character's life.
    auto attach = [&](const std::string& name, engine::Vector3 at) {
        engine::SceneObject* o = pool.GetObject(name);
        o->transform().SetParent(&root.transform(), false);
        o->transform().SetLocalPosition(at);
        return engine::Ref<engine::SceneObject>(o);
    };
    NPCGameComponent& parts = npc->npcGameComponent;
    parts.MoveTranHead = attach("head_a", {0, 1.6f, 0});
    // Two props, so that a leave which returned just the first of the list would show up in the
    // pool counts.
    parts.curItemList = {attach("cup", {0.3f, 1, 0}), attach("bag", {-0.3f, 1, 0})};
    parts.EffTran = attach("EFF_zzz", {0, 2, 0});
    parts.ShadowTran = attach("shadow", {0, 0.01f, 0});
    // The bubble holder is created here and belongs to no pool, so the leave has to destroy it
    // instead of putting it back.
    auto& bubbles = engine::SceneObject::Create("bubbleparent", &root.transform());
    parts.BubbleParent = engine::Ref<engine::SceneObject>(bubbles);
    npc->npcData.BaseHead = "NPC_tou_nan_daren";
    npc->npcData.BaseBody = "M_nan_daren";
    const engine::Ref<engine::SceneObject> body = parts.MoveTranBody;
    ASSERT_TRUE(body);
    // Moves and turns the body so that the reset can be seen. A copy pooled with this rotation
    // would carry its 45 degrees over to the next character that draws it.
    body->transform().SetLocalPosition({0, 0.2f, 0});
    body->transform().SetLocalEulerAngles({0, 45, 0});
    // Copied before the leave, because the leave clears the field and the model could no longer be
    // reached through it.
    const engine::Ref<engine::SceneObject> head = parts.MoveTranHead;
    const engine::Ref<NewNPCBase> gone(npc);

    // Listens before LeaveScene is called. The character announces its leave by firing the event
    // with its id, and the manager does the recycling in answer, so exactly one event is expected
    // and it carries a plain int.
    worldtest::BusRecorder bus({GameEvents::Msg_LeaveSceneEvent});
    npc->LeaveScene();
    ASSERT_EQ(bus.Count(GameEvents::Msg_LeaveSceneEvent), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args.at(0)), 1);
    EXPECT_EQ(m.newCustomList.count(1), 0u);
    EXPECT_EQ(m.newCustomList.count(0), 1u);
    // Back in their pools at once; the body's reference stays, the others are cleared.
    for (const char* name : {"head_a", "cup", "bag", "EFF_zzz", "shadow"}) EXPECT_EQ(Pooled(name), kPool) << name;
    EXPECT_EQ(Pooled("body_man"), kPool - 1);  // one still walks
    EXPECT_EQ(parts.MoveTranBody.Get(), body.Get());
    EXPECT_EQ(body->transform().LocalRotation(), engine::Quaternion::Identity());
    EXPECT_FALSE(parts.MoveTranHead);
    EXPECT_TRUE(parts.curItemList.empty());
    EXPECT_FALSE(parts.EffTran);
    EXPECT_FALSE(parts.ShadowTran);
    EXPECT_TRUE(npc->npcData.BaseHead.empty());
    EXPECT_TRUE(npc->npcData.BaseBody.empty());
    // Destruction is only marked at this point. Until the next Step the root, the character and
    // its parts can still be read, which the checks above rely on; after the Step just the
    // references may be used.
    EXPECT_TRUE(bubbles.IsDestroying());
    EXPECT_TRUE(root.IsDestroying());

    world.Step();
    EXPECT_FALSE(gone);
    // Had the body or head still hung on the root when it was destroyed, they would have gone with
    // it and their pools would have shrunk.
    EXPECT_TRUE(body);  // the pooled models outlive the root
    EXPECT_TRUE(head);
    EXPECT_EQ(Pooled("body_man"), kPool - 1);
    EXPECT_EQ(Roots("resident"), 1);

    // A second leave for the same id finds nobody.
    Leave(1);
    world.Step();
    EXPECT_EQ(m.newCustomList.size(), 1u);
    EXPECT_EQ(m.newCustomList.at(0).Get(), stays);
    EXPECT_EQ(Pooled("body_man"), kPool - 1);
    EXPECT_EQ(Roots("resident"), 1);
    EXPECT_FALSE(world.Log().Contains("Error"));
    EXPECT_FALSE(world.Log().Contains("in its pool already"));
}

TEST_F(NPCManagerTest, ALeavingLeaderTakesAlongOnlyTheMembersStillWalkingWithIt) {
    Catalogue();
    NPCManager& m = Manager();
    NewNPCBase* leader = Resident(m);
    NewNPCBase* walking = Resident(m, nullptr, true);
    NewNPCBase* split = Resident(m, nullptr, true);
    NewNPCBase* waiting = Resident(m, nullptr, true);
    ASSERT_TRUE(leader && walking && split && waiting);
    // As the group formation does: members started, in their company states.
    for (NewNPCBase* member : {walking, split, waiting}) {
        // Members were made with isCompany set and so were not started. Each is started by hand
        // before joining the list, and the three company states are set afterwards, since they
        // decide who goes along.
        member->Entrance(NewNPCType::resident, nullptr, "1", "1");
        leader->AddMemberList(member);
    }
    walking->npcGameState.CurCompanyType = CompanyType::startCompany;
    split->npcGameState.CurCompanyType = CompanyType::endCompany;
    waiting->npcGameState.CurCompanyType = CompanyType::waitCompanyPeople;
    const engine::Ref<NewNPCBase> leaderRef(leader), walkingRef(walking), splitRef(split), waitingRef(waiting);
    const int bodiesOut = kPool - Pooled("body_man");
    // One body each for the leader and the three members, so 11 of 15 are waiting.
    ASSERT_EQ(bodiesOut, 4);

    leader->LeaveScene();
    world.Step();
    EXPECT_FALSE(leaderRef);
    EXPECT_FALSE(walkingRef);
    ASSERT_TRUE(splitRef);
    ASSERT_TRUE(waitingRef);
    // The leader and the member in startCompany are gone, while those in endCompany and
    // waitCompanyPeople stay registered with their bodies. Two copies came back, so 13 are
    // waiting.
    EXPECT_EQ(m.newCustomList.size(), 2u);
    EXPECT_EQ(m.newCustomList.count(split->npcProperty.NewID), 1u);
    EXPECT_EQ(m.newCustomList.count(waiting->npcProperty.NewID), 1u);
    EXPECT_EQ(Pooled("body_man"), kPool - 2);

    // A member that is not a leader takes nobody along.
    split->AddMemberList(waiting);
    // The list now holds a member in startCompany, which a leader would take along. With the flag
    // false just this one character goes, and the pool rises from 13 to 14.
    split->npcGameState.IsLeader = false;
    waiting->npcGameState.CurCompanyType = CompanyType::startCompany;
    split->LeaveScene();
    world.Step();
    EXPECT_FALSE(splitRef);
    EXPECT_TRUE(waitingRef);
    EXPECT_EQ(Pooled("body_man"), kPool - 1);
}

TEST_F(NPCManagerTest, TheStaticInstanceKeepsItsOwnRegistryAndForgetsFiguresGoneWithTheirPage) {
    Catalogue();
    auto& scenes = world.Engine().Scenes();
    scenes.Register("Level1", [](engine::Scene&) {});
    ASSERT_TRUE(scenes.LoadScene("Level1"));
    world.Step();
    // Made after the scene has loaded, so the manager and its characters belong to "Level1" and go
    // when it is loaded again.
    NPCManager& map = Manager();
    ASSERT_NE(Resident(map), nullptr);

    NPCManager& ui = NPCManager::GetInstance();
    EXPECT_EQ(&ui, &NPCManager::GetInstance());
    // The last true marks the character as a figure for a window, and it ends up in
    // IsUIWindowManager.
    NewNPCBase* figure = ui.NewEntrance(NewNPCType::buildmanager, nullptr, nullptr, "1", "1", 1, false, true, "");
    ASSERT_NE(figure, nullptr);
    // Both managers hand out id 0, since each has its own counter and registry. An id therefore
    // identifies a character only together with its manager.
    EXPECT_EQ(figure->npcProperty.NewID, 0);
    EXPECT_EQ(figure->gameObject().Name(), "buildmanager0");
    EXPECT_TRUE(figure->npcGameState.IsUIWindowManager);
    EXPECT_EQ(ui.newCustomList.size(), 1u);
    EXPECT_EQ(map.newCustomList.size(), 1u);
    ASSERT_TRUE(ui.npcParent);
    EXPECT_NE(ui.npcParent, map.npcParent);
    EXPECT_EQ(ui.npcParent->Name(), "NPCParent");

    // The leave reaches the scene's manager only.
    Leave(0);
    // The static instance does not listen for the event. If it did, this leave, meant for the
    // map's character 0, would also remove the window figure with the same id.
    EXPECT_TRUE(map.newCustomList.empty());
    EXPECT_EQ(ui.newCustomList.size(), 1u);
    EXPECT_FALSE(figure->gameObject().IsDestroying());

    // The recruiting page moves its figure under its own objects and goes with it.
    auto& page = engine::SceneObject::Create("RecruitPage");
    figure->gameObject().transform().SetParent(&page.transform(), false);
    engine::SceneObject::Destroy(&page);
    world.Step();
    NewNPCBase* next = ui.NewEntrance(NewNPCType::earningsmanager, nullptr, nullptr, "1", "1", 1, false, true, "");
    ASSERT_NE(next, nullptr);
    // The counter goes on to 1, but the entry for id 0, whose figure was destroyed with the page,
    // has been dropped by the time this creation is done. Without that the static instance would
    // collect a dead entry for each closed page.
    EXPECT_EQ(next->npcProperty.NewID, 1);
    ASSERT_EQ(ui.newCustomList.size(), 1u);
    EXPECT_EQ(ui.newCustomList.begin()->second.Get(), next);

    // Its "NPCParent" goes with the scene and is made again in the next one.
    const engine::Ref<engine::SceneObject> oldParent = ui.npcParent;
    ASSERT_TRUE(scenes.LoadScene("Level1"));
    world.Step();
    EXPECT_FALSE(oldParent);
    NewNPCBase* again = ui.NewEntrance(NewNPCType::advertisingmanager, nullptr, nullptr, "1", "1", 1, false, true, "");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(ui.npcParent);
    EXPECT_EQ(again->gameObject().ParentObject(), ui.npcParent.Get());
    // The static instance outlives the scene, so its counter continues at 2 while the figure with
    // id 1 is forgotten together with the old scene.
    EXPECT_EQ(again->npcProperty.NewID, 2);
    EXPECT_EQ(ui.newCustomList.size(), 1u);
}

TEST_F(NPCManagerTest, TheSceneManagerListensFromItsCreationAndForgetsEverybodyWithItsScene) {
    Catalogue();
    NPCManager& m = Manager();
    // Listeners are looked up by their owner. The scene's manager is registered as soon as its
    // component exists, before it has made any character.
    EXPECT_TRUE(MsgDispatcher::GetInstance().Check(GameEvents::Msg_LeaveSceneEvent, &m));
    EXPECT_FALSE(MsgDispatcher::GetInstance().Check(GameEvents::Msg_LeaveSceneEvent, &NPCManager::GetInstance()));
    NewNPCBase* npc = Resident(m);
    ASSERT_NE(npc, nullptr);
    const engine::Ref<NewNPCBase> ref(npc);
    engine::SceneObject::Destroy(&m.gameObject());
    world.Step();
    // The character belongs to the scene, not to the manager: it is not recycled.
    EXPECT_TRUE(ref);
    EXPECT_EQ(Pooled("body_man"), kPool - 1);
    // No manager is left to answer. The destroyed one must have taken its listener away, otherwise
    // the dispatcher would call into a dead object and log a fire error.
    Leave(0);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(world.Log().Contains("fire error"));
}

TEST_F(NPCManagerTest, TheNextMapsManagerStartsAfreshOnRefilledPools) {
    Catalogue();
    auto& scenes = world.Engine().Scenes();
    scenes.Register("Level1", [](engine::Scene&) {});
    ASSERT_TRUE(scenes.LoadScene("Level1"));
    world.Step();
    manager = nullptr;
    ASSERT_NE(Resident(Manager()), nullptr);
    ASSERT_NE(Resident(Manager()), nullptr);

    // Leaving the map empties the pools; the next map scene has them made again.
    ObjectPoolManager::Instance().Clear();
    ASSERT_TRUE(scenes.LoadScene("Level1"));
    world.Step();
    // The old manager was destroyed with its scene. Dropping the pointer makes Manager() create a
    // new one, whose counter starts again at id 0.
    manager = nullptr;
    NewNPCBase* first = Resident(Manager());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().Name(), "resident0");
    EXPECT_EQ(Manager().newCustomList.size(), 1u);
    EXPECT_EQ(Pooled("body_man"), kPool - 1);
    EXPECT_EQ(Roots(""), 1);
}

TEST_F(NPCManagerTest, ARegionPointGivesTheBornPointWithoutTakingIt) {
    Catalogue();
    Open("lobby");
    const int staff = static_cast<int>(NPCPointType::StaffPoint);
    Points("lobby", staff, {{1, 0, 2}});
    PointManager::AddMovePathPoints();
    // Looks the point up whether or not it is in use, so the test has the object to compare with
    // before the manager picks it.
    engine::SceneObject* point = PointManager::GetMovePointTranWhetherOrNotUse("lobby", staff);
    ASSERT_NE(point, nullptr);

    // This form of NewEntrance takes a region name and a point type and finds the born point
    // itself, where the other form is given the object.
    NPCManager& m = Manager();
    NewNPCBase* npc =
        m.NewEntrance(NewNPCType::waiter, "lobby", staff, nullptr, "1", "1", 1, false, true, "room_1");
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->gameObject().Name(), "waiter0");
    EXPECT_EQ(npc->npcData.StartPoint.Get(), point);
    EXPECT_EQ(npc->gameObject().transform().LocalPosition(), point->transform().LocalPosition());
    EXPECT_FALSE(Record(point).useing);
    // The call passed true and "room_1", but neither reaches the character: this form does not
    // carry the window flag or the room over.
    EXPECT_FALSE(npc->npcGameState.IsUIWindowManager);
    EXPECT_TRUE(npc->npcData.LiveRoomName.empty());

    // The first case has a known region with a type it has no point for, the second a region
    // without points. Both must fail in the same way.
    for (const auto& [region, type] : std::vector<std::pair<std::string, int>>{{"lobby", staff + 1}, {"bar", staff}}) {
        SCOPED_TRACE(region);
        world.Log().Clear();
        const int before = m.idCount;
        EXPECT_EQ(m.NewEntrance(NewNPCType::waiter, region, type, nullptr, "1", "1", 1, false, false, ""), nullptr);
        EXPECT_TRUE(world.Log().Contains("NPCManager----->没有找到出生点"));
        // The born point is looked up before an id is taken, so this failure leaves the counter
        // alone. A missing body, in contrast, uses an id up.
        EXPECT_EQ(m.idCount, before);
    }
    EXPECT_EQ(m.newCustomList.size(), 1u);
}

TEST_F(NPCManagerTest, PoolsKeepTheirSizeOverManyArrivalsAndLeavesAcrossTheIdWrap) {
    Catalogue();
    NPCManager& m = Manager();
    int highest = 0;
    // Makes 1200 characters, three per round. Round 0 takes ids 0 to 2 and round 333 takes 999 to
    // 1001; the first leave of that round wraps the counter, and the remaining 66 rounds use ids 1
    // to 198.
    for (int round = 0; round < 400; ++round) {
        std::vector<int> ids;
        for (const char* sex : {"1", "0", "1"}) {
            // Comparing through std::string compares the text and not the pointers. Age follows
            // sex, so each round asks for man, girl, man, all of which the catalogue has.
            NewNPCBase* npc = Resident(m, nullptr, false, sex == std::string("1") ? "1" : "0", sex);
            ASSERT_NE(npc, nullptr);
            engine::SceneObject* shadow = ObjectPoolManager::Instance().GetObject("shadow");
            ASSERT_NE(shadow, nullptr);
            shadow->transform().SetParent(&npc->transform(), false);
            npc->npcGameComponent.ShadowTran = engine::Ref<engine::SceneObject>(shadow);
            ids.push_back(npc->npcProperty.NewID);
            highest = std::max(highest, npc->npcProperty.NewID);
        }
        for (int id : ids) Leave(id);
        // Lets the marked roots be destroyed before the next round. Their models must already be
        // back in the pools, or each round would lose some.
        world.Step();
    }
    EXPECT_GE(highest, 1000);
    // A round can begin with a counter of 999 at most, and three creations then reach 1002 before
    // a leave wraps it.
    EXPECT_LE(highest, 1002);
    EXPECT_LT(m.idCount, 1000);
    EXPECT_TRUE(m.newCustomList.empty());
    EXPECT_EQ(Roots(""), 0);
    // A count below 15 would mean copies lost with their roots, a count above it copies added to
    // the pool.
    for (const char* name : {"body_man", "body_girl", "shadow"}) EXPECT_EQ(Pooled(name), kPool) << name;
    EXPECT_FALSE(world.Log().Contains("Error"));
}

}  // namespace
