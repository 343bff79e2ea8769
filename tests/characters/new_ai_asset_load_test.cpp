// The character catalogue: rows of "NewNPCInfos" to entries per kind and pools of 15, the rows
// it refuses or skips, a missing table, and the pools made again for a new map scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameConfigs.h"
#include "core/ObjectPoolManager.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/SceneManager.h"
#include "startup/assets/AssetManager.h"
#include "tests/characters/CharactersFixture.h"

namespace {

using Json = nlohmann::ordered_json;

class NewAIAssetLoadTest : public charactertest::CharactersTest {
protected:
    // A template in the asset manager's cache, as the launcher's preloading leaves it.
    void Cached(const std::string& name) {
        auto doc = engine::DocumentAsset::Parse(
            name, Json{{"kind", "template"}, {"root", Json{{"name", name}, {"children", Json::array({Json{{"name", "Mesh"}}})}}}}.dump());
        ASSERT_TRUE(doc);
        Brindle::Asset::AssetManager::Instance().pushCache(GameConfigs::GetUIPath(name), doc);
    }
    void Row(const std::string& id, const std::string& name, const std::string& type, const std::string& kind,
             const std::string& sex = "-1", const std::string& age = "-1") {
        tables.Row("NewNPCInfos", id,
                   {{"id", id}, {"des", "x"}, {"name", name}, {"type", type}, {"kind", kind}, {"sex", sex}, {"age", age}});
    }
    // The pooled copies of a template under the pool root.
    static int Pooled(const std::string& name) {
        engine::SceneObject* root = engine::SceneObject::Find("ObjectsPool");
        if (!root) return 0;
        int n = 0;
        for (const auto& c : root->Children()) n += c->Name() == name && !c->IsDestroying() && !c->ActiveSelf();
        return n;
    }
    static std::vector<std::string> Names(const std::vector<NewNPCInfos>& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e.name);
        return out;
    }
};

TEST_F(NewAIAssetLoadTest, CachedTemplatesFillTheListsInTableOrderBeforeInitReturns) {
    Row("1", "body_man", "human", "body", "1", "1");
    Row("2", "head_a", "human", "head", "1", "1");
    Row("3", "body_girl", "human", "body", "0", "0");
    Row("4", "car_blue", "car", "car");
    Row("5", "EFF_shuijiao_daren", "eff", "eff");
    Row("6", "cup", "item", "item");
    Row("7", "QW1_qipao", "bubble", "bubble");
    Row("8", "clip", "sound", "x");  // skipped without a word
    tables.Install();
    for (const char* n : {"body_man", "head_a", "body_girl", "car_blue", "EFF_shuijiao_daren", "cup", "QW1_qipao", "clip"})
        Cached(n);

    NewAIAssetLoad::Init();
    EXPECT_EQ(Names(NewAIAssetLoad::bodyList), (std::vector<std::string>{"body_man", "body_girl"}));
    EXPECT_EQ(Names(NewAIAssetLoad::headList), std::vector<std::string>{"head_a"});
    EXPECT_EQ(Names(NewAIAssetLoad::carList), std::vector<std::string>{"car_blue"});
    EXPECT_EQ(Names(NewAIAssetLoad::effList), std::vector<std::string>{"EFF_shuijiao_daren"});
    EXPECT_EQ(Names(NewAIAssetLoad::itemList), std::vector<std::string>{"cup"});
    EXPECT_EQ(Names(NewAIAssetLoad::bubbleList), std::vector<std::string>{"QW1_qipao"});
    const NewNPCInfos& girl = NewAIAssetLoad::bodyList[1];
    EXPECT_EQ(girl.type, "human");
    EXPECT_EQ(girl.kind, "body");
    EXPECT_EQ(girl.sex, "0");
    EXPECT_EQ(girl.age, "0");
    EXPECT_EQ(girl.newNpcType, NewNPCType::none);
    EXPECT_FALSE(girl.blueprint);

    for (const char* n : {"body_man", "head_a", "body_girl", "car_blue", "EFF_shuijiao_daren", "cup", "QW1_qipao"}) {
        EXPECT_EQ(Pooled(n), 15) << n;
    }
    EXPECT_EQ(Pooled("clip"), 0);
    EXPECT_FALSE(world.Log().Contains("Error!"));

    // A body comes out of its pool by name, active, its parts with it.
    engine::SceneObject* body = ObjectPoolManager::Instance().GetObject("body_man");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_NE(body->transform().Find("Mesh"), nullptr);
    world.Step();
    EXPECT_EQ(engine::SceneObject::Find("NewAIAssetLoad"), nullptr);  // the template copies are gone
}

TEST_F(NewAIAssetLoadTest, AHumanRowOfUnknownKindIsRefusedAndSameNamesShareOnePool) {
    Row("1", "body_man", "human", "body");
    Row("2", "body_man", "human", "body");
    Row("3", "tail", "human", "tail");
    tables.Install();
    Cached("body_man");
    Cached("tail");
    NewAIAssetLoad::Init();
    EXPECT_TRUE(world.Log().Contains("Error! Unknow Type:  tail"));
    EXPECT_EQ(NewAIAssetLoad::bodyList.size(), 2u);
    EXPECT_TRUE(NewAIAssetLoad::headList.empty());
    EXPECT_EQ(Pooled("body_man"), 15);
    EXPECT_EQ(Pooled("tail"), 0);

    // Starting again appends every entry again; the pools stay as they are.
    NewAIAssetLoad::Init();
    EXPECT_EQ(NewAIAssetLoad::bodyList.size(), 4u);
    EXPECT_EQ(Pooled("body_man"), 15);
    NewAIAssetLoad::ClearAIBlueprintList();
    EXPECT_TRUE(NewAIAssetLoad::bodyList.empty());
    EXPECT_EQ(Pooled("body_man"), 15);
}

TEST_F(NewAIAssetLoadTest, AMissingTemplateIsLoggedAndLeftOut) {
    Row("1", "body_man", "human", "body");
    Row("2", "nobody", "human", "body");
    Row("3", "nothing", "eff", "eff");
    tables.Install();
    Cached("body_man");
    // A loader that looks in the (empty) streaming assets.
    Brindle::Asset::AssetManager::Instance().InitMode(Brindle::Asset::AssetLoadMode::LocalAssetBundler, -1, 100);
    NewAIAssetLoad::Init();
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Count("Error! trans is null,name is: ") == 2; }, 30, 20000));
    EXPECT_TRUE(world.Log().Contains("Error! trans is null,name is: nobody"));
    EXPECT_TRUE(world.Log().Contains("Error! trans is null,name is: nothing"));
    EXPECT_EQ(Names(NewAIAssetLoad::bodyList), std::vector<std::string>{"body_man"});
    EXPECT_TRUE(NewAIAssetLoad::effList.empty());
    EXPECT_EQ(ObjectPoolManager::Instance().GetObject("nobody"), nullptr);
}

TEST_F(NewAIAssetLoadTest, AMissingTableLeavesTheCatalogueEmpty) {
    tables.Row("Other", "1", {{"id", "1"}});
    tables.Install();
    NewAIAssetLoad::Init();
    EXPECT_TRUE(world.Log().Contains("Error! aiblueprintExcel is null"));
    EXPECT_EQ(NewAIAssetLoad::aiblueprintExcel(), nullptr);
    EXPECT_TRUE(NewAIAssetLoad::bodyList.empty());

    // The table is taken once, at first use: arriving later does not change that.
    Row("1", "body_man", "human", "body");
    tables.Install();
    Cached("body_man");
    NewAIAssetLoad::LoadAsset();
    EXPECT_TRUE(NewAIAssetLoad::bodyList.empty());
}

TEST_F(NewAIAssetLoadTest, AMapSceneThatStartsWithEmptiedPoolsGetsThemAgain) {
    Row("1", "body_man", "human", "body");
    Row("2", "cup", "item", "item");
    tables.Install();
    Cached("body_man");
    Cached("cup");
    auto& scenes = world.Engine().Scenes();
    scenes.Register("Level1", [](engine::Scene&) {});
    scenes.Register("ChangeScene", [](engine::Scene&) {});
    NewAIAssetLoad::Init();
    ASSERT_EQ(Pooled("body_man"), 15);

    // Leaving the map empties every pool; the map-change scene is no map scene.
    ObjectPoolManager::Instance().Clear();
    world.Step();
    ASSERT_TRUE(scenes.LoadScene("ChangeScene"));
    world.Step();
    EXPECT_EQ(ObjectPoolManager::Instance().GetObject("body_man"), nullptr);

    ASSERT_TRUE(scenes.LoadScene("Level1"));
    world.Step();
    EXPECT_EQ(Pooled("body_man"), 15);
    EXPECT_EQ(Pooled("cup"), 15);
    EXPECT_EQ(NewAIAssetLoad::bodyList.size(), 1u);  // the lists are not filled again

    // A pool that is there is left as it is.
    ASSERT_NE(ObjectPoolManager::Instance().GetObject("cup"), nullptr);
    ASSERT_TRUE(scenes.LoadScene("Level1"));
    world.Step();
    EXPECT_EQ(Pooled("cup"), 14);
}

}  // namespace
