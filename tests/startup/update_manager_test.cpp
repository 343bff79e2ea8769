// The asset updater against a local asset server: list files, the start-up and level checks,
// five checked downloads at a time, retries with a growing wait, paths kept inside the
// download folder, and the unpacking after an app update.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "startup/UpdateManager.h"
#include "startup/assets/PackedContent.h"
#include "support/BusRecorder.h"
#include "support/HttpAssetServer.h"
#include "support/PollUntil.h"

namespace {

namespace fs = std::filesystem;
using List = UpdateManager::AssetList;

// Binary, so sizes and digests hold for what is read. A missing file gives an empty string, the
// same as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Joins a packed world, a local asset server rooted in the world's directory and a recorder of the
// updater's events. A typical test serves files, publishes a list, calls a check, pumps until the
// size is shown, then calls StartDownload and pumps until the finish event.
class UpdateManagerTest : public ::testing::Test {
protected:
    UpdateManagerTest() : server(world.Dir().Path() / "server") { GameConfigs::SetResServerHost(server.BaseUrl()); }
    ~UpdateManagerTest() override {
        // Static like the host below, and lowered by the retry test, so it is restored after each
        // test.
        UpdateManager::DownloadStallSeconds = 30;
        GameConfigs::SetResServerHost("http://127.0.0.1:8080");
    }

    UpdateManager& Updater() { return UpdateManager::Instance(); }
    // Short paths begin with a slash, so they are appended to this folder as they are.
    std::string Download() const { return world.Download() + "/Android"; }
    // The raw text of the list, for tests that check order, kept sizes and the closing empty line.
    // ReadLocalList gives the parsed entries instead.
    std::string LocalList() const { return ReadFile(GameConfigs::LocalAssetInfoPath()); }

    // Puts a file on the server and returns its list entry.
    AssetData Serve(const std::string& path, const std::string& bytes) {
        world.Dir().Write("server/Hotel/Android" + path, bytes);
        // Digest and size come from the same bytes that were written, so the entry is right until
        // a test overrides the answer or alters the entry.
        return {path, engine::ContentPacker::Md5Hex(bytes), static_cast<int64_t>(bytes.size())};
    }
    // Only the list is written, so a test can publish entries that have no file behind them.
    void Publish(const List& list) {
        world.Dir().Write("server/Hotel/Android/AssetInfo.txt", UpdateManager::AssetInfoText(list));
    }
    // The extra line break gives the list the closing empty line that the updater writes itself.
    void WriteLocalList(const List& list) {
        world.Dir().Write("persistent/DownLoad/Android/AssetInfo.txt", UpdateManager::AssetInfoText(list) + "\n");
    }
    // Reads through the updater's own parser. An absent list comes back as an empty one, so use
    // fs::exists to tell the two apart.
    List ReadLocalList() {
        std::optional<List> list;
        Updater().GetLocalAssetInfo(GameConfigs::LocalAssetInfoPath(), list);
        return list.value_or(List{});
    }

    // Runs frames until the condition holds. Before each frame it waits (bounded, wall
    // clock) for the answers to every request in flight, without moving virtual time, so
    // that a run takes the same frames however fast the machine is. It notes the virtual
    // time at which the server saw each request of a path.
    bool Pump(const std::function<bool()>& done, long maxFrames = 20000) {
        auto& http = world.Engine().Http();
        for (long i = 0; i < maxFrames; ++i) {
            if (!testsupport::PollUntil([&] { return http.Arrived() >= http.Pending(); }, 20)) return false;
            auto requests = server.Requests();
            // A request seen now was sent no later than the last step, so it gets the time noted
            // just before that step. The index carries over between calls, so no request is noted
            // twice.
            for (size_t r = seen; r < requests.size(); ++r) sent[requests[r].path].push_back(lastFrame);
            seen = requests.size();
            // Comes after the noting, so a condition that uses Requests sees the newest count, and
            // anything it changes on the server applies before the next frame.
            if (done()) return true;
            lastFrame = engine::Time::TimeSinceStart();
            world.Step();
        }
        return false;
    }
    // Counts only what Pump has noted so far. Requests sent since its last pass are not in it yet.
    size_t Requests(const std::string& path) const {
        auto it = sent.find(path);
        return it == sent.end() ? 0 : it->second.size();
    }

    // Must come before the server, which is built from this world's directory.
    assettest::PackedWorld world;
    testsupport::HttpAssetServer server;
    testsupport::BusRecorder bus{GameEvents::Msg_CheckUpdateFinish, GameEvents::Msg_ShowDownloadSize,
                                 GameEvents::Msg_DownloadProgress,  GameEvents::Msg_DownloadFinish,
                                 GameEvents::Msg_ShowUnpackTips,    GameEvents::msg_UnpackFinish};
    // The virtual send times of each request path, from which the retry test measures its waits.
    std::map<std::string, std::vector<double>> sent;
    size_t seen = 0;
    double lastFrame = 0;
};

// Keeps the list's order, so comparisons also check the order of the downloads.
std::vector<std::string> Paths(const List& list) {
    std::vector<std::string> out;
    for (const auto& a : list) out.push_back(a.shortPath);
    return out;
}

TEST(AssetList, LinesFieldsAndTheWrittenForm) {
    // The lines with two and with four fields are dropped, as is the empty one. A carriage return
    // and spaces around the size are tolerated, and a size that is no number becomes 0. The last
    // size is 2^53 + 1, which a double cannot hold, so it shows that sizes are read as integers.
    auto list = UpdateManager::ParseAssetInfo(
        "/a#m1#12\r\n\n/only#two\n/b#m2# 7 \n/c#m3#many\n/d#x#1#2\n/e#M4#9007199254740993");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/a", "/b", "/c", "/e"}));
    EXPECT_EQ(list[0].size, 12);
    EXPECT_EQ(list[1].size, 7);
    EXPECT_EQ(list[2].size, 0);
    EXPECT_EQ(list[3].size, 9007199254740993LL);
    // Equality looks at the digest alone: path and size both differ here.
    EXPECT_TRUE(list[0].Equal({"/other", "m1", 99}));
    EXPECT_FALSE(list[3].Equal({"/e", "m4", 9007199254740993LL}));  // letter case counts
    EXPECT_EQ(UpdateManager::AssetInfoText({{"/a", "m1", 12}, {"/b", "m2", 0}}), "/a#m1#12\n/b#m2#0\n");

    // A path must start with a slash, and no segment may be empty, "." or "..". Two dots inside a
    // name, as in "/a..b", are fine because only a whole segment counts. Backslashes are refused
    // too.
    const struct {
        const char* path;
        bool safe;
    } paths[] = {
        {"/ui/a.bundle", true}, {"/level1/map", true},   {"/../a", false},  {"/ui/../../a", false},
        {"/ui/..", false},      {"//etc/passwd", false}, {"ui/a", false},   {"/ui\\a", false},
        {"/ui//a", false},      {"/ui/./a", false},      {"/ui/", false},   {"/", false},
        {"", false},            {"/a..b", true},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        EXPECT_EQ(UpdateManager::IsSafeShortPath(p.path), p.safe);
    }
    // One slash joins the parts, whether both sides bring one or only one does.
    EXPECT_EQ(UpdateManager::JoinPath("/root/", "/ui/a"), "/root/ui/a");
    EXPECT_EQ(UpdateManager::JoinPath("/root", "ui/a"), "/root/ui/a");
}

TEST_F(UpdateManagerTest, TheLocalListIsAbsentUntilWrittenAndEndsWithAnEmptyLine) {
    // Starts with a value, so the check below proves that a missing file resets it.
    std::optional<List> list{List{}};
    EXPECT_EQ(Updater().GetLocalAssetInfo(GameConfigs::LocalAssetInfoPath(), list), "");
    EXPECT_FALSE(list.has_value());

    Updater().SetAssetInfo({"/ui/a", "m1", 5});
    Updater().SetAssetInfo({"/ui/b", "m2", 6});
    Updater().SetAssetInfo({"/ui/a", "m3", 8});  // in place: the size stays
    // The third call found /ui/a and changed only its digest: m3 with the old size 5, still in
    // first place.
    EXPECT_EQ(LocalList(), "/ui/a#m3#5\n/ui/b#m2#6\n\n");
    Updater().GetLocalAssetInfo(GameConfigs::LocalAssetInfoPath(), list);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(Paths(*list), (std::vector<std::string>{"/ui/a", "/ui/b"}));
    // No temporary file is left beside the list.
    EXPECT_FALSE(fs::exists(GameConfigs::LocalAssetInfoPath() + ".tmp"));
}

TEST_F(UpdateManagerTest, FirstStartDownloadsEveryFileOfTheCurrentMapAndReloadsNothing) {
    // Three files of exactly 1048576 bytes make the total a round 3.0 MB, so the shown size can be
    // compared without rounding.
    auto ui = Serve("/ui/a", std::string(1048576, 'u'));
    auto own = Serve("/level1/b", std::string(1048576, 'b'));
    auto other = Serve("/level2/c", "c");
    auto table = Serve("/excel/config", std::string(1048576, 't'));
    Publish({ui, own, other, table});

    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    EXPECT_EQ(bus.Names().front(), GameEvents::Msg_CheckUpdateFinish);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(bus.First(GameEvents::Msg_ShowDownloadSize)->args.at(0)), 3.0);
    // The published order reversed, without /level2/c: the current maps are 1 and 4, so another
    // map's level folder is left out, while ui and excel belong to no map.
    EXPECT_EQ(Paths(Updater().downloadAssets), (std::vector<std::string>{"/excel/config", "/level1/b", "/ui/a"}));
    EXPECT_TRUE(world.Log().Contains("curMapId:1,4"));
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 0u);  // the downloads wait for StartDownload

    // The check only prepares downloadAssets and reports the size; this call sends the requests.
    Updater().StartDownload();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    const auto* finish = bus.First(GameEvents::Msg_DownloadFinish);
    // After a download the event carries one flag, whether tables changed. When nothing was
    // downloaded it comes without arguments, so a receiver must check the count first.
    ASSERT_EQ(finish->args.size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(finish->args[0]));  // new tables are not a change: nothing to reload
    EXPECT_EQ(ReadFile(Download() + "/ui/a"), std::string(1048576, 'u'));
    EXPECT_EQ(ReadFile(Download() + "/excel/config"), std::string(1048576, 't'));
    EXPECT_FALSE(fs::exists(Download() + "/level2/c"));
    EXPECT_EQ(Requests("/Hotel/Android/level2/c"), 0u);
    // Only downloaded files are recorded. The skipped level file stays out of the list and so
    // remains missing for a later check.
    EXPECT_EQ(LocalList(), UpdateManager::AssetInfoText({table, own, ui}) + "\n");
    for (const auto& r : server.Requests()) {
        // The list is fetched in its own way, so the header checks cover the file downloads only.
        if (r.path == "/Hotel/Android/AssetInfo.txt") continue;
        EXPECT_EQ(r.Header("Cache-Control"), "no-cache");
        EXPECT_EQ(r.Header("Accept"), "*/*");
    }
    // Every progress report names the tips text and counts megabytes against the total.
    ASSERT_GT(bus.Count(GameEvents::Msg_DownloadProgress), 0u);
    for (const auto& e : bus.entries) {
        if (e.name != GameEvents::Msg_DownloadProgress) continue;
        ASSERT_EQ(e.args.size(), 4u);
        EXPECT_NO_THROW(std::any_cast<std::string>(e.args[0]));
        EXPECT_LE(std::any_cast<double>(e.args[1]), 3.0);
        EXPECT_DOUBLE_EQ(std::any_cast<double>(e.args[2]), 3.0);
        EXPECT_GE(std::any_cast<int>(e.args[3]), 0);
    }

    // The next start finds everything current.
    bus.entries.clear();
    // A new instance knows only what is on disk, as after a restart of the app.
    UpdateManager::DestroyInstance();
    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    EXPECT_TRUE(bus.First(GameEvents::Msg_DownloadFinish)->args.empty());
    // With nothing to download the check ends by itself, with no size shown and no StartDownload
    // needed.
    EXPECT_EQ(bus.Count(GameEvents::Msg_ShowDownloadSize), 0u);
}

TEST_F(UpdateManagerTest, AChangedTableFileAsksForATableReload) {
    auto table = Serve("/excel/config", "new table");
    auto same = Serve("/ui/same", "same");
    auto cased = Serve("/ui/cased", "cased");
    auto fresh = Serve("/excel/fresh", "fresh table");
    Publish({table, same, cased, fresh});
    // The same digest in capitals. The comparison minds letter case, so this file counts as
    // changed and is fetched again.
    AssetData upper = cased;
    std::transform(upper.md5.begin(), upper.md5.end(), upper.md5.begin(), ::toupper);
    // One entry for each case: a changed table, an identical file, a digest in other letter case,
    // and a file the server no longer has. The fresh table is missing from it on purpose.
    WriteLocalList({{"/excel/config", "old", 3}, same, upper, {"/ui/gone", "x", 1}});

    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    // The published order reversed, without the identical file.
    EXPECT_EQ(Paths(Updater().downloadAssets), (std::vector<std::string>{"/excel/fresh", "/ui/cased", "/excel/config"}));
    Updater().StartDownload();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    const auto* finish = bus.First(GameEvents::Msg_DownloadFinish);
    ASSERT_EQ(finish->args.size(), 1u);
    // True because /excel/config was listed before with another digest. A table that is merely
    // new, like /excel/fresh, does not set it, as the first-start test shows.
    EXPECT_TRUE(std::any_cast<bool>(finish->args[0]));
    EXPECT_EQ(Requests("/Hotel/Android/ui/same"), 0u);
    // Updated in place with the old size; what the server no longer lists stays.
    EXPECT_EQ(LocalList(), "/excel/config#" + table.md5 + "#3\n" + UpdateManager::AssetInfoText({same}) +
                               "/ui/cased#" + cased.md5 + "#5\n/ui/gone#x#1\n" +
                               UpdateManager::AssetInfoText({fresh}) + "\n");
}

TEST_F(UpdateManagerTest, AnUnansweredListEndsTheCheckWithoutDownloads) {
    // The list itself is refused, so there is nothing to compare with and the start must go on
    // without an update.
    server.NotFound("/Hotel/Android/AssetInfo.txt");
    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{GameEvents::Msg_CheckUpdateFinish, GameEvents::Msg_DownloadFinish}));
    // No arguments, the same end as when everything is current. Only the log tells the two apart.
    EXPECT_TRUE(bus.First(GameEvents::Msg_DownloadFinish)->args.empty());
    EXPECT_TRUE(world.Log().Contains("HTTP status 404:" + GameConfigs::ServerAssetInfoPath()));
}

TEST_F(UpdateManagerTest, FiveDownloadsRunAtATimeAndTheListGrowsWithEachFile) {
    List files;
    // Every file has its own length, from 100 to 111 bytes.
    for (int i = 0; i < 12; ++i) files.push_back(Serve("/ui/f" + std::to_string(i), std::string(100 + i, 'x')));
    Publish(files);
    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    Updater().StartDownload();
    // The first five requests go out inside StartDownload, before any frame has run.
    EXPECT_EQ(Updater().downloadingNum, 5);
    EXPECT_EQ(world.Engine().Http().Pending(), 5u);
    int most = 0;
    bool listKeptUp = true;
    ASSERT_TRUE(Pump([&] {
        most = std::max<int>(most, static_cast<int>(world.Engine().Http().Pending()));
        // Checked before every frame: a file is recorded as soon as it is counted, so a run that
        // breaks off keeps what it has finished.
        listKeptUp = listKeptUp && static_cast<int>(ReadLocalList().size()) == Updater().downloadedNum;
        return bus.Count(GameEvents::Msg_DownloadFinish) > 0;
    }));
    // A finished download makes room for the next one, and the number in flight does not rise
    // above five.
    EXPECT_EQ(most, 5);
    EXPECT_TRUE(listKeptUp);
    EXPECT_EQ(Updater().downloadedNum, 12);
    EXPECT_EQ(Updater().downloadingNum, 0);
    EXPECT_EQ(ReadLocalList().size(), 12u);
    // Downloads go in the reverse of the list's order: the last five come first (in
    // whatever order the server happens to take five parallel requests).
    std::vector<std::string> order;
    for (const auto& r : server.Requests())
        if (r.path != "/Hotel/Android/AssetInfo.txt") order.push_back(r.path);
    ASSERT_EQ(order.size(), 12u);
    std::vector<std::string> firstFive(order.begin(), order.begin() + 5);
    // Sorted as text, which puts f10 and f11 before f7.
    std::sort(firstFive.begin(), firstFive.end());
    EXPECT_EQ(firstFive, (std::vector<std::string>{"/Hotel/Android/ui/f10", "/Hotel/Android/ui/f11", "/Hotel/Android/ui/f7",
                                                   "/Hotel/Android/ui/f8", "/Hotel/Android/ui/f9"}));
}

TEST_F(UpdateManagerTest, AMissingOrSilentFileIsRetriedWithAGrowingWaitUntilTheServerAnswers) {
    // Far below the usual 30 seconds, so the silent file times out soon and its retries fit into
    // the test.
    UpdateManager::DownloadStallSeconds = 1;
    auto missing = Serve("/ui/missing", "late file");
    auto silent = Serve("/ui/silent", "slow file");
    auto fine = Serve("/ui/fine", "fine file");
    Publish({missing, silent, fine});
    const std::string missingUrl = "/Hotel/Android/ui/missing", silentUrl = "/Hotel/Android/ui/silent";
    // Two kinds of failure side by side: an answer that refuses and an answer that does not come
    // in time. Both must lead to the same retry.
    server.NotFound(missingUrl);
    server.Stall(silentUrl, 10);

    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    Updater().StartDownload();
    // The silent file answers from its third attempt on, the missing one from its eighth.
    ASSERT_TRUE(Pump([&] {
        // The condition also steers the server. Pump calls it before the next frame, so the stall
        // is lifted before the third attempt goes out.
        if (Requests(silentUrl) == 2) server.Clear(silentUrl);
        // The seventh attempt has been refused by now. Clearing the path below lets the eighth
        // succeed.
        return Requests(missingUrl) == 7;
    }));
    server.Clear(missingUrl);
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));

    // 1 s doubling to 30 s between the attempts of the missing file.
    const auto& times = sent[missingUrl];
    // Eight attempts leave seven gaps to measure.
    ASSERT_EQ(times.size(), 8u);
    // Doubling would give 32 after 16, so the sixth wait is cut to 30 and stays there.
    const double waits[] = {1, 2, 4, 8, 16, 30, 30};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        double gap = times[i + 1] - times[i];
        EXPECT_GE(gap, waits[i]);
        // The extra frames cover handling the answer and sending the next request, which happen
        // only on frame steps.
        EXPECT_LE(gap, waits[i] + 3 * world.FrameTime());
    }
    // Each failure is logged with the wait that follows it.
    EXPECT_EQ(world.Log().Count("/ui/missing:"), 7u);
    EXPECT_GE(world.Log().Count("/ui/missing:HTTP status 404 (attempt"), 1u);
    EXPECT_GE(world.Log().Count("(attempt 1, again in 1 s)"), 2u);  // the missing and the silent file
    EXPECT_EQ(world.Log().Count("attempt 6, again in 30 s)"), 1u);
    EXPECT_EQ(world.Log().Count("attempt 7, again in 30 s)"), 1u);
    EXPECT_GE(world.Log().Count("/ui/silent:timed out"), 2u);
    EXPECT_GE(sent[silentUrl].size(), 3u);
    // The set finishes once, with its slowest file, although the fine file was done long before.
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 1u);
    EXPECT_EQ(ReadLocalList().size(), 3u);
    EXPECT_EQ(ReadFile(Download() + "/ui/missing"), "late file");
    EXPECT_EQ(ReadFile(Download() + "/ui/silent"), "slow file");
}

TEST_F(UpdateManagerTest, AnyAnswerButTwoHundredIsAFailedDownload) {
    // 204 belongs to the success class and 302 is a redirect, yet both count as failures just like
    // 500. Only 200 brings a file.
    const int statuses[] = {204, 302, 500};
    List files;
    for (int status : statuses) {
        const std::string path = "/ui/s" + std::to_string(status);
        files.push_back(Serve(path, "file " + std::to_string(status)));
        server.Status("/Hotel/Android" + path, status);
    }
    Publish(files);
    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    Updater().StartDownload();
    // Three files fit into the five slots, so all go out together. Once the first of them is tried
    // again, each has had its first failure.
    ASSERT_TRUE(Pump([&] { return Requests("/Hotel/Android/ui/s204") == 2; }));
    for (int status : statuses) {
        SCOPED_TRACE(status);
        const std::string path = "/ui/s" + std::to_string(status);
        EXPECT_TRUE(world.Log().Contains(path + ":HTTP status " + std::to_string(status) + " (attempt 1, again in 1 s)"));
        // Whatever body came with such an answer must not end up under the file's name.
        EXPECT_FALSE(fs::exists(Download() + path));
        server.Clear("/Hotel/Android" + path);
    }
    // Nothing has succeeded yet, so no list has been written.
    EXPECT_FALSE(fs::exists(GameConfigs::LocalAssetInfoPath()));
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    EXPECT_EQ(ReadLocalList().size(), 3u);
}

TEST_F(UpdateManagerTest, BytesThatDoNotMatchTheListAreNeitherKeptNorRecorded) {
    auto swapped = Serve("/ui/swapped", "right bytes");
    auto cut = Serve("/ui/cut", "whole file");
    Publish({swapped, cut});
    WriteLocalList({{"/ui/swapped", "old", 11}});
    // The old copy stands in for a file from an earlier update, which must survive a failed
    // replacement.
    world.Dir().Write("persistent/DownLoad/Android/ui/swapped", "old  bytes!");
    // Both texts have 11 bytes, so the size check passes and only the MD5 can tell them apart. The
    // cut file below has 5 of its 10 bytes and fails on the size already.
    server.Override("/Hotel/Android/ui/swapped", "wrong bytes");  // the same length
    server.Override("/Hotel/Android/ui/cut", "whole");

    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    Updater().StartDownload();
    ASSERT_TRUE(Pump([&] {
        return world.Log().Contains("/ui/swapped:the bytes do not match the listed MD5") &&
               world.Log().Contains("/ui/cut:received 5 bytes, the list gives 10");
    }));
    // The received bytes are checked before they replace anything, so the old copy and its list
    // entry still belong together.
    EXPECT_EQ(ReadFile(Download() + "/ui/swapped"), "old  bytes!");
    EXPECT_FALSE(fs::exists(Download() + "/ui/cut"));
    EXPECT_EQ(LocalList(), "/ui/swapped#old#11\n\n");

    server.Clear("/Hotel/Android/ui/swapped");
    server.Clear("/Hotel/Android/ui/cut");
    // No new call is needed: the pending retries fetch the right bytes by themselves.
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    EXPECT_EQ(ReadFile(Download() + "/ui/swapped"), "right bytes");
    EXPECT_EQ(ReadFile(Download() + "/ui/cut"), "whole file");
    EXPECT_EQ(LocalList(), "/ui/swapped#" + swapped.md5 + "#11\n" + UpdateManager::AssetInfoText({cut}) + "\n");
}

TEST_F(UpdateManagerTest, APathThatLeavesTheFolderIsSkippedAndLogged) {
    auto safe = Serve("/ui/safe", "safe");
    // The five bad entries carry a valid digest and size, so the path alone is the reason to skip
    // them. They cover a direct climb, a climb after a folder, a double slash, backslashes and a
    // climb out of a level folder.
    Publish({safe, {"/../../outside", safe.md5, 4}, {"/ui/../../../outside", safe.md5, 4}, {"//tmp/outside", safe.md5, 4},
             {"/ui\\..\\outside", safe.md5, 4}, {"/level1/../../outside", safe.md5, 4}});
    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    // One bad entry does not spoil the list; the rest is still downloaded.
    EXPECT_EQ(Paths(Updater().downloadAssets), (std::vector<std::string>{"/ui/safe"}));
    EXPECT_EQ(world.Log().Count("skipped the unsafe path"), 5u);
    EXPECT_TRUE(world.Log().Contains("skipped the unsafe path '/../../outside'"));

    // A map id that is not a number never reaches a path either.
    float answer = 99;
    Updater().CheckLevelAssets("1/../2", [&](float size) { answer = size; });
    // No frame has run since the call: a refused id is answered with -1 inside it, before a
    // request would be needed.
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(world.Log().Contains("the map id '1/../2' is not a number"));
}

TEST_F(UpdateManagerTest, AMapDownloadTakesThatMapsLevelFolderInListOrder) {
    // Two halves of 524288 bytes make exactly 1.0 MB for the answer.
    auto first = Serve("/level12/a", std::string(524288, 'a'));
    auto second = Serve("/level12/b", std::string(524288, 'b'));
    // The name of this folder is the start of /level12, so it shows that the whole folder name is
    // matched and map 12 does not take map 1's files.
    auto prefix = Serve("/level1/c", "c");
    auto ui = Serve("/ui/d", "d");
    Publish({first, prefix, ui, second});
    std::vector<float> answers;
    // Appends rather than overwrites, so the number of answers is checked along with their values.
    auto record = [&](float size) { answers.push_back(size); };

    Updater().CheckLevelAssets("12", record);
    ASSERT_TRUE(Pump([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<float>{1.0f});
    // In list order, unlike the start-up check, which queues its files in reverse.
    EXPECT_EQ(Paths(Updater().downloadAssets), (std::vector<std::string>{"/level12/a", "/level12/b"}));
    // As at the start-up, the check leaves the downloading to StartDownload.
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 0u);
    Updater().StartDownload();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    EXPECT_EQ(bus.First(GameEvents::Msg_DownloadFinish)->args.size(), 1u);
    EXPECT_EQ(ReadFile(Download() + "/level12/b"), std::string(524288, 'b'));
    EXPECT_EQ(Requests("/Hotel/Android/ui/d"), 0u);

    // Once present, the level has nothing to download; an unanswered list answers -1.
    bus.entries.clear();
    // The level is complete now, so the check answers 0 and fires the finish event itself.
    Updater().CheckLevelAssets("12", record);
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.back(), 0.0f);
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 1u);
    server.NotFound("/Hotel/Android/AssetInfo.txt");
    Updater().CheckLevelAssets("12", record);
    ASSERT_TRUE(Pump([&] { return answers.size() == 3; }));
    // -1 means that the size could not be learned, as distinct from 0 for nothing to do. The
    // finish event comes in both cases, so a waiting screen is released.
    EXPECT_EQ(answers.back(), -1.0f);
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 2u);
}

TEST_F(UpdateManagerTest, StopDownloadHaltsTheSetAndStartDownloadResumesIt) {
    List files;
    // Seven files, so five are in flight and two still queued when the stop comes.
    for (int i = 0; i < 7; ++i) files.push_back(Serve("/ui/s" + std::to_string(i), "file " + std::to_string(i)));
    Publish(files);
    Updater().CheckAssets();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_ShowDownloadSize) > 0; }));
    Updater().StartDownload();
    Updater().StopDownload();
    // The stopped requests are allowed to run out first, so a late answer would show up in the
    // counts below.
    ASSERT_TRUE(Pump([&] { return world.Engine().Http().Pending() == 0; }));
    world.Step(10);
    // Answers to requests sent before the stop are not counted as downloads.
    EXPECT_EQ(Updater().downloadedNum, 0);
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 0u);
    Updater().StartDownload();
    ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::Msg_DownloadFinish) > 0; }));
    // The five that were in flight are fetched again along with the two queued ones, so no file of
    // the set is lost by the stop.
    EXPECT_EQ(ReadLocalList().size(), 7u);
    EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadFinish), 1u);
}

// ---- unpacking ----

class UnpackTest : public UpdateManagerTest {
protected:
    // Packs two small bundles as the app's packed copy with its unpack list.
    void PackApp() {
        world.Pack({{"Excel/ExcelAsset/Config.csv", "id,deploy\n3,600\n"}, {"Blueprints/Panel.blueprint", assettest::Template("Panel")}},
                   world.Streaming(), true);
        // Read from the packed list itself, so the tests follow whatever bundles and digests the
        // packer produced.
        packed = UpdateManager::ParseAssetInfo(ReadFile(world.Streaming() + "/Android/AssetInfo.txt"));
        ASSERT_GE(packed.size(), 2u);
    }
    // Waits for a finish event anywhere in the recorder, so a test that runs it more than once
    // must clear the entries in between.
    void Run() {
        Updater().UnpackAssets();
        ASSERT_TRUE(Pump([&] { return bus.Count(GameEvents::msg_UnpackFinish) > 0; }));
    }
    // Empty until PackApp has run. Tests hold references into it, so it must not be filled again
    // while they are in use.
    List packed;
};

TEST_F(UnpackTest, TheAppVersionDecidesWhetherPackedFilesReplaceDownloadedOnes) {
    PackApp();
    UpdateManager::AppVersion = "1.0.0";
    // The notice depends on the version alone: it appears when a stored version differs from the
    // app's, even with nothing to replace. A first start has no stored version and stays quiet.
    const struct {
        const char* what;
        const char* stored;  // nullptr: no preference yet
        bool tips;
    } cases[] = {
        {"first start", nullptr, false},
        {"same version", "1.0.0", false},
        {"new version, nothing downloaded", "0.9.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bus.entries.clear();
        // Removes the version stored by the round before; otherwise the first start would look
        // like the same version.
        engine::Prefs::DeleteAll();
        if (c.stored) engine::Prefs::SetString("AppVersion", c.stored);
        Run();
        EXPECT_EQ(bus.Count(GameEvents::Msg_ShowUnpackTips), c.tips ? 1u : 0u);
        // No downloaded copies exist in any of these cases, so no file is unpacked, not even for
        // the new version.
        EXPECT_EQ(bus.Count(GameEvents::Msg_DownloadProgress), 0u);
        // Stored each time, so the next start counts as the same version.
        EXPECT_EQ(engine::Prefs::GetString("AppVersion"), "1.0.0");
        EXPECT_FALSE(fs::exists(Download()));
    }
}

TEST_F(UnpackTest, ANewVersionReplacesOnlyTheDownloadedCopiesAndKeepsTheRestOfTheList) {
    PackApp();
    // The three packed files play different parts: one has a downloaded copy to replace, one has
    // none, and one has a copy but loses its packed source.
    const AssetData& replaced = packed[0];
    const AssetData& absent = packed[1];
    const AssetData& unreadable = packed[2];  // its packed file is gone: the copy fails
    world.Dir().Write("persistent/DownLoad/Android" + replaced.shortPath, "downloaded bytes");
    world.Dir().Write("persistent/DownLoad/Android" + unreadable.shortPath, "kept bytes");
    world.Dir().Write("persistent/DownLoad/Android/ui/other", "other");
    fs::remove(world.Streaming() + "/Android" + unreadable.shortPath);
    // The digests and sizes are made up, so it is visible afterwards which fields the unpacking
    // rewrote.
    WriteLocalList({{replaced.shortPath, "server-md5", 77}, {"/ui/other", "other-md5", 5}, {unreadable.shortPath, "kept-md5", 10}});
    engine::Prefs::SetString("AppVersion", "0.9.0");
    UpdateManager::AppVersion = "1.0.0";

    Run();
    EXPECT_EQ(bus.Count(GameEvents::Msg_ShowUnpackTips), 1u);
    // Two files, not three: only those with a downloaded copy are counted, and the one whose copy
    // fails still takes its turn.
    ASSERT_EQ(bus.Count(GameEvents::Msg_DownloadProgress), 2u);
    EXPECT_EQ(std::any_cast<std::string>(bus.First(GameEvents::Msg_DownloadProgress)->args.at(0)),
              "Unpacking Assets...(1/2)");
    EXPECT_EQ(std::any_cast<std::string>(bus.Last(GameEvents::Msg_DownloadProgress)->args.at(0)),
              "Unpacking Assets...(2/2)");
    EXPECT_TRUE(world.Log().Contains("req error:HTTP status 404," + world.Streaming() + "/Android" + unreadable.shortPath));
    // A failed read leaves the downloaded file as it was.
    EXPECT_EQ(ReadFile(Download() + unreadable.shortPath), "kept bytes");
    EXPECT_TRUE(world.Log().Contains("初次运行,解压缩包数据到本地下载文件夹!"));
    EXPECT_EQ(ReadFile(Download() + replaced.shortPath), ReadFile(world.Streaming() + "/Android" + replaced.shortPath));
    // A packed file without a downloaded copy is not unpacked, so the download folder gains
    // nothing new.
    EXPECT_FALSE(fs::exists(Download() + absent.shortPath));
    // The replaced file takes the packed digest but keeps its old size 77. The failed one keeps
    // its old digest, so its entry still describes the bytes on disk, and /ui/other is untouched.
    EXPECT_EQ(LocalList(), replaced.shortPath + "#" + replaced.md5 + "#77\n/ui/other#other-md5#5\n" +
                               unreadable.shortPath + "#kept-md5#10\n\n");
    EXPECT_EQ(engine::Prefs::GetString("AppVersion"), "1.0.0");
}

}  // namespace
