// The two updaters nothing starts: the bundle-manifest updater and the version check,
// against a local asset server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Prefs.h"
#include "engine/net/HttpClient.h"
#include "startup/UpdateAssetManager.h"
#include "startup/UpdateManager.h"
#include "startup/UpdateVersionManager.h"
#include "startup/assets/PackedContent.h"
#include "support/BusRecorder.h"
#include "support/HttpAssetServer.h"
#include "support/PollUntil.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes untranslated, so two bundles or manifests can be compared exactly. A file that
// cannot be opened reads as an empty string, so absence is checked with fs::exists instead.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class UpdatersTest : public ::testing::Test {
protected:
    // The server serves a folder inside the world's own directory, so whatever a test packs or
    // writes under "server" can be requested at once.
    UpdatersTest() : server(world.Dir().Path() / "server") { GameConfigs::SetResServerHost(server.BaseUrl()); }
    // The version and the host are static and outlive the fixture, so they are put back for the
    // tests that follow.
    ~UpdatersTest() override {
        UpdateManager::AppVersion = "1.0.0";
        GameConfigs::SetResServerHost("http://127.0.0.1:8080");
    }
    // Frames, each after the answers to the requests in flight have arrived.
    bool Pump(const std::function<bool()>& done, long maxFrames = 2000) {
        auto& http = world.Engine().Http();
        for (long i = 0; i < maxFrames; ++i) {
            // Waiting for the answers before the frame keeps the number of frames independent of
            // the machine's speed. A wait that runs out ends the pump with false.
            if (!testsupport::PollUntil([&] { return http.Arrived() >= http.Pending(); }, 20)) return false;
            // Checked before the step, so a condition that already holds costs no frame.
            if (done()) return true;
            world.Step();
        }
        return false;
    }
    // Leaves out the request for the online manifest, which every check may make, and keeps the
    // order in which the server saw the rest.
    std::vector<std::string> BundleRequests() const {
        std::vector<std::string> out;
        for (const auto& r : server.Requests())
            if (r.path != "/Hotel/Android/Android") out.push_back(r.path);
        return out;
    }

    // Declared before the server, whose constructor needs the world's directory.
    assettest::PackedWorld world;
    testsupport::HttpAssetServer server;
    testsupport::BusRecorder bus{GameEvents::Msg_ShowLoadingContent, GameEvents::Msg_DownloadProgress};
};

TEST_F(UpdatersTest, TheManifestUpdaterFetchesOnlyNewAndChangedBundlesThatMatchTheirDigest) {
    const std::string local = world.Dir().Str() + "/persistent/DownLoad";
    const std::string online = world.Dir().Str() + "/server/Hotel";
    // Against this local pack the online one has a changed table (3,600 becomes 4,700), the same
    // Panel, and the new bundles Other and Bad. Three of the four therefore need fetching.
    world.Pack({{"Excel/ExcelAsset/Config.csv", "id,deploy\n3,600\n"}, {"Blueprints/Panel.blueprint", assettest::Template("Panel")}},
               local);
    world.Pack({{"Excel/ExcelAsset/Config.csv", "id,deploy\n4,700\n"}, {"Blueprints/Panel.blueprint", assettest::Template("Panel")},
                {"Blueprints/Other.blueprint", assettest::Template("Other")}, {"Blueprints/Bad.blueprint", assettest::Template("Bad")}},
               online);
    // The manifest still carries the digest of the bundle as packed, so these bytes must fail the
    // comparison.
    server.Override("/Hotel/Android/blueprints/bad", "tampered");
    // Keeps a copy of the manifest from before the check, to prove later that it was not replaced.
    fs::copy_file(local + "/Android/Android", local + "/Android/Android.orig");
    engine::Prefs::SetString("IsFirstLaunch", "false");
    const std::string oldBad = local + "/Android/blueprints/bad";

    bool completed = false;
    UpdateAssetManager::Instance().CheckAsset([&] { completed = true; });
    ASSERT_TRUE(Pump([&] { return completed; }));

    // The names are those chosen for download, whether or not they succeeded: bad is among them,
    // the unchanged panel is not.
    auto names = UpdateAssetManager::Instance().getDownloadFileName();
    EXPECT_EQ(names, (std::vector<std::string>{"blueprints/bad", "blueprints/other", "excel/excelasset"}));
    EXPECT_EQ(BundleRequests(), (std::vector<std::string>{"/Hotel/Android/blueprints/bad", "/Hotel/Android/blueprints/other",
                                                          "/Hotel/Android/excel/excelasset"}));
    for (const char* bundle : {"blueprints/other", "excel/excelasset"}) {
        SCOPED_TRACE(bundle);
        EXPECT_EQ(ReadFile(local + "/Android/" + bundle), ReadFile(online + "/Android/" + bundle));
    }
    // The rejected bytes are not left under the bundle's name.
    EXPECT_FALSE(fs::exists(oldBad));
    EXPECT_TRUE(world.Log().Contains("blueprints/bad: the bytes do not match the manifest's digest"));
    EXPECT_EQ(bus.Count(GameEvents::Msg_ShowLoadingContent), 2u);
    EXPECT_GE(bus.Count(GameEvents::Msg_DownloadProgress), 6u);
    // A bundle failed, so the local manifest stays and the next check fetches it again.
    EXPECT_EQ(ReadFile(GameConfigs::LocalManifestPath()), ReadFile(local + "/Android/Android.orig"));

    // With the true bytes served again every bundle matches, and only then does the online
    // manifest replace the local one.
    server.Clear("/Hotel/Android/blueprints/bad");
    completed = false;
    UpdateAssetManager::Instance().CheckAsset([&] { completed = true; });
    ASSERT_TRUE(Pump([&] { return completed; }));
    EXPECT_EQ(ReadFile(oldBad), ReadFile(online + "/Android/blueprints/bad"));
    EXPECT_EQ(ReadFile(GameConfigs::LocalManifestPath()), ReadFile(online + "/Android/Android"));
}

// Nothing is packed here, so both manifests are missing. The callback must still run, or whoever
// waits for the check would hang.
TEST_F(UpdatersTest, WithoutAnOnlineManifestNothingIsDownloadedAndTheCheckStillEnds) {
    engine::Prefs::SetString("IsFirstLaunch", "false");
    bool completed = false;
    UpdateAssetManager::Instance().CheckAsset([&] { completed = true; });
    ASSERT_TRUE(Pump([&] { return completed; }));
    EXPECT_TRUE(world.Log().Contains("本地资源文件丢失:" + GameConfigs::LocalManifestPath()));
    EXPECT_TRUE(UpdateAssetManager::Instance().getDownloadFileName().empty());
    EXPECT_TRUE(BundleRequests().empty());
    EXPECT_FALSE(fs::exists(GameConfigs::LocalManifestPath()));
}

TEST_F(UpdatersTest, TheVersionCheckComparesWithTheServersVersionText) {
    UpdateManager::AppVersion = "1.2.0";
    const struct {
        const char* text;  // nullptr: no file on the server
        bool needUpdate;
        const char* logged;
    } cases[] = {
        {"1.2.0", false, "版本检测完成!"},
        {"1.2.0\r\n", false, "版本检测完成!"},
        {"1.3.0", true, "当前版本不是最新版本(1.2.0),请及时更新到最新版本(1.3.0)"},
        {"not a version", false, "not a version: 'not a version'"},
        {nullptr, false, "HTTP status 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "missing");
        std::error_code ec;
        // The error_code form does not throw when there is no file to remove, as in the first
        // round.
        fs::remove(world.Dir().Path() / "server/Hotel/version.txt", ec);
        if (c.text) world.Dir().Write("server/Hotel/version.txt", c.text);
        world.Log().Clear();
        int answers = 0;
        // Starts as the opposite of the expected answer, so a callback that passed nothing useful
        // could not pass by luck.
        bool answer = !c.needUpdate;
        UpdateVersionManager::Instance().CheckVersion([&](bool need) {
            ++answers;
            answer = need;
        });
        ASSERT_TRUE(Pump([&] { return answers > 0; }));
        EXPECT_EQ(answer, c.needUpdate);
        EXPECT_EQ(UpdateVersionManager::Instance().IsNeedUpdate, c.needUpdate);
        EXPECT_TRUE(world.Log().Contains(c.logged));
        // Two more frames give a second, unwanted answer the chance to show up.
        world.Step(2);
        EXPECT_EQ(answers, 1);
    }
}

}  // namespace
