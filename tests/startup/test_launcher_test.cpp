// The launcher: the road from the first frame to the map scene, its preload counts and the
// loading progress it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "startup/LoginWindow.h"
#include "startup/TestLauncher.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"

namespace {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;

class LauncherTest : public ::testing::Test {
protected:
    LauncherTest() {
        // The map scene the launcher ends with; built-in here, so the load needs no bundle.
        world.Engine().Scenes().Register("Level1", [](engine::Scene&) {});
    }

    // A character table of that many rows.
    static void CharacterRows(int rows) {
        worldtest::Tables tables;
        tables.Row("UILanguage", "1", {{"name", "CheckUpdateTips"}, {"English", "Checking for updates"}});
        for (int i = 0; i < rows; ++i)
            tables.Row("NewNPCInfos", std::to_string(i + 1), {{"name", "npc" + std::to_string(i)}, {"type", "human"}});
        tables.Install();
    }

    TestLauncher* AddLauncher(AssetLoadMode mode, bool buildScene = false) {
        auto launcher = std::make_unique<TestLauncher>();
        launcher->assetLoadMode = mode;
        launcher->BuildScene = buildScene;
        TestLauncher* out = launcher.get();
        engine::SceneObject::Create("Launcher").AddComponent(std::move(launcher));
        handle = engine::Ref<TestLauncher>(out);
        return out;
    }
    SocketManager* AddOfflineConnection() {
        auto* socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        socket->Enable = false;
        return socket;
    }

    // The real progress reports (not the simulated ones out of 100).
    static std::vector<std::pair<int, int>> Progress(const testsupport::BusRecorder& bus) {
        std::vector<std::pair<int, int>> out;
        for (const auto& e : bus.entries)
            if (e.name == GameEvents::Msg_LoadingProgress)
                out.emplace_back(std::any_cast<int>(e.args.at(0)), std::any_cast<int>(e.args.at(1)));
        return out;
    }

    coretest::CoreWorld world;
    engine::Ref<TestLauncher> handle;
};

TEST(LauncherFont, ByLanguageName) {
    EXPECT_EQ(TestLauncher::FontName("Vietnamese"), "microsoftyahei-tahoma");
    EXPECT_EQ(TestLauncher::FontName("Chinese"), "roundAndSimplified_0");
    EXPECT_EQ(TestLauncher::FontName("English"), "ARLRDBD");
    EXPECT_EQ(TestLauncher::FontName(""), "ARLRDBD");
}

// Outside the bundle mode nothing is unpacked or downloaded: the unpack end comes on the first
// frame, and after the login the check's end and the download end follow without arguments.
TEST_F(LauncherTest, OfflineStartOutsideTheBundleModeGoesStraightToThePreload) {
    CharacterRows(0);
    testsupport::BusRecorder bus{GameEvents::Msg_Connection,        GameEvents::Msg_Login,
                                 GameEvents::msg_UnpackFinish,      GameEvents::Msg_ShowLoadingContent,
                                 GameEvents::Msg_CheckUpdateFinish, GameEvents::Msg_DownloadFinish};
    AddOfflineConnection();
    TestLauncher* launcher = AddLauncher(AssetLoadMode::LocalAssetBundler);
    EXPECT_EQ(GameConfigs::LoadAssetMode, AssetLoadMode::LocalAssetBundler);
    EXPECT_FALSE(engine::Prefs::HasKey("FirstGameload"));
    world.Step();
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{GameEvents::Msg_Connection, GameEvents::Msg_Login,
                                                     GameEvents::Msg_CheckUpdateFinish, GameEvents::Msg_DownloadFinish,
                                                     GameEvents::msg_UnpackFinish}));
    EXPECT_TRUE(bus.First(GameEvents::Msg_DownloadFinish)->args.empty());
    EXPECT_EQ(engine::Prefs::GetInt("FirstGameload"), 1);
    EXPECT_FALSE(world.Log().Contains("reloading them"));
    ASSERT_TRUE(world.StepUntil([&] { return launcher->m_totalLoadNum > 0; }, 10));
    EXPECT_EQ(launcher->m_totalLoadNum, 15);
    ASSERT_TRUE(world.StepUntil([&] { return world.Engine().Scenes().ActiveSceneName() == "Level1"; }, 10));
    EXPECT_EQ(world.Log().Count("loading finish"), 1u);
    EXPECT_FALSE(handle) << "the launcher ends with the start scene";
}

// Offline outside the bundle mode the update runs inside the login, before the unpack end: the
// login screen then shows its loading panel, and the unpack end takes the unpacking notice
// away for good.
TEST(LauncherFirstFrame, OfflineOutsideTheBundleModeTheUpdateRunsInsideTheLogin) {
    for (AssetLoadMode mode : {AssetLoadMode::Editor, AssetLoadMode::LocalAssetBundler}) {
        SCOPED_TRACE(Brindle::Asset::AssetLoadModeName(mode));
        GameConfigs::ResetForTests();
        DataManager::DestroyInstance();
        GlobalDataManater::DestroyInstance();
        coretest::CoreWorld world;
        testsupport::BusRecorder bus{GameEvents::Msg_Connection,        GameEvents::Msg_Login,
                                     GameEvents::msg_UnpackFinish,      GameEvents::Msg_ShowLoadingContent,
                                     GameEvents::Msg_CheckUpdateFinish, GameEvents::Msg_DownloadFinish};
        // The login screen's panels and its unpacking notice.
        auto& screen = engine::SceneObject::Create("LoginWindow");
        auto& loginPanel = engine::SceneObject::Create("LoginPanel", &screen.transform());
        auto& downloadPanel = engine::SceneObject::Create("DownloadPanel", &screen.transform());
        auto& loadingPanel = engine::SceneObject::Create("LoadingPanel", &screen.transform());
        loadingPanel.SetActive(false);
        auto& notice = engine::SceneObject::Create("Text_unPackTips", &screen.transform());
        notice.AddComponent<engine::Text>();
        auto window = std::make_unique<LoginWindow>();
        window->m_loginPanel = engine::Ref<engine::SceneObject>(&loginPanel);
        window->m_downloadPanel = engine::Ref<engine::SceneObject>(&downloadPanel);
        window->m_loadingPanel = engine::Ref<engine::SceneObject>(&loadingPanel);
        screen.AddComponent(std::move(window));

        engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>().Enable = false;
        auto launcher = std::make_unique<TestLauncher>();
        launcher->assetLoadMode = mode;
        engine::SceneObject::Create("Launcher").AddComponent(std::move(launcher));
        world.Step();
        EXPECT_EQ(bus.Names(), (std::vector<std::string>{GameEvents::Msg_Connection, GameEvents::Msg_Login,
                                                         GameEvents::Msg_CheckUpdateFinish,
                                                         GameEvents::Msg_DownloadFinish, GameEvents::msg_UnpackFinish}));
        EXPECT_FALSE(loginPanel.ActiveSelf());
        EXPECT_TRUE(loadingPanel.ActiveSelf());
        EXPECT_FALSE(downloadPanel.ActiveSelf());
        EXPECT_FALSE(notice.ActiveSelf()) << "the unpacking notice over the loading panel";
        Manager::ExcelDataHelper::Instance().SetExcelData(nullptr);
        DataManager::DestroyInstance();
    }
    GameConfigs::ResetForTests();
}

// Offline the login comes inside the connection start; in the bundle mode the asset check
// still waits until the unpacking is over.
TEST_F(LauncherTest, OfflineStartInTheBundleModeUnpacksBeforeItChecks) {
    CharacterRows(0);
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::msg_UnpackFinish,
                                 GameEvents::Msg_ShowLoadingContent};
    AddOfflineConnection();
    AddLauncher(AssetLoadMode::AssetBundler);
    world.Step();
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_ShowLoadingContent) != nullptr; }, 10));
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{GameEvents::Msg_Login, GameEvents::msg_UnpackFinish,
                                                     GameEvents::Msg_ShowLoadingContent}));
    EXPECT_EQ(std::any_cast<std::string>(bus.First(GameEvents::Msg_ShowLoadingContent)->args.at(0)),
              "Checking for updates");
}

TEST_F(LauncherTest, ChangedTablesAreReloadedBeforeTheFontIsRequested) {
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "tables changed" : "nothing changed");
        CharacterRows(0);
        if (!handle) AddLauncher(AssetLoadMode::LocalAssetBundler);
        world.Log().Clear();
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish, {changed});
        auto entries = world.Log().Entries();
        size_t reload = entries.size(), font = entries.size();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].text.find("the table asset could not be loaded") != std::string::npos) reload = std::min(reload, i);
            if (entries[i].text.find("launcher: loading the font ARLRDBD") != std::string::npos) font = std::min(font, i);
        }
        ASSERT_LT(font, entries.size());
        if (changed) EXPECT_LT(reload, font);
        else EXPECT_EQ(reload, entries.size());
    }
}

// Every group is counted before the first load starts, with the characters' rows and the scene
// bundle; the real progress starts once 60 % of them are in (compared in single precision) and
// its full scale is the total / 0.9.
TEST_F(LauncherTest, PreloadCountsAndProgress) {
    const struct {
        int rows;
        bool buildScene;
        int total;
        int firstReal;  // the completion that fires the first real progress
    } cases[] = {
        {0, false, 15, 9},
        {10, false, 25, 16},  // 25 × 0.6f is just above 15
        {10, true, 26, 16},
        {3, true, 19, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.rows) + (c.buildScene ? ", scene bundle" : ""));
        DataManager::DestroyInstance();
        world.Log().Clear();
        CharacterRows(c.rows);
        TestLauncher* launcher = AddLauncher(AssetLoadMode::LocalAssetBundler, c.buildScene);
        EXPECT_EQ(launcher->PreloadCount(c.rows), c.total);
        testsupport::BusRecorder bus{GameEvents::Msg_LoadingProgress};
        launcher->LoadAssets();
        EXPECT_EQ(launcher->m_totalLoadNum, c.total);
        ASSERT_TRUE(world.StepUntil([&] { return launcher->m_curLoadNum == c.total; }, 10));
        const int full = static_cast<int>(static_cast<float>(c.total) / 0.9f);
        std::vector<std::pair<int, int>> real;
        for (auto p : Progress(bus))
            if (p.second != 100) real.push_back(p);
        ASSERT_FALSE(real.empty());
        EXPECT_EQ(real.front(), std::make_pair(c.firstReal, full));
        for (auto p : real) EXPECT_EQ(p.second, full);
        EXPECT_EQ(world.Log().Count("loading finish"), 1u);
        // The next case starts without this launcher: the map scene replaces it, or (with no
        // scene bundle to open) it is removed here.
        if (!c.buildScene) {
            ASSERT_TRUE(world.StepUntil([&] { return !handle; }, 10));
        }
        if (handle) engine::SceneObject::Destroy(&handle->gameObject());
        world.Step();
    }
}

// Preloads answered from the cache complete inside their call: the scene load still waits for
// the last group, and the first real progress comes at the same completion as ever.
TEST_F(LauncherTest, CachedPreloadsDoNotEndThePreloadEarly) {
    CharacterRows(2);
    TestLauncher* launcher = AddLauncher(AssetLoadMode::LocalAssetBundler, true);
    auto cached = std::make_shared<engine::TextAsset>("cached", "x");
    auto& assets = AssetManager::Instance();
    for (const char* ui : {"tutorialmanager", "uiMainInterface", "hiringManagersItem", "itemblueprints0", "tips",
                           "tandong", "npc0", "npc1"})
        assets.pushCache(GameConfigs::GetUIPath(ui), cached);
    for (const char* map : {"Map1", "Map2", "Map3", "Map4", "Map5", "Map101"})
        assets.pushCache(GameConfigs::GetJsonPath(map), cached);
    assets.pushCache(GameConfigs::GetSpriteAtlasPath("ui_goods"), cached);
    assets.pushCache(GameConfigs::GetMaterialPath("ui-gray"), cached);
    assets.pushCache(GameConfigs::GetLevelBlueprintPath("itemblueprints1"), cached);
    assets.pushCache(GameConfigs::GetScenePath("Level1"), cached);

    testsupport::BusRecorder bus{GameEvents::Msg_LoadingProgress};
    launcher->LoadAssets();
    EXPECT_EQ(launcher->m_totalLoadNum, 18);
    EXPECT_EQ(launcher->m_curLoadNum, 18) << "every load was a cache hit";
    EXPECT_EQ(world.Log().Count("loading finish"), 1u);
    auto real = Progress(bus);
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.front(), std::make_pair(11, 20));
    EXPECT_EQ(real.back(), std::make_pair(18, 20));
}

// Before 60 % of the preloads are in, the bar climbs 0.8 a frame up to 60 of 100; during the
// scene load it covers the rest of the full scale.
TEST_F(LauncherTest, SimulatedAndSceneLoadProgress) {
    CharacterRows(0);
    TestLauncher* launcher = AddLauncher(AssetLoadMode::LocalAssetBundler);
    world.Step();
    testsupport::BusRecorder bus{GameEvents::Msg_LoadingProgress};
    launcher->m_totalLoadNum = 10;
    world.Step(80);
    auto shown = Progress(bus);
    ASSERT_EQ(shown.size(), 80u);
    float v = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        v = std::min(v + 0.8f, 60.0f);
        EXPECT_EQ(shown[i], std::make_pair(static_cast<int>(v), 100)) << "frame " << i;
    }
    EXPECT_EQ(shown.back().first, 60);

    bus.entries.clear();
    launcher->m_curLoadNum = 10;
    launcher->asyncOperation = world.Engine().Scenes().LoadSceneAsync("Level1");
    ASSERT_TRUE(world.StepUntil([&] { return !handle; }, 10));
    auto scene = Progress(bus);
    ASSERT_FALSE(scene.empty());
    for (auto p : scene) {
        EXPECT_EQ(p.second, 11);
        EXPECT_GE(p.first, 10);
        EXPECT_LE(p.first, 12);
    }
    EXPECT_EQ(world.Engine().Scenes().ActiveSceneName(), "Level1");
}

}  // namespace
