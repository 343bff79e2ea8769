/*
 * Carries the start scene from its first frame to the map scene. The steps are chained by messages
 * and load callbacks: unpacking and login in either order, then the asset update, the table
 * reload, the patch layer, the offline state, the font, the preloads and at last the scene. Only
 * the bundle mode really unpacks and updates; in the other modes the launcher fires the closing
 * messages itself, so the same chain runs. Progress goes out as Msg_LoadingProgress, from Update
 * while waiting and from LoadCallback as loads finish.
 */
#include "startup/TestLauncher.h"

#include <algorithm>


#include "characters/NewAIAssetLoad.h"
#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "core/UiTextKeys.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/Font.h"
#include "engine/assets/TextAsset.h"
#include "world/MapData.h"
#include "world/RegionData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Material.h"
#include "engine/ui/SpriteAtlas.h"
#include "startup/HotManager.h"
#include "startup/UpdateManager.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "tasks/TTaskManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/DataManager.h"

ENGINE_COMPONENT(TestLauncher, FIELD(assetLoadMode), FIELD(LogEnable), FIELD(ShowTutorial), FIELD(BuildScene),
                 FIELD(Hot));

TestLauncher::StartOverrides TestLauncher::Overrides;

namespace {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;

// Subscribed in every mode; the end of unpacking is added separately in the bundle mode.
const char* const kMessages[] = {GameEvents::Msg_Connection, GameEvents::Msg_Login, GameEvents::Msg_DownloadFinish};

void Fire(std::string_view name, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(name, args); }

void Say(const std::string& text) { engine::Log::Info("launcher: " + text); }

std::string ModeName() { return Brindle::Asset::AssetLoadModeName(GameConfigs::LoadAssetMode); }

bool BundleMode() { return GameConfigs::LoadAssetMode == AssetLoadMode::AssetBundler; }

void TrackOnce(const char* pref, const char* event) {
    // The key is written before the event is sent, so an event without an ad manager counts as
    // sent and is not tried later.
    if (engine::Prefs::HasKey(pref)) return;
    engine::Prefs::SetInt(pref, 1);
    if (AdManager* ads = AdManager::instance.Get()) ads->TrackEvent(event, "");
}

// The map id is appended as it is: "101" gives "Level101".
std::string MapSceneName() { return "Level" + GlobalDataManater::Instance().CurMapId(); }

}  // namespace

void TestLauncher::Awake() {
    // Has to come first: the mode is copied from here to GameConfigs, which BundleMode reads, and
    // to the asset manager.
    if (Overrides.mode) assetLoadMode = *Overrides.mode;
    engine::Log::SetEnabled(LogEnable);
    GameConfigs::LoadAssetMode = assetLoadMode;
    // A negative sweep interval: the preloads stay cached for the map scenes.
    AssetManager::Instance().InitMode(assetLoadMode, -120, 100);
    // Only ever switches the tutorial on; with ShowTutorial off the setting stays as it was.
    if (ShowTutorial) Tutorial::TutorialManager::EnableTutorial = true;
    for (const char* msg : kMessages) MsgDispatcher::GetInstance().Subscribe(msg, this);
    // Offline in the bundle mode the login comes inside the connection start, before the
    // unpacking: the unpack end is watched so that the update compares against unpacked files.
    if (BundleMode()) MsgDispatcher::GetInstance().Subscribe(GameEvents::msg_UnpackFinish, this);
    Say(std::string("starting in asset load mode ") + ModeName() + (Hot ? ", patch layer on" : ""));
}

void TestLauncher::Start() {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error("launcher: the start scene has no connection component");
    } else {
        // The overrides must be in place before Init starts the connection. UpdateFinish reads
        // Enable again later to decide on the offline state.
        if (Overrides.offline) socket->Enable = false;
        if (!Overrides.serverHost.empty()) {
            // The server type is the index into both lists. A negative type becomes a huge number
            // here and fails the size check like any other unknown route, so nothing is
            // overwritten.
            auto route = static_cast<size_t>(socket->CurServerType);
            if (route < socket->ServerIps.size() && route < socket->ServerPort.size()) {
                socket->ServerIps[route] = Overrides.serverHost;
                socket->ServerPort[route] = Overrides.serverPort;
            }
        }
        if (socket->Enable) {
            auto route = static_cast<size_t>(socket->CurServerType);
            std::string where = route < socket->ServerIps.size() && route < socket->ServerPort.size()
                                    ? socket->ServerIps[route] + ":" + std::to_string(socket->ServerPort[route])
                                    : "route " + std::to_string(socket->CurServerType);
            Say("the game server is " + where + "; connecting once the assets are unpacked");
        } else {
            Say("the connection is switched off: starting offline");
        }
        socket->Init();
    }
    // Comes after Init, so an offline login may already be waiting when the unpacking starts.
    if (BundleMode()) {
        Say("unpacking the packed assets if the app version changed");
        UpdateManager::Instance().UnpackAssets();
    } else {
        Say(std::string("nothing to unpack in mode ") + ModeName());
        // Fired by hand so that other listeners, such as the login screen, go on. The launcher
        // itself does not listen for it in this mode, and unpacked_ stays false.
        Fire(GameEvents::msg_UnpackFinish);
    }
}

void TestLauncher::OnDestroy() {
    for (const char* msg : kMessages) MsgDispatcher::GetInstance().UnSubscribe(msg, this);
    // Outside the bundle mode this message was never subscribed, so UnSubscribe has to accept
    // that.
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::msg_UnpackFinish, this);
}

bool TestLauncher::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_Connection) {
        // An empty list counts as false. A first argument that is not a bool makes any_cast throw,
        // so senders must pass a real bool.
        ConnectCallback(!args.empty() && std::any_cast<bool>(args[0]));
    } else if (msgName == GameEvents::Msg_Login) {
        LoginCallback();
    } else if (msgName == GameEvents::Msg_DownloadFinish) {
        UpdateFinish(!args.empty() && std::any_cast<bool>(args[0]));
    } else if (msgName == GameEvents::msg_UnpackFinish) {
        // Repeated announcements must not start a second update.
        if (unpacked_) return false;
        unpacked_ = true;
        Say("assets unpacked");
        // The login came first and left its update to this moment; the flag is cleared so that it
        // runs once.
        if (loginWaiting_) {
            loginWaiting_ = false;
            UpdateAssets();
        }
    }
    return false;
}

void TestLauncher::ConnectCallback(bool connected) {
    engine::Log::Info(std::string("ShowLogin:") + (connected ? "true" : "false"));
    if (connected) {
        if (SocketManager* socket = SocketManager::instance.Get()) socket->Login();
    } else {
        LogUtil_dvk::LogSocket("could not connect to server!");
    }
}

// Login and unpacking may end in either order, and the later of the two starts the update. If
// unpacking is over, the update starts here; if not, loginWaiting_ hands it to the unpack message.
void TestLauncher::LoginCallback() {
    Say("logged in; the current map is " + GlobalDataManater::Instance().CurMapId());
    // In the other modes nothing is unpacked: the update runs inside the login.
    if (unpacked_ || !BundleMode()) UpdateAssets();
    else loginWaiting_ = true;
    TrackOnce("FirstGameload", "ftue_00_gameload");
}

void TestLauncher::UpdateAssets() {
    if (BundleMode()) {
        Say("checking the asset server for updates: " + GameConfigs::ServerAssetInfoPath());
        Fire(GameEvents::Msg_ShowLoadingContent,
             {LocalizationManager::Instance().GetExcelValue("UILanguage", "name", UiTextKeys::CheckUpdateTips)});
        UpdateManager::Instance().CheckAssets();
    } else {
        Say(std::string("no asset update in mode ") + ModeName());
        // Stands in for the update manager's messages. Msg_DownloadFinish carries no argument,
        // which UpdateFinish receives as false, so no table is reloaded.
        Fire(GameEvents::Msg_CheckUpdateFinish);
        Fire(GameEvents::Msg_DownloadFinish);
    }
}

// The order matters: the tables are reloaded first because the tasks and the preload list are read
// from them, and the offline state must be set before the preloads ask for the current map.
void TestLauncher::UpdateFinish(bool isUpdateExcel) {
    Say(std::string("asset update over") + (isUpdateExcel ? "; the tables changed, reloading them" : ""));
    if (isUpdateExcel) {
        Manager::ExcelDataHelper::Instance().ReloadAsset();
        if (TTaskManager* tasks = TTaskManager::Instance()) tasks->ReloadTask();
    }
    if (Hot) {
        Say("starting the patch layer");
        HotManager::Instance().Init();
    }
    // Needs a connection component that is switched off; without any component no offline state is
    // loaded.
    if (SocketManager* socket = SocketManager::instance.Get(); socket && !socket->Enable) LoadOfflineState();
    LoadFont();
}

// Fills the player's data from a shipped text in place of a server's answer. A missing text is
// logged and the start goes on without it.
void TestLauncher::LoadOfflineState() {
    const std::string path = GameConfigs::GetJsonPath("OfflineStart");
    auto bundle = AssetManager::Instance().LoadBundle<engine::Bundle>(path);
    auto text = bundle ? bundle->LoadAsset<engine::TextAsset>("OfflineStart") : nullptr;
    if (!text) {
        engine::Log::Error("launcher: no offline start state at " + path + ": the map starts with nothing built");
        return;
    }
    auto& player = GlobalDataManater::Instance();
    if (!player.InitOfflineState(text->Text())) return;
    const auto map = player.GetCurMapData();
    int built = 0;
    // Null regions count as not built. The number serves only the log line.
    for (const auto& region : map->RegionDatas) built += region && region->IsBuilded;
    Say("playing offline on the shipped start state: map " + player.CurMapId() + ", " + std::to_string(built) +
        " regions built");
}

std::string TestLauncher::FontName(const std::string& languageName) {
    if (languageName == "Vietnamese") return "microsoftyahei-tahoma";
    if (languageName == "Chinese") return "roundAndSimplified_0";
    // Every language without a font of its own uses this one.
    return "ARLRDBD";
}

void TestLauncher::LoadFont() {
    const std::string name = FontName(LocalizationManager::Instance().LanguageName());
    Say("loading the font " + name);
    // The load may end after the launcher has gone with its scene; the reference is then empty and
    // the callback does nothing.
    engine::Ref<TestLauncher> self(this);
    AssetManager::Instance().LoadBundleAsync<engine::Font>(GameConfigs::GetFontPath(name),
                                                          [self](std::shared_ptr<engine::Font>) {
                                                              // The font itself is not looked at, so a failed font
                                                              // load still leads on to the preloads.
                                                              if (TestLauncher* l = self.Get()) l->LoadAssets();
                                                          });
}

void TestLauncher::LoadAssets() {
    auto& assets = AssetManager::Instance();
    m_curLoadNum = 0;
    // One template is preloaded for each row of this table; a missing table counts as no rows.
    const TableData* characters = Manager::ExcelDataHelper::Instance().GetTable("NewNPCInfos");
    const int characterRows = characters ? static_cast<int>(characters->rowList.size()) : 0;
    // Every group is counted before any load starts: a load answered from the cache completes
    // inside its call, and must not find the total still short of the later groups.
    m_totalLoadNum += PreloadCount(characterRows);
    // The total has to match the loads started below: 15 fixed ones, one per character row and one
    // more with BuildScene. 20 rows with BuildScene make 36. A total set too high would keep
    // LoadCallback from ever opening the scene.
    Say("preloading " + std::to_string(m_totalLoadNum) + " assets");

    engine::Ref<TestLauncher> self(this);
    // The auto parameter lets one callback serve bundles, documents and materials. The result is
    // ignored, so a load that comes back empty counts as well.
    auto done = [self](auto) {
        if (TestLauncher* l = self.Get()) l->LoadCallback();
    };
    // As a bundle: it stays open in the cache, so every template built later finds its pictures
    // by name, and the atlas itself is read from it.
    assets.LoadBundleAsync<engine::Bundle>(GameConfigs::GetSpriteAtlasPath("ui_goods"), done);
    for (const char* ui : {"tutorialmanager", "uiMainInterface", "hiringManagersItem"})
        assets.LoadAssetAsync<engine::DocumentAsset>(GameConfigs::GetUIPath(ui), done);

    for (const char* ui : {"itemblueprints0", "tips", "tandong"})
        assets.LoadAssetAsync<engine::DocumentAsset>(GameConfigs::GetUIPath(ui), done);
    for (const char* map : {"Map1", "Map2", "Map3", "Map4", "Map5", "Map101"})
        assets.LoadBundleAsync<engine::Bundle>(GameConfigs::GetJsonPath(map), done);
    assets.LoadAssetAsync<engine::Material>(GameConfigs::GetMaterialPath("ui-gray"), done);
    assets.LoadAssetAsync<engine::DocumentAsset>(
        GameConfigs::GetLevelBlueprintPath("itemblueprints" + GlobalDataManater::Instance().CurMapId()), done);

    if (characters)
        for (const RowData& row : characters->rowList) {
            // A row without a name still starts a load, with an empty name, because the row is
            // already part of the total.
            const std::string* name = row.GetValue("name");
            assets.LoadAssetAsync<engine::DocumentAsset>(GameConfigs::GetUIPath(name ? *name : ""), done);
        }

    // Fetched ahead so that LoadMapScene finds the same bundle in the cache.
    if (BuildScene) assets.LoadBundleAsync<engine::Bundle>(GameConfigs::GetScenePath(MapSceneName()), done);
}

void TestLauncher::FireProgress(int value, int fullScale) { Fire(GameEvents::Msg_LoadingProgress, {value, fullScale}); }

void TestLauncher::LoadCallback() {
    // Counts one finished load. Up to 60 percent of the total it reports nothing, as Update moves
    // the bar by itself until then. With a total of 36 the limit is 21.6, so the 22nd load is the
    // first one reported.
    ++m_curLoadNum;
    // Single precision, as the bar's thresholds were tuned.
    if (static_cast<float>(m_totalLoadNum) * 0.6f > static_cast<float>(m_curLoadNum)) return;
    const int loaded = DataManager::Instance().NowLoadCount + m_curLoadNum;
    // Dividing by 0.9 keeps the last tenth of the bar for the scene: a total of 36 gives a scale
    // of 40, so all preloads together reach 90 percent.
    FireProgress(loaded, static_cast<int>(static_cast<float>(m_totalLoadNum) / 0.9f));
    // DataManager's own count is included, so the total can be reached before the last callback;
    // sceneStarted_ keeps the later ones from opening the scene again.
    if (loaded < m_totalLoadNum || sceneStarted_) return;
    sceneStarted_ = true;
    Say("preloads done; building the map configuration");
    // The configuration is built only now, with the preloads finished, and before the map scene is
    // asked for.
    DataManager::Instance().InitConfiguration();
    NewAIAssetLoad::Init();
    engine::Log::Info("loading finish");
    LoadMapScene();
}

// Without BuildScene the scene is opened by its name. With it, the bundle must be loaded first,
// and the scene's path is taken from the bundle.
void TestLauncher::LoadMapScene() {
    const std::string sceneName = MapSceneName();
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return;
    if (!BuildScene) {
        Say("loading the scene " + sceneName + " from the app");
        asyncOperation = eng->Scenes().LoadSceneAsync(sceneName);
        return;
    }
    engine::Ref<TestLauncher> self(this);
    AssetManager::Instance().LoadBundleAsync<engine::Bundle>(
        GameConfigs::GetScenePath(sceneName), [self, sceneName](std::shared_ptr<engine::Bundle> bundle) {
            TestLauncher* l = self.Get();
            engine::Engine* e = engine::Engine::Current();
            if (!l || !e) return;
            // A bundle that failed to load is treated like one without scenes: the error is logged
            // and no scene is opened.
            std::vector<std::string> scenes = bundle ? bundle->ScenePaths() : std::vector<std::string>{};
            if (scenes.empty()) {
                engine::Log::Error("launcher: the scene bundle of " + sceneName + " holds no scene");
                return;
            }
            Say("loading the scene " + scenes.front() + " from its bundle");
            l->asyncOperation = e->Scenes().LoadSceneAsync(scenes.front());
            if (!l->asyncOperation) return;
            l->asyncOperation->allowSceneActivation = true;
            // Captures nothing, as the launcher may be gone by the time the new scene is complete.
            l->asyncOperation->OnCompleted([] { TrackOnce("FirstMainMenuEnter", "ftue_01_mainMenuEnter"); });
        });
}

void TestLauncher::Update() {
    if (asyncOperation) {
        // The same scale as in LoadCallback, so the bar continues where the preloads left it. With
        // 36 loads and a scale of 40, a scene progress of 0.5 gives 36 + 2 = 38, or 95 percent.
        // The added 0.15 fills the bar from a progress of about 0.85 on.
        const int full = static_cast<int>(static_cast<float>(m_totalLoadNum) / 0.9f);
        const float p = asyncOperation->Progress();
        FireProgress(m_curLoadNum + static_cast<int>((p + 0.15f) * static_cast<float>(full - m_curLoadNum)), full);
        // Dropped after its last report, which also ends this branch.
        if (asyncOperation->IsDone()) asyncOperation.reset();
        return;
    }
    // A made-up progress for the time before LoadCallback reports. It starts once the preloads are
    // counted, adds 0.8 a frame and holds at 60 of 100, which takes about 75 frames.
    if (m_totalLoadNum >= 1 && static_cast<float>(m_totalLoadNum) * 0.6f > static_cast<float>(m_curLoadNum)) {
        if (virtualNum < 0) virtualNum = 0;
        virtualNum = std::min(virtualNum + 0.8f, 60.0f);
        FireProgress(static_cast<int>(virtualNum), 100);
    }
}
