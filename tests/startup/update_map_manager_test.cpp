// A map change: the switch's unlock and enter requests, and the intermediate scene that unloads
// the previous map's level bundles, shows a percentage and opens the target map's scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "startup/ChangeScene.h"
#include "startup/UpdateMapManager.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "startup/platform/AdManager.h"
#include "support/ShippedContent.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/MapData.h"

namespace {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;

class MapSwitch : public worldtest::PlayerStateTest {
protected:
    MapSwitch() {
        auto bridge = std::make_unique<engine::DesktopHost>();
        host = bridge.get();
        engine::HostBridge::SetCurrent(std::move(bridge));
        engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
        auto& hud = engine::SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>();
        hud.curActivity = 5;
        ServiceUpManage::instance = engine::Ref<ServiceUpManage>(&hud);
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        worldtest::Tables()
            .Row("Scene", "3", {{"name", "MapName3"}})
            .Row("Launguage", "1", {{"name", "MapName3"}, {"English", "Snow Peak"}})
            .Install();
    }
    void Register(const std::string& id, bool unlocked) {
        auto map = std::make_shared<MapData>();
        map->MapId = id;
        map->IsUnLock = unlocked;
        Player().m_mapDataDic[id] = map;
    }
    std::vector<std::string> UnlockEvents() const {
        std::vector<std::string> out;
        for (const auto& c : host->Calls())
            if (c.method == "TrackEvent" && !c.args.empty() && c.args[0] == "mapUnlock") out.push_back(c.args.at(1));
        return out;
    }
    engine::DesktopHost* host = nullptr;
};

// Outside the bundle mode the request goes out at once: enter an unlocked map, unlock a locked
// one; an activity map (100 and up) is named by the activity in force.
TEST_F(MapSwitch, RequestsByTargetAndLockState) {
    const struct {
        const char* map;
        bool unlocked;
        std::vector<std::string> request;
    } cases[] = {
        {"2", true, {"702d", "2"}},
        {"3", false, {"7020", "3"}},
        {"101", true, {"706d", "5"}},
        {"101", false, {"7060", "5"}},
        {"4", false, {"7020", "4"}},  // not in the player state: a record that is not unlocked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        if (std::string(c.map) != "4") Register(c.map, c.unlocked);
        socket->ClearSentRequests();
        UpdateMapManager::Instance().ChangeScene(c.map);
        ASSERT_EQ(socket->SentRequests().size(), 1u);
        EXPECT_EQ(socket->SentRequests().back(), c.request);
        EXPECT_EQ(UpdateMapManager::Instance().m_mapId, c.map);
        EXPECT_EQ(Player().PrevMapId, "1");
    }
}

// The first switch to a locked map on the device tells analytics once, with the map's name in
// the current language.
TEST_F(MapSwitch, FirstUnlockIsReportedOnce) {
    Register("2", true);
    Register("3", false);
    UpdateMapManager::Instance().ChangeScene("2");
    EXPECT_TRUE(UnlockEvents().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("FirstMapUnlock"));
    UpdateMapManager::Instance().ChangeScene("3");
    UpdateMapManager::Instance().ChangeScene("3");
    EXPECT_EQ(UnlockEvents(), std::vector<std::string>{R"({"map":"Snow Peak"})"});
    EXPECT_EQ(engine::Prefs::GetInt("FirstMapUnlock"), 1);
}

// After the map download window, the end of the downloads sends the request; a second end
// for the same switch sends nothing more.
TEST_F(MapSwitch, DownloadEndContinuesTheSwitchOnce) {
    Register("2", true);
    engine::ContentPacker::Options pack;
    pack.contentDir = world.Dir().Str() + "/content";
    pack.outDir = world.Dir().Str() + "/streaming";
    pack.builtinFile = world.Dir().Str() + "/builtin.bundle";
    world.Dir().Write("content/Blueprints/DownloadMapWindow.blueprint",
                      testsupport::ShippedContent("Blueprints/DownloadMapWindow.blueprint"));
    auto report = engine::ContentPacker::Pack(pack);
    ASSERT_TRUE(report.ok) << report.error;
    AssetManager::Instance().InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);
    engine::SceneObject::Create("Canvas");
    auto& maps = UpdateMapManager::Instance();
    maps.m_mapId = "2";
    maps.ShowAssetUI(3.5f);
    EXPECT_TRUE(socket->SentRequests().empty());
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish, {false});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish, {false});
    ASSERT_EQ(socket->SentRequests().size(), 1u);
    EXPECT_EQ(socket->SentRequests().back(), (std::vector<std::string>{"702d", "2"}));
}

class MapChangeScene : public ::testing::Test {
protected:
    MapChangeScene() {
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        AssetManager::Instance().InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);
    }
    // The scene's objects: a picture per map and the percentage text.
    ChangeScene* MakeScene(float speed) {
        auto& root = engine::SceneObject::Create("Canvas");
        for (const char* id : {"1", "2"})
            engine::SceneObject::Create(std::string("Image_") + id, &root.transform()).SetActive(false);
        text = &engine::SceneObject::Create("Text_loading", &root.transform()).AddComponent<engine::Text>();
        auto component = std::make_unique<ChangeScene>();
        component->loadingText = engine::Ref<engine::Text>(text);
        component->speed = speed;
        ChangeScene* out = component.get();
        root.AddComponent(std::move(component));
        return out;
    }
    static bool Active(const char* name) {
        engine::SceneObject* o = engine::SceneObject::Find(name);
        return o && o->ActiveSelf();
    }

    coretest::CoreWorld world;
    engine::Text* text = nullptr;
};

// From map 1 to map 2: the previous map's scene bundle and level templates are unloaded under
// the keys they were loaded with; without map 2's bundle the display stops at 89 %.
TEST_F(MapChangeScene, UnloadsThePreviousMapAndHoldsAtEightyNineWithoutTheScene) {
    auto& player = GlobalDataManater::Instance();
    player.PrevMapId = "1";
    player.m_mapId = "2";
    auto& assets = AssetManager::Instance();
    const std::string scene = GameConfigs::AssetRoot() + "/level1/level1";
    const std::string items = GameConfigs::AssetRoot() + "/level1/itemblueprints1";
    auto cached = std::make_shared<engine::TextAsset>("cached", "x");
    assets.pushCache(scene, cached);
    assets.pushCache(items, cached);
    MakeScene(0.15f);
    world.Step();
    EXPECT_EQ(assets.queryCache(scene), nullptr);
    EXPECT_EQ(assets.queryCache(items), nullptr);
    EXPECT_TRUE(Active("Image_2"));
    EXPECT_FALSE(Active("Image_1"));
    EXPECT_EQ(text->text, "(0%)");
    world.Seconds(10);
    EXPECT_EQ(text->text, "(89%)");
    EXPECT_TRUE(world.Log().Contains("LoadSceneAsset updateMap"));
}

// With the scene bundle the map's scene replaces the intermediate one once its load is ready,
// also when the display has run ahead of the load and never shows it overtaking.
TEST_F(MapChangeScene, OpensTheMapSceneFromItsBundle) {
    const std::string builtin = world.Dir().Str() + "/builtin.bundle";
    auto report = testsupport::PackShippedContent(world.Dir().Str() + "/streaming", builtin);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_TRUE(engine::BuiltinResources::Open(builtin));
    const struct {
        float speed;
        const char* lastShown;
    } cases[] = {{0.15f, "(100%)"}, {10.f, "(89%)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        world.Engine().Scenes().Register("Empty", [](engine::Scene&) {});
        world.Engine().Scenes().LoadScene("Empty");
        auto& player = GlobalDataManater::Instance();
        player.PrevMapId = "1";
        player.m_mapId = "1";
        engine::Ref<ChangeScene> scene(MakeScene(c.speed));
        std::string lastShown;
        ASSERT_TRUE(world.StepUntil(
            [&] {
                if (scene) lastShown = text->text;
                return world.Engine().Scenes().ActiveSceneName() == "Level1";
            },
            10))
            << [&] {
                   std::string all;
                   for (const auto& e : world.Log().Entries()) all += e.text + "\n";
                   return all;
               }();
        EXPECT_FALSE(scene);
        EXPECT_EQ(lastShown, c.lastShown);
    }
}

}  // namespace
