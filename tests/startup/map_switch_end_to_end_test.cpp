// A map switch whose level files are missing, over a local asset server and a scripted game
// server: the level check's size in the download window, confirm, the download's progress and
// end, the unlock and enter requests, and the change to the intermediate scene.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hud/MessageBoxHelper.h"
#include "startup/LoadingHubWindow.h"
#include "startup/UpdateManager.h"
#include "startup/UpdateMapManager.h"
#include "startup/assets/PackedContent.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "support/HttpAssetServer.h"
#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"

namespace {

using Brindle::Asset::AssetLoadMode;
using testsupport::ShippedContent;

constexpr int64_t kMegabyte = 1048576;
const char kWindow[] = "Canvas/DownloadMapWindow(Clone)";

std::string TextAt(const std::string& path) {
    engine::SceneObject* o = engine::SceneObject::Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

bool ActiveAt(const std::string& path) {
    engine::SceneObject* o = engine::SceneObject::Find(path);
    return o && o->ActiveInHierarchy();
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The start of the game in the bundle mode: the window and spinner templates packed, the player
// logged in over the connection with maps 1 and 2 (map 1 current, its scene open with a Canvas
// and the map scene driver), and the asset server listing map 3's level folder, 2.5 MB in two
// files that the download folder lacks.
class MapSwitchEndToEnd : public ::testing::Test {
protected:
    MapSwitchEndToEnd() : assets(world.Dir().Path() / "server") {
        GlobalDataManater::DestroyInstance();
        UpdateManager::DestroyInstance();
        UpdateMapManager::DestroyInstance();
        GameConfigs::SetResServerHost(assets.BaseUrl());
        GameConfigs::ResetForTests();
    }
    ~MapSwitchEndToEnd() override {
        UpdateMapManager::DestroyInstance();
        UpdateManager::DestroyInstance();
        MessageBoxHelper::DestroyInstance();
        LoadingHubWindow::DestroyInstance();
        GlobalDataManater::DestroyInstance();
        Manager::ExcelDataHelper::Instance().SetExcelData(nullptr);
        GameConfigs::SetResServerHost("http://127.0.0.1:8080");
    }

    void SetUp() override {
        world.Pack({{"Blueprints/DownloadMapWindow.blueprint", ShippedContent("Blueprints/DownloadMapWindow.blueprint")},
                    {"Blueprints/LoadingWindow.blueprint", ShippedContent("Blueprints/LoadingWindow.blueprint")}},
                   world.Streaming());
        world.Start(AssetLoadMode::AssetBundler);
        coretest::SnapshotTables().Install();

        // Listed in this order, so the 2 MB file is downloaded first; another map's level
        // file and a file outside the level folders are not part of the switch.
        Serve("/level3/level3", std::string(2 * kMegabyte, 'a'));
        Serve("/level1/level1", "map one");
        Serve("/ui/tips", "tips");
        Serve("/level3/itemblueprints3", std::string(kMegabyte / 2, 'b'));
        world.Dir().Write("server/Hotel/Android/AssetInfo.txt", UpdateManager::AssetInfoText(list));

        server.Reply("7000", {coretest::Snapshot().Fields()});
        server.Reply("9998", {{"a003", "{1}"}});
        // Unlocking map 3 answers its record; the client then asks to enter it.
        server.Reply("7020", {{"a021", "28704", worldtest::MapRecord("3", nlohmann::ordered_json::array()).dump(), "{}"}});
        server.Reply("702d", {{"a010", "28717", "0", "scene", "{1}"}});

        auto& scenes = world.Engine().Scenes();
        scenes.Register("Level1", [](engine::Scene&) {
            engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
            engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
        });
        scenes.Register("ChangeScene", [](engine::Scene&) {});
        socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        for (auto& port : socket->ServerPort) port = server.Port();
        socket->Init();
        ASSERT_TRUE(scenes.LoadScene("Level1"));
        socket->Connect();
        // The connect and the login reply may come in one frame's drain.
        for (int line = 0; line < 4 && !socket->EnterGame; ++line) ASSERT_TRUE(NextLine()) << "line " << line;
        ASSERT_TRUE(socket->EnterGame);
        ASSERT_EQ(GlobalDataManater::Instance().CurMapId(), "1");
    }

    void Serve(const std::string& path, const std::string& bytes) {
        world.Dir().Write("server/Hotel/Android" + path, bytes);
        list.push_back({path, engine::ContentPacker::Md5Hex(bytes), static_cast<int64_t>(bytes.size())});
    }

    // One frame, once every request to the asset server but `held` has been answered. The
    // wait is on the wall clock, without moving virtual time, so a run takes the same frames
    // however slow the machine is.
    bool Frame(size_t held = 0) {
        auto& http = world.Engine().Http();
        if (!testsupport::PollUntil([&] { return http.Arrived() + held >= http.Pending(); }, 20)) return false;
        world.Step();
        return true;
    }
    // Waits for the game server's next line, then runs the frame that handles it.
    bool NextLine() {
        if (!testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 20)) return false;
        return Frame();
    }
    bool FramesUntil(const std::function<bool()>& done, size_t held = 0, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frame(held)) return false;
        }
        return done();
    }
    std::string LogText() {
        std::string all;
        for (const auto& e : world.Log().Entries()) all += e.text + "\n";
        return all;
    }
    std::vector<testsupport::ScriptedGameServer::Fields> MapRequests() const {
        std::vector<testsupport::ScriptedGameServer::Fields> out;
        for (const auto& r : server.Received())
            if (r[0] == "7020" || r[0] == "702d" || r[0] == "7060" || r[0] == "706d") out.push_back(r);
        return out;
    }

    assettest::PackedWorld world;
    testsupport::HttpAssetServer assets;
    testsupport::ScriptedGameServer server;
    UpdateManager::AssetList list;
    SocketManager* socket = nullptr;
};

TEST_F(MapSwitchEndToEnd, MissingLevelFilesAreOfferedDownloadedAndTheSwitchGoesOn) {
    testsupport::BusRecorder bus{GameEvents::Msg_DownloadFinish, GameEvents::Msg_changeScene};
    const std::string held = "/Hotel/Android/level3/itemblueprints3";
    assets.Stall(held, 10);

    UpdateMapManager::Instance().ChangeScene("3");
    EXPECT_TRUE(LoadingHubWindow::Instance().IsShowing()) << "the level check waits behind the spinner";
    ASSERT_TRUE(FramesUntil([] { return engine::SceneObject::Find(kWindow) != nullptr; }));
    EXPECT_FALSE(LoadingHubWindow::Instance().IsShowing());

    // The window asks before anything is downloaded or requested.
    EXPECT_EQ(TextAt(std::string(kWindow) + "/Text_size"), "2.50M");
    EXPECT_TRUE(ActiveAt(std::string(kWindow) + "/Image_title_en"));
    EXPECT_FALSE(ActiveAt(std::string(kWindow) + "/Image_title_cn"));
    EXPECT_TRUE(ActiveAt(std::string(kWindow) + "/Button_ok"));
    EXPECT_FALSE(ActiveAt(std::string(kWindow) + "/Loading"));
    EXPECT_EQ(UpdateMapManager::Instance().m_uiPanel.Get(), engine::SceneObject::Find(kWindow));
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(assets.Requests().size(), 1u) << "only the list was fetched";
    EXPECT_TRUE(MapRequests().empty());

    ASSERT_TRUE(engine::UiDriver::ClickButton(std::string(kWindow) + "/Button_ok"));
    EXPECT_FALSE(ActiveAt(std::string(kWindow) + "/Button_ok"));
    EXPECT_TRUE(ActiveAt(std::string(kWindow) + "/Loading"));

    // The first file is in while the second is still on its way.
    const std::string progress = std::string(kWindow) + "/Loading/Text";
    ASSERT_TRUE(FramesUntil([&] { return EndsWith(TextAt(progress), "(2.00M / 2.50M)"); }, 1))
        << TextAt(progress);
    auto* slider = engine::SceneObject::Find(std::string(kWindow) + "/Loading/Slider")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value, 0.8f);
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 0u);
    EXPECT_TRUE(MapRequests().empty());

    assets.Clear(held);
    ASSERT_TRUE(FramesUntil([&] { return bus.Count(GameEvents::Msg_DownloadFinish) == 1; }));
    std::optional<UpdateManager::AssetList> local;
    UpdateManager::Instance().GetLocalAssetInfo(GameConfigs::LocalAssetInfoPath(), local);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->size(), 2u);
    EXPECT_EQ(std::filesystem::file_size(world.Download() + "/Android/level3/level3"), 2u * kMegabyte);

    // The download's end asks the server to unlock map 3; its record makes the client enter it,
    // and the answer makes map 3 current and changes the scene.
    ASSERT_TRUE(server.WaitForRequests(2, 20));
    ASSERT_EQ(MapRequests().size(), 1u);
    EXPECT_EQ(MapRequests()[0], (testsupport::ScriptedGameServer::Fields{"7020", "3"}));
    EXPECT_EQ(GlobalDataManater::Instance().PrevMapId, "1");
    // The record and the answer to the request it makes may come in one frame's drain.
    for (int line = 0; line < 4 && !bus.First(GameEvents::Msg_changeScene); ++line)
        ASSERT_TRUE(NextLine()) << "line " << line << "\n" << LogText();
    EXPECT_EQ(MapRequests().back(), (testsupport::ScriptedGameServer::Fields{"702d", "3"}));
    ASSERT_NE(bus.First(GameEvents::Msg_changeScene), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(bus.First(GameEvents::Msg_changeScene)->args.at(0)), "3");
    EXPECT_EQ(GlobalDataManater::Instance().CurMapId(), "3");
    ASSERT_TRUE(FramesUntil([&] { return world.Engine().Scenes().ActiveSceneName() == "ChangeScene"; }));
    EXPECT_FALSE(UpdateMapManager::Instance().m_uiPanel) << "the window ends with its map scene";
    EXPECT_EQ(MapRequests().size(), 2u);
}

}  // namespace
