// The behaviour base's looks: the first body and head become the base that every call outside a
// special stage restores, props filtered by age and sex, the sleeping effect, bubbles one at a
// time in order, and every missing template, material or row logged and survived.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "characters/ActionBase.h"
#include "characters/CompanyType.h"
#include "core/Define.h"
#include "core/GameConfigs.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentAsset.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "startup/assets/AssetManager.h"
#include "tests/characters/CharactersFixture.h"

namespace {

using Brindle::Asset::AssetManager;
using Json = nlohmann::ordered_json;

// A person whose animation slot plays, as a person's step machine does.
class Person : public ActionBase {
public:
    void SwitAnimState(const std::string& animName, AnimParentType animParentType) override {
        SetAnimAte(animName, animParentType);
    }
};

// Before a test runs, the constructor fills the asset cache, the object pools and the prop rows.
// The order counts: the pools copy the controller, and the two bubble frames fetch M_slot and
// M_frame, so these come first. The tables still have to be installed, by the test itself or
// through Row.
class ActionLooksTest : public charactertest::CharactersTest {
protected:
    ActionLooksTest() {
        std::string error;
        // Six states, each 1 s long, and zhanli as the one played from the start; an animator that
        // was asked for nothing therefore reports zhanli.
        controller = engine::AnimatorController::Parse("Looks", R"({"layers": [{"name": "Base Layer", "default": "zhanli",
            "states": [{"name": "zhanli", "length": 1, "loop": true}, {"name": "xingzou", "length": 1, "loop": true},
                       {"name": "shuijiao", "length": 1, "loop": true}, {"name": "hejiu", "length": 1},
                       {"name": "chifan", "length": 1}, {"name": "saodi", "length": 1}]}]})",
                                                       error);
        EXPECT_TRUE(controller) << error;
        water = engine::Layers::NameToLayer("Water");
        for (const char* m : {"M_first", "M_costume", "M_other", "M_frame", "M_slot"}) Material(m);
        // These carry a picture with their own name, so the picture found in a slot tells which
        // material it was taken from; the ones above have none.
        for (const char* m : {"QW_UI_open", "QW_UI_close", "icon_weixiao"}) Material(m, m);
        for (const char* h : {"head_a", "head_b"}) Pool(h, true);
        for (const char* p : {"cup", "ball", "fork", "broom"}) Pool(p, true);
        Pool(Define::shadowName, false);
        for (const char* e : {"EFF_x", "EFF_shuijiao_daren", "EFF_shuijiao_xiaohai"}) Pool(e, false);
        MoodFrame();
        SpeechBubble();
        // From here on the order is id, age, sex, model, animation. Age 1 is adult and 0 a child,
        // sex 1 male and 0 female, and 2 fits both. So the cup is for adults, the ball for
        // children, the fork for everyone and the broom for women.
        Prop("1", "1", "2", "cup", "hejiu");
        Prop("2", "0", "2", "ball", "");
        Prop("3", "2", "2", "fork", "chifan");
        Prop("4", "1", "0", "broom", "saodi");
    }
    // The pool manager is a singleton, so its pools would otherwise be carried into the next test.
    ~ActionLooksTest() override { ObjectPoolManager::Instance().Clear(); }

    // A material the asset manager holds, optionally with a picture.
    void Material(const std::string& name, const std::string& texture = "") {
        auto m = std::make_shared<engine::Material>("Standard", name);
        if (!texture.empty()) m->SetMainTexture(texture);
        // Stored under the path the code under test asks for, so a load finds it in the cache and
        // needs no file.
        AssetManager::Instance().pushCache(GameConfigs::GetMaterialPath(name),
                                           std::make_shared<engine::ContentAsset<engine::Material>>(name, m));
    }
    // Gives the cached object itself and not a copy, so a test can check that changing a
    // renderer's material left the shared one alone.
    static std::shared_ptr<engine::Material> Shared(const std::string& name) {
        return AssetManager::Instance().LoadAsset<engine::Material>(GameConfigs::GetMaterialPath(name));
    }
    // A pool of three copies of an object made here; `build` dresses the original.
    engine::SceneObject& Pool(const std::string& name, bool animated,
                              const std::function<void(engine::SceneObject&)>& build = nullptr) {
        auto& holder = engine::SceneObject::Create("holder");
        // The holder is switched off before the original is made under it, so the original is not
        // active in the scene while it is dressed.
        holder.SetActive(false);
        auto& made = engine::SceneObject::Create(name, &holder.transform());
        engine::SceneObject::Create("Part", &made.transform());
        if (animated) made.AddComponent<engine::Animator>().SetController(controller);
        // Runs before Init, so that the copies made there carry what it adds.
        if (build) build(made);
        ObjectPoolManager::Instance().Init(&made, 3, "");
        engine::SceneObject::Destroy(&holder);
        return made;
    }
    void MoodFrame() {
        Pool(Define::moodFrameStr, false, [this](engine::SceneObject& o) {
            o.AddComponent<engine::Renderer>().SetSharedMaterials({Shared("M_slot")});
        });
    }
    void SpeechBubble() {
        Pool(Define::bubbleFrameStr, false, [this](engine::SceneObject& o) {
            auto& a = engine::SceneObject::Create("QW1_qipao002", &o.transform());
            auto& b = engine::SceneObject::Create("QW1_qipao009", &a.transform());
            // Two slots: the frame's own look in the first, and the second for the picture.
            b.AddComponent<engine::Renderer>().SetSharedMaterials({Shared("M_frame"), Shared("M_slot")});
        });
    }
    void Prop(const std::string& id, const std::string& age, const std::string& sex, const std::string& model,
              const std::string& anim) {
        tables.Row("HotelAIProp", id, {{"id", id}, {"age", age}, {"sex", sex}, {"model_name", model}, {"animate_name", anim}});
    }
    // Adds a step; fetch rows with Row() once every step is in (adding rows moves earlier ones).
    std::string Step(const std::string& id, worldtest::Cells cells) {
        cells.push_back({"action_id", id});
        for (const char* c : {"animate_name", "prop_id", "effect_name", "bubble_name", "bubble_time"}) {
            // A column the test left out is written as an empty cell, so the row has every column
            // listed here; a value the test gave is kept.
            bool has = false;
            for (const auto& [k, v] : cells) has = has || k == c;
            if (!has) cells.push_back({c, ""});
        }
        tables.Row("HotelAIAction", id, cells);
        return id;
    }
    const RowData* Row(const std::string& id) {
        tables.Install();
        return Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", id);
    }

    // A person with a body whose "Mesh" shows the template's material, set up as at entrance.
    Person& Make(const std::string& age = "1", const std::string& sex = "1", const std::string& name = "npc") {
        auto& root = engine::SceneObject::Create(name);
        auto& body = engine::SceneObject::Create("NPC_body", &root.transform());
        auto& mesh = engine::SceneObject::Create("Mesh", &body.transform());
        // A material used nowhere else, so a body that was not changed can be told from one that
        // was.
        mesh.AddComponent<engine::Renderer>().SetSharedMaterial(std::make_shared<engine::Material>("Standard", "M_template"));
        root.AddComponent<engine::Animator>().SetController(controller);
        Person& p = root.AddComponent<Person>();
        // Age and sex are set before Init and decide later which props and which sleep effect fit.
        p.npcProperty.CurNpcAge = age;
        p.npcProperty.CurNpcSex = sex;
        p.Init();
        return p;
    }
    // The body's material, without the suffix of the renderer's own copy.
    static std::string BodyMaterial(Person& p) {
        auto* r = p.npcGameComponent.MoveTranBody->transform().Find("Mesh")->gameObject().GetComponent<engine::Renderer>();
        const std::string name = r->sharedMaterial() ? r->sharedMaterial()->name : "";
        return name.substr(0, name.find(' '));
    }
    static std::string State(engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).name : "<none>"; }
    static std::vector<std::string> Items(Person& p) {
        std::vector<std::string> out;
        for (const auto& i : p.npcGameComponent.curItemList) out.push_back(i ? i->Name() : "<gone>");
        return out;
    }
    static int Pooled(const std::string& name) {
        // Copies at rest are inactive children of ObjectsPool. One handed out is active under its
        // character and drops out of the count: of three copies, one in use leaves 2. Without the
        // pool root the answer is 0.
        engine::SceneObject* root = engine::SceneObject::Find("ObjectsPool");
        int n = 0;
        if (root)
            for (const auto& c : root->Children()) n += c->Name() == name && !c->IsDestroying() && !c->ActiveSelf();
        return n;
    }
    std::string Shown(Person& p) {
        engine::SceneObject* b = p.npcGameComponent.bubbleTran.Get();
        return b ? b->Name() : "";
    }

    std::shared_ptr<engine::AnimatorController> controller;
    int water = -1;
};

TEST_F(ActionLooksTest, TheFirstBodyIsTheBaseAndACostumeReplacesItOnlyInASpecialStage) {
    tables.Install();
    Person& p = Make();
    // No base is set yet, so the first look is taken as BaseBody, even outside a special stage.
    p.ChangeBodyModel("M_first");
    EXPECT_EQ(p.npcData.BaseBody, "M_first");
    EXPECT_EQ(BodyMaterial(p), "M_first");
    EXPECT_EQ(p.npcGameComponent.MoveTranBody->Layer(), water);

    // Outside a special stage any look asked for brings the base back.
    p.ChangeBodyModel("M_other");
    EXPECT_EQ(BodyMaterial(p), "M_first");
    EXPECT_EQ(p.npcGameComponent.MoveTranBody->transform().Find("Mesh")->gameObject().Layer(), water);

    p.npcGameState.IsSpecialStage = true;
    // Inside a special stage the asked look is worn, but BaseBody stays M_first; that is what the
    // call after the stage goes back to.
    p.ChangeBodyModel("M_costume");
    EXPECT_EQ(BodyMaterial(p), "M_costume");
    p.ChangeBodyModel("M_costume");  // already worn: kept as it is
    EXPECT_EQ(BodyMaterial(p), "M_costume");
    EXPECT_EQ(p.npcData.BaseBody, "M_first");

    p.npcGameState.IsSpecialStage = false;
    p.ChangeBodyModel("M_anything");
    EXPECT_EQ(BodyMaterial(p), "M_first");

    // Nothing asked, a missing material, no body: the look stays.
    p.ChangeBodyModel("");
    p.npcGameState.IsSpecialStage = true;
    // The stage flag is needed here: outside it the call would bring back M_first and the missing
    // material would not be asked for.
    p.ChangeBodyModel("M_none");
    EXPECT_TRUE(world.Log().Contains("Error! ob is null bodyStr is: M_none___" + GameConfigs::GetMaterialPath("M_none")));
    EXPECT_EQ(BodyMaterial(p), "M_first");
    p.npcGameComponent.MoveTranBody = nullptr;
    p.ChangeBodyModel("M_costume");
    EXPECT_TRUE(world.Log().Contains("Error! MoveTranBody is null"));
}

TEST_F(ActionLooksTest, TheFirstHeadIsTheBaseAndEveryReplacedHeadGoesBackToItsPool) {
    tables.Install();
    Person& p = Make();
    p.ChangeHeadModel("head_a");
    engine::SceneObject* head = p.npcGameComponent.MoveTranHead.Get();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->transform().Parent(), &p.transform());
    EXPECT_EQ(head->transform().LocalPosition(), (engine::Vector3{}));
    EXPECT_EQ(head->Layer(), water);
    // The layer is set on the head's children as well as on the head itself.
    EXPECT_EQ(head->transform().Find("Part")->gameObject().Layer(), water);
    EXPECT_EQ(p.npcGameComponent.headanimator.Get(), head->GetComponent<engine::Animator>());
    EXPECT_EQ(p.npcGameComponent.headanimator->speed, 1.5f);
    EXPECT_EQ(p.npcData.BaseHead, "head_a");
    EXPECT_EQ(Pooled("head_a"), 2);

    p.ChangeHeadModel("head_b");
    // Outside a special stage head_b is not put on; the base head comes back, as with the body.
    EXPECT_EQ(p.npcGameComponent.MoveTranHead->Name(), "head_a");
    EXPECT_EQ(Pooled("head_a"), 2);  // one went back, one came out
    p.npcGameState.IsSpecialStage = true;
    p.ChangeHeadModel("head_b");
    EXPECT_EQ(p.npcGameComponent.MoveTranHead->Name(), "head_b");
    EXPECT_EQ(Pooled("head_a"), 3);

    // A head nobody ships: logged, and the character goes on without one.
    p.ChangeHeadModel("head_none");
    EXPECT_TRUE(world.Log().Contains("Error! ob is null, path is " + GameConfigs::GetUIPath("head_none")));
    EXPECT_FALSE(p.npcGameComponent.MoveTranHead);
    EXPECT_FALSE(p.npcGameComponent.headanimator);
    // The old head is returned to its pool although the new one could not be made, so the
    // character is left without a head and not with a stale one.
    EXPECT_EQ(Pooled("head_b"), 3);
    p.SetHeadAnimation("xingzou");  // nothing to play on
}

TEST_F(ActionLooksTest, TheShadowIsMadeOnceAtTheRootAndAMissingOneIsLogged) {
    tables.Install();
    Person& p = Make();
    p.InitShadowTran();
    engine::SceneObject* shadow = p.npcGameComponent.ShadowTran.Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->transform().Parent(), &p.transform());
    EXPECT_EQ(shadow->transform().LocalScale(), (engine::Vector3{2, 2, 2}));
    // A second call finds the shadow already there and makes no other.
    p.InitShadowTran();
    EXPECT_EQ(p.npcGameComponent.ShadowTran.Get(), shadow);

    // With the pools cleared there is no shadow to copy, so the next character's call has to log
    // and go on.
    ObjectPoolManager::Instance().Clear();
    Person& q = Make("1", "1", "other");
    q.InitShadowTran();
    EXPECT_TRUE(world.Log().Contains("Error! obj is null, path is " + GameConfigs::GetUIPath("NewShadow")));
    EXPECT_FALSE(q.npcGameComponent.ShadowTran);
}

TEST_F(ActionLooksTest, PropsOfSeveralIdsAreThoseThatFitTheCharactersAgeAndSex) {
    Step("10", {{"prop_id", "1#2#3#4"}, {"animate_name", "xingzou"}});
    Step("11", {{"prop_id", "4"}, {"animate_name", "zhanli"}});
    const RowData* several = Row("10");
    const RowData* single = Row("11");
    // With several ids each prop is tested for fit, and the first that fits gives the animation
    // for body, head and props. The man gets cup and fork and plays the cup's hejiu, not the
    // fork's chifan. The girl's first fit is the ball, which names none, so the step's xingzou is
    // played. With one id the step's own animation counts: the boy's broom plays zhanli, not its
    // saodi.
    const struct {
        const char* who;
        const char* age;
        const char* sex;
        const RowData* row;
        std::vector<std::string> props;
        const char* state;  // on the props and on the body
    } cases[] = {
        {"a man", "1", "1", several, {"cup", "fork"}, "hejiu"},          // the first that fits chooses
        {"a woman", "1", "0", several, {"cup", "fork", "broom"}, "hejiu"},
        {"a girl", "0", "0", several, {"ball", "fork"}, "xingzou"},       // the ball has no animation of its own
        {"a boy, one id", "0", "1", single, {"broom"}, "zhanli"},         // one id is taken without the test
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Person& p = Make(c.age, c.sex, c.who);
        p.ChangeHeadModel("head_a");
        p.SetItemProp(c.row);
        // The props were already set going by SetItemProp; with NPC this call covers the body and
        // the head.
        p.SetAnimation(c.row, ActionBase::AnimParentType::NPC);
        EXPECT_EQ(Items(p), c.props);
        for (const auto& item : p.npcGameComponent.curItemList) {
            EXPECT_EQ(item->transform().Parent(), &p.transform());
            EXPECT_EQ(item->Layer(), water);
            auto* animator = item->GetComponent<engine::Animator>();
            EXPECT_EQ(State(animator), c.state) << item->Name();
            EXPECT_EQ(animator->speed, 1.5f);
        }
        EXPECT_EQ(p.npcGameComponent.itemAnimatorList.size(), c.props.size());
        EXPECT_EQ(State(p.npcGameComponent.animator.Get()), c.state);
        EXPECT_EQ(State(p.npcGameComponent.headanimator.Get()), c.state);
    }

    // The next row's props replace them, and the old ones go back to their pools.
    Person& p = Make("1", "1", "again");
    p.SetItemProp(several);
    // Counted just before the change, because the persons above still hold cups; the difference
    // shows the one that came back.
    const int cups = Pooled("cup");
    p.SetItemProp(single);
    EXPECT_EQ(Items(p), std::vector<std::string>{"broom"});
    EXPECT_EQ(Pooled("cup"), cups + 1);
}

TEST_F(ActionLooksTest, AStepWithoutPropsAnimatesBodyAndHeadAndLeavesThePropsAlone) {
    Step("20", {{"prop_id", "1"}, {"animate_name", "hejiu"}});
    Step("21", {{"animate_name", "xingzou"}});
    const RowData* drink = Row("20");
    const RowData* walk = Row("21");
    Person& p = Make();
    p.ChangeHeadModel("head_a");
    p.SetItemProp(drink);
    engine::Animator* cup = p.npcGameComponent.curItemList.front()->GetComponent<engine::Animator>();
    ASSERT_EQ(State(cup), "hejiu");
    // Without a prop id even the call aimed at the props leaves them alone, so the cup goes on
    // with hejiu.
    p.SetAnimation(walk, ActionBase::AnimParentType::Item);
    p.SetAnimation(walk, ActionBase::AnimParentType::NPC);
    EXPECT_EQ(State(cup), "hejiu");
    EXPECT_EQ(State(p.npcGameComponent.animator.Get()), "xingzou");
    EXPECT_EQ(State(p.npcGameComponent.headanimator.Get()), "xingzou");

    p.ReduceNPCStandStage();
    EXPECT_EQ(State(cup), "zhanli");
    EXPECT_EQ(State(p.npcGameComponent.animator.Get()), "zhanli");
    // An unknown target is logged, and zhanli stays although xingzou was asked for.
    p.SetAnimAte("xingzou", static_cast<ActionBase::AnimParentType>(7));
    EXPECT_TRUE(world.Log().Contains("Set Anim Failed!"));
    EXPECT_EQ(State(p.npcGameComponent.animator.Get()), "zhanli");
}

// A step that names no animation (a leave step, a prop row without one) keeps what body, head
// and props play, and asks no animator for a state of no name.
TEST_F(ActionLooksTest, AStepWithoutAnAnimationKeepsWhatPlaysAndLogsNothing) {
    Step("25", {{"prop_id", "1"}, {"animate_name", "hejiu"}});
    Step("26", {});
    Step("27", {{"prop_id", "2"}});
    // The same id twice makes this a list, so it goes through the test for fit, while row 27 with
    // one id does not; the ball names no animation either way.
    Step("28", {{"prop_id", "2#2"}});
    const RowData* drink = Row("25");
    const struct {
        const char* step;
        ActionBase::AnimParentType on;
    } cases[] = {
        {"26", ActionBase::AnimParentType::NPC},
        {"27", ActionBase::AnimParentType::Item},
        {"28", ActionBase::AnimParentType::NPC},
        {"28", ActionBase::AnimParentType::Item},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.on == ActionBase::AnimParentType::NPC ? " on the person" : " on the props"));
        Person& p = Make("0", "1");  // a child: the ball fits
        p.ChangeHeadModel("head_a");
        // The cup is for adults, but a single id is not tested, so the child gets it and plays
        // hejiu as the starting state.
        p.SetItemProp(drink);
        p.SetAnimation(drink, ActionBase::AnimParentType::NPC);
        engine::Animator* cup = p.npcGameComponent.curItemList.front()->GetComponent<engine::Animator>();
        ASSERT_EQ(State(cup), "hejiu");
        ASSERT_EQ(State(p.npcGameComponent.animator.Get()), "hejiu");
        // Cleared after the set-up, so the check for "ignored" sees just what the step under test
        // wrote.
        world.Log().Clear();
        p.SetAnimation(Row(c.step), c.on);
        EXPECT_EQ(State(cup), "hejiu");
        EXPECT_EQ(State(p.npcGameComponent.animator.Get()), "hejiu");
        EXPECT_EQ(State(p.npcGameComponent.headanimator.Get()), "hejiu");
        EXPECT_FALSE(world.Log().Contains("ignored"));
        engine::SceneObject::Destroy(&p.gameObject());
        world.Step();
    }
}

TEST_F(ActionLooksTest, MissingRowsAndTemplatesAreLoggedAndTheStepGoesOn) {
    Step("30", {{"prop_id", "9"}});
    // The id stands twice to make it a list; a single 4 would be taken without the test for fit,
    // and the man would get the broom.
    Step("31", {{"prop_id", "4#4"}, {"animate_name", "xingzou"}});
    // Fits everyone, but no pool or asset has its model.
    Prop("8", "2", "2", "item_none", "");
    Step("32", {{"prop_id", "8"}});
    const RowData* noRow = Row("30");
    const RowData* noFit = Row("31");
    const RowData* noTemplate = Row("32");
    Person& p = Make();  // a man: the broom does not fit him

    p.SetItemProp(noRow);
    EXPECT_TRUE(world.Log().Contains("Error! curPropRowData is null"));
    p.SetItemProp(noTemplate);
    EXPECT_TRUE(world.Log().Contains("Error! ob is null, path is " + GameConfigs::GetUIPath("item_none")));
    EXPECT_TRUE(p.npcGameComponent.curItemList.empty());

    // A known state, so the check below shows that when no prop fits, the step's own xingzou is
    // not played either.
    p.SetBodyAnimation("zhanli");
    p.SetItemProp(noFit);
    EXPECT_TRUE(p.npcGameComponent.curItemList.empty());
    p.SetAnimation(noFit, ActionBase::AnimParentType::NPC);
    EXPECT_TRUE(world.Log().Contains("Error! nextPropID is null"));
    EXPECT_EQ(State(p.npcGameComponent.animator.Get()), "zhanli");

    for (const auto& call : std::vector<std::function<void()>>{
             [&] { p.SetItemProp(nullptr); }, [&] { p.SetAnimation(nullptr, ActionBase::AnimParentType::NPC); },
             [&] { p.SetEff(nullptr); }, [&] { p.SetBubbleStage(nullptr); }}) {
        // The log is emptied for each call, so every one of the four has to write the error
        // itself.
        world.Log().Clear();
        call();
        EXPECT_TRUE(world.Log().Contains("Error! rowData is null"));
    }
}

TEST_F(ActionLooksTest, ASleepingStepShowsTheSleepEffectOfTheCharactersAge) {
    Step("40", {{"animate_name", "shuijiao"}, {"effect_name", "EFF_x"}});
    Step("41", {{"animate_name", "shuijiao"}});
    Step("42", {{"animate_name", "zhanli"}, {"effect_name", "EFF_x"}});
    const RowData* sleep = Row("40");
    const RowData* sleepNoEffect = Row("41");
    const RowData* other = Row("42");
    // The row's effect name decides whether there is an effect; a sleeping character then gets the
    // one for its age in its place. EFF_x in row 40 becomes EFF_shuijiao_daren for an adult, while
    // row 41, asleep but without a name, shows none.
    const struct {
        const char* who;
        const char* age;
        const RowData* row;
        const char* effect;  // empty: none
    } cases[] = {
        {"an adult asleep", "1", sleep, "EFF_shuijiao_daren"},
        {"a child asleep", "0", sleep, "EFF_shuijiao_xiaohai"},
        {"asleep without an effect", "1", sleepNoEffect, ""},
        {"awake", "0", other, "EFF_x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Person& p = Make(c.age, "1", c.who);
        p.SetEff(c.row);
        engine::SceneObject* fx = p.npcGameComponent.EffTran.Get();
        EXPECT_EQ(fx ? fx->Name() : "", c.effect);
        if (!fx) continue;
        EXPECT_TRUE(fx->ActiveSelf());
        EXPECT_EQ(fx->transform().Parent(), &p.transform());
        EXPECT_EQ(fx->transform().LocalPosition(), (engine::Vector3{}));
    }

    // A step without an effect takes the current one off and back to its pool.
    Person& p = Make("1", "1", "waking");
    p.SetEff(sleep);
    // Taken while the effect is shown, so giving it back raises the number by one.
    const int pooled = Pooled("EFF_shuijiao_daren");
    p.SetEff(sleepNoEffect);
    EXPECT_FALSE(p.npcGameComponent.EffTran);
    EXPECT_EQ(Pooled("EFF_shuijiao_daren"), pooled + 1);
}

TEST_F(ActionLooksTest, AnEffectWithoutAPoolIsLoadedAndALateLoadNeverTouchesACharacterThatLeft) {
    // A template the asset manager holds arrives at once.
    auto doc = engine::DocumentAsset::Parse("EFF_loaded", Json{{"kind", "template"}, {"root", Json{{"name", "EFF_loaded"}}}}.dump());
    ASSERT_TRUE(doc);
    // Held under the UI path and in no pool, so SetEff has to go through the asset manager to get
    // it.
    AssetManager::Instance().pushCache(GameConfigs::GetUIPath("EFF_loaded"), doc);
    Step("50", {{"effect_name", "EFF_loaded"}});
    Step("51", {{"effect_name", "EFF_none"}});
    const RowData* loaded = Row("50");
    const RowData* missing = Row("51");
    Person& p = Make();
    p.SetEff(loaded);
    ASSERT_TRUE(p.npcGameComponent.EffTran);
    EXPECT_EQ(p.npcGameComponent.EffTran->transform().Parent(), &p.transform());

    // Loads that look in the (empty) streaming assets answer in a later frame.
    AssetManager::Instance().InitMode(Brindle::Asset::AssetLoadMode::LocalAssetBundler, -1, 100);
    const std::string error = "obj is null,effectName is:EFF_none    GameConfigs.GetUIPath(effectName) is:" +
                              GameConfigs::GetUIPath("EFF_none");
    p.SetEff(missing);
    // Holds at once, before an answer can have come; the error must appear frames later.
    EXPECT_FALSE(p.npcGameComponent.EffTran);
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains(error); }, 30, 20000));

    // The load of a character that left answers first and is dropped; the one asked after it
    // still arrives.
    Person& gone = Make("1", "1", "gone");
    gone.SetEff(missing);
    engine::SceneObject::Destroy(&gone.gameObject());
    world.Step();
    world.Log().Clear();
    p.SetEff(missing);
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains(error); }, 30, 20000));
    // Ten more frames give a late second answer room to show up. The count stays 1, the error of p
    // alone, so the load of the character that left wrote nothing.
    world.Step(10);
    EXPECT_EQ(world.Log().Count(error), 1u);
}

TEST_F(ActionLooksTest, BubblesShowOneAtATimeInOrderEachForItsOwnTime) {
    tables.Install();
    Person& p = Make();
    // Turned away from the default so that the fixed 225 degrees of the bubble carrier, checked
    // below, cannot come from the character's own rotation.
    p.transform().SetEulerAngles({0, 90, 0});
    Step("60", {{"bubble_name", "QW_UI_open"}, {"bubble_time", "1"}});
    Step("61", {{"bubble_name", ""}, {"bubble_time", "5"}});  // no bubble
    p.SetBubbleStage(Row("60"));
    p.SetBubbleStage(Row("61"));
    p.SetBubbleStage("icon_weixiao", "0.5");
    // Three calls, two entries: row 61 has a time but no name and is not queued.
    ASSERT_EQ(p.npcData.BubbleList.size(), 2u);

    world.Step();
    // A QW_UI name gets the speech frame, an icon name the mood frame further down.
    ASSERT_EQ(Shown(p), Define::bubbleFrameStr);
    engine::SceneObject* speech = p.npcGameComponent.bubbleTran.Get();
    engine::SceneObject* carrier = p.npcGameComponent.BubbleParent.Get();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->Name(), "bubbleparent");
    EXPECT_EQ(speech->transform().Parent(), &carrier->transform());
    EXPECT_EQ(speech->transform().LocalPosition(), (engine::Vector3{0, 1.7f, 0}));
    EXPECT_EQ(speech->Layer(), water);
    EXPECT_NEAR(carrier->transform().EulerAngles().y, 225, 1e-3) << "whichever way the character faces";
    // These are the renderer's own copies. The picture goes into the second slot of the speech
    // frame; the first keeps the frame's look.
    auto slots = speech->transform().Find("QW1_qipao002/QW1_qipao009")->gameObject().GetComponent<engine::Renderer>()->materials();
    EXPECT_EQ(slots[1]->mainTexture(), "QW_UI_open");
    EXPECT_EQ(slots[0]->mainTexture(), "");
    EXPECT_EQ(Shared("QW_UI_open")->mainTexture(), "QW_UI_open");
    EXPECT_EQ(Shared("M_slot")->mainTexture(), "") << "the shared slot material stays as it was";

    // 1 s is 32 frames, counted from the frame it appeared in.
    world.Step(30);
    // Frames 2 to 31 have run; with 31/32 s gone the bubble still shows, and the next frame makes
    // the second full.
    EXPECT_EQ(Shown(p), Define::bubbleFrameStr);
    world.Step();
    EXPECT_EQ(Shown(p), "");
    EXPECT_FALSE(speech->ActiveSelf()) << "back in its pool";
    // The next bubble does not take over in the frame that ends the last one but in the one after.
    world.Step();
    ASSERT_EQ(Shown(p), Define::moodFrameStr);
    engine::SceneObject* mood = p.npcGameComponent.bubbleTran.Get();
    EXPECT_NEAR(mood->transform().LocalPosition().y, 1.7f, 1e-5);
    EXPECT_EQ(mood->GetComponent<engine::Renderer>()->materials()[0]->mainTexture(), "icon_weixiao");
    // 0.5 s is 16 frames, and the one in which the bubble appeared was the first, so 15 remain.
    world.Step(15);
    EXPECT_EQ(Shown(p), "");
    EXPECT_TRUE(p.npcData.BubbleList.empty());
    EXPECT_FALSE(p.npcGameState.IsPlayBubble);
    EXPECT_EQ(p.npcData.CurBubbleTime, 0);
    EXPECT_FALSE(world.Log().Contains("Error!"));
}

TEST_F(ActionLooksTest, AnUnknownBubbleShowsNothingAndStillHoldsTheQueueForItsTime) {
    tables.Install();
    Person& p = Make();
    // Frame 1 takes up the unknown bubble, which blocks the queue for 16 frames. Frame 17 shows
    // and drops QW_UI_close, frame 18 QW_UI_open, and frame 19 brings the mood frame of
    // icon_shengqi. An entry leaves the list when its time is over, which gives the sizes 3, 2 and
    // 1 below.
    p.SetBubbleStage("QW_UI_nothing", "0.5");
    p.SetBubbleStage("QW_UI_close", "0");  // shown and gone in one frame
    p.SetBubbleStage("QW_UI_open", "x");   // an unreadable time is 0
    p.SetBubbleStage("icon_shengqi", "1");  // no material: the frame shows without its picture
    world.Step();
    EXPECT_TRUE(world.Log().Contains("Error! not found bubble By List"));
    EXPECT_EQ(Shown(p), "");
    EXPECT_TRUE(p.npcGameState.IsPlayBubble);
    world.Step(15);
    EXPECT_EQ(p.npcData.BubbleList.size(), 3u);
    world.Step();
    EXPECT_EQ(p.npcData.BubbleList.size(), 2u);
    EXPECT_EQ(Shown(p), "");
    // All three copies are at rest, so the bubble with time 0 gave its frame back in the same step
    // that took it.
    EXPECT_EQ(Pooled(Define::bubbleFrameStr), 3);
    world.Step();
    EXPECT_EQ(p.npcData.BubbleList.size(), 1u);
    world.Step();
    EXPECT_EQ(Shown(p), Define::moodFrameStr);
    EXPECT_TRUE(world.Log().Contains("Error! mat is null, path is " + GameConfigs::GetMaterialPath("icon_shengqi")));

    // Without frame templates nothing shows, and the queue still moves on.
    world.Step(32);
    // The 32 frames before this let the 1 s of icon_shengqi run out, so the bubble queued next is
    // taken up in the single step below.
    ObjectPoolManager::Instance().Clear();
    p.SetBubbleStage("QW_UI_open", "0");
    world.Log().Clear();
    world.Step();
    EXPECT_TRUE(world.Log().Contains("Error! ob is null, path is " + GameConfigs::GetUIPath(Define::bubbleFrameStr)));
    EXPECT_TRUE(p.npcData.BubbleList.empty());
}

TEST_F(ActionLooksTest, AGroupThatMovesTogetherStandsTogether) {
    tables.Install();
    Person& leader = Make("1", "1", "leader");
    Person& a = Make("1", "0", "a");
    Person& b = Make("0", "0", "b");
    leader.npcGameState.IsLeader = true;
    leader.npcData.memberList = {engine::Ref<ActionBase>(a), engine::Ref<ActionBase>(b)};
    a.SetBodyAnimation("xingzou");
    b.SetBodyAnimation("xingzou");
    // With either of these types the call changes nothing; a still walks.
    for (CompanyType type : {CompanyType::endCompany, CompanyType::none}) {
        leader.npcGameState.CurCompanyType = type;
        leader.ReduceNPCStandStageByCompany();
        EXPECT_EQ(State(a.npcGameComponent.animator.Get()), "xingzou");
    }
    leader.npcGameState.CurCompanyType = CompanyType::startCompany;
    // The entry of b stays in memberList with no object behind it, and the call has to cope with
    // that and still stop a.
    engine::SceneObject::Destroy(&b.gameObject());
    world.Step();
    leader.ReduceNPCStandStageByCompany();
    EXPECT_EQ(State(a.npcGameComponent.animator.Get()), "zhanli");
}

}  // namespace
