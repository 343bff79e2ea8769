/*
 * Runs the built packer and the built game as separate processes and judges them from outside, by
 * exit code, output text and the files they leave. Short runs go through Execute, which hands back
 * an Outcome with the code and the text, while Child keeps a game running so that a test can
 * signal it midway. Online runs start a scripted game server and an asset server first, pass their
 * addresses on the command line and collect the recorded requests afterwards. The logs are then
 * searched for lines in order, or compared between runs by their player state digest.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/HttpAssetServer.h"
#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/core/SnapshotFixture.h"

// POSIX leaves this declaration to the program; posix_spawn needs it below to hand the child the
// same environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using testsupport::Execute;
using testsupport::Outcome;

std::string Packer() { return std::string(RESORT_BINARY_DIR) + "/tools/packer"; }
std::string Resort() { return std::string(RESORT_BINARY_DIR) + "/src/resort"; }

// Keys are paths relative to the folder, with forward slashes, so two trees under different roots
// compare equal when names and bytes match. Empty folders leave no trace in the map.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = testsupport::ReadFile(e.path());
    return out;
}

// The packer reads from one temporary folder and writes below the other, so its output never lands
// among its own input.
class PackerCli : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    testsupport::TempDir content;
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so a missing binary shows up
        // once instead of as a string of odd exit codes.
        ASSERT_TRUE(fs::exists(Packer())) << "the packer is built with the project";
        content.Write("Blueprints/Panel.blueprint", R"({"kind": "template", "root": {"name": "Panel"}})");
        // The second cell holds a comma, so it has to be quoted to stay one cell.
        content.Write("Excel/ExcelAsset/Config.csv", "id,value\n1,\"[1,2]\"\n");
        content.Write("Builtin/Loading.scene", R"({"kind": "scene", "objects": [{"name": "Launcher"}]})");
    }
    // The built-in bundle goes inside the output folder too, which is why Files() on that folder
    // counts it with the rest.
    Outcome Pack(const std::string& out) {
        return Execute(Packer() + " --content '" + content.Str() + "' --out '" + out + "' --builtin '" + out +
                           "/builtin.bundle'",
                       dir);
    }
};

TEST_F(PackerCli, PacksTheSameBytesEveryTime) {
    std::string a = (dir.Path() / "a").string(), b = (dir.Path() / "b").string();
    Outcome first = Pack(a);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("2 bundles"), std::string::npos) << first.out;
    ASSERT_EQ(Pack(b).code, 0);
    auto files = Files(a);
    EXPECT_EQ(files.size(), 5u);  // two bundles, the manifest, the list, the built-ins
    EXPECT_TRUE(files.count("Android/blueprints/panel"));
    EXPECT_TRUE(files.count("Android/excel/excelasset"));
    // The two runs differ in their output folder, so this also fails if that path finds its way
    // into a packed file or a file name.
    EXPECT_EQ(files, Files(b));
}

TEST_F(PackerCli, StopsAtTheFirstProblemNamingFileAndPlace) {
    // Each case adds one bad file to the good content. The expected text is the start of the error
    // output, up to the place: in the table case the quote opens in the third line of the file,
    // hence ":3:".
    struct Case {
        const char* what;
        const char* file;
        const char* bytes;
        const char* expected;
    } cases[] = {
        {"broken document", "Blueprints/Broken.blueprint", "{\"kind\": \"template\",\n\n  \"root\": [}",
         "packer: Blueprints/Broken.blueprint: line 3, column"},
        {"unknown component", "Blueprints/Odd.blueprint",
         R"({"kind": "template", "root": {"name": "Odd", "components": [{"type": "NoSuchComponent"}]}})",
         "packer: Blueprints/Odd.blueprint: object 'Odd', component 'NoSuchComponent': unknown component type"},
        {"malformed table", "Excel/ExcelAsset/Bad.csv", "id,a\n1,x\n2,\"y\n", "packer: Excel/ExcelAsset/Bad.csv:3: a quoted cell is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content.Write(c.file, c.bytes);
        Outcome r = Pack((dir.Path() / "out").string());
        EXPECT_EQ(r.code, 1);
        // Position 0 means that the message opens the error output; together with the single
        // newline below, nothing else may be printed before or after it.
        EXPECT_EQ(r.err.find(c.expected), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        // The content folder is shared by the cases, so a file left behind could make the next
        // case fail on the wrong problem.
        fs::remove(content.Path() / c.file);
    }
}

TEST_F(PackerCli, BadUsageIsExitCodeTwo) {
    // Three kinds of bad usage: an option without its value, an unknown option, and a call that
    // leaves out the output options. Code 2 keeps them apart from bad content, which ends with 1.
    EXPECT_EQ(Execute(Packer() + " --content", dir).code, 2);
    EXPECT_EQ(Execute(Packer() + " --bogus x", dir).code, 2);
    EXPECT_EQ(Execute(Packer() + " --content '" + content.Str() + "'", dir).code, 2);
}

// The shipped content, as the build packs and installs it.
TEST(ResortRun, OpensTheStartSceneFromTheBuiltInsAndPackedContent) {
    testsupport::TempDir dir;
    ASSERT_TRUE(fs::exists(Resort()));
    // The data folder lies in a fresh temporary folder, so no state saved by another run can
    // change what this one does.
    Outcome r = Execute(Resort() + " --headless --seconds 1 --data '" + dir.Str() + "/data'", dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("scene loaded: Loading"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

// The drivers' scene opens only when asked, with each driver in it.
TEST(ResortRun, TheDriversSceneOpensThroughItsSwitch) {
    testsupport::TempDir dir;
    Outcome r = Execute(Resort() + " --headless --seconds 1 --dev-scene drivers --data '" + dir.Str() + "/data'", dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("scene loaded: TestDrivers"), std::string::npos) << r.err;
    // The switch replaces the start scene, so the usual first scene must not appear in the log at
    // all.
    EXPECT_EQ(r.err.find("scene loaded: Loading"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

TEST(ResortRun, MissingContentIsOneLineAndExitCodeTwo) {
    testsupport::TempDir dir;
    testsupport::TempDir empty;
    // A path that does not exist and a folder that exists but holds nothing must end in the same
    // message.
    for (std::string assets : {std::string("/nonexistent"), empty.Str()}) {
        SCOPED_TRACE(assets);
        Outcome r = Execute(Resort() + " --headless --seconds 1 --data '" + dir.Str() + "/data' --assets '" + assets + "'", dir);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("resort: no packed content in '" + assets + "'"), std::string::npos) << r.err;
    }
}

// A running game as a child process, its output in files of the folder; killed if the test
// leaves it running.
class Child {
public:
    // The first argument doubles as the program path, and posix_spawn does not search PATH for it.
    // Started() tells whether the spawn worked; the constructor itself reports no failure.
    Child(const std::vector<std::string>& args, const testsupport::TempDir& dir)
        : err_(dir.Path() / "stderr.txt") {
        // These pointers borrow the strings in args, which outlive the spawn call. The cast is
        // there because the interface takes non-const pointers.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // The argument list has no length of its own; the null pointer marks its end.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        std::string out = (dir.Path() / "stdout.txt").string(), err = err_.string();
        // The opens take place in the child, on descriptors 1 and 2, so the test's own output
        // stays where it was.
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child starts with the two signals at their defaults and unblocked, whatever
        // the test runner set.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, quit;
        sigemptyset(&none);
        sigemptyset(&quit);
        sigaddset(&quit, SIGINT);
        sigaddset(&quit, SIGTERM);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &quit);
        // Without these flags the mask and the default set stored above would be ignored, and the
        // child would inherit the runner's mask and any ignored signals.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // After a failure the value in pid_ cannot be relied on, so it is put back to -1, the mark
        // for "no child".
        if (posix_spawn(&pid_, argv[0], &files, &attr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&files);
    }
    ~Child() {
        // The guard matters: kill() with -1 would signal every process the user may signal, not
        // just a child that is gone.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // SIGKILL cannot be caught, so this wait ends soon; it also collects the child, which
        // would otherwise stay as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    // A copy would hold the same process id, and both destructors would try to kill and collect
    // it.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // The file is read anew on each call, so a test can poll it while the child is still writing.
    std::string Err() const { return testsupport::ReadFile(err_); }
    // Needs a started child that Wait() has not yet collected, since pid_ is -1 otherwise.
    void Signal(int signal) const { kill(pid_, signal); }
    // Waits (bounded) for the child to end; its exit code, or -1.
    int Wait(double wallSeconds) {
        int status = 0;
        // With WNOHANG the call gives 0 while the child runs and its id once it has ended, so the
        // poll never blocks past its time limit.
        bool ended = testsupport::PollUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, wallSeconds);
        // On a timeout pid_ is kept, so the destructor still kills the child.
        if (!ended) return -1;
        // Once collected, the id may be given to another process, so it must not be signalled
        // again.
        pid_ = -1;
        // A child ended by the signal itself has no exit code and yields -1, which sets it apart
        // from one that caught the signal and quit with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::filesystem::path err_;
    pid_t pid_ = -1;
};

// Ctrl-C or a SIGTERM ends a run of any kind as quitting does: the quit hooks run, the
// preferences are saved (a run that changed none writes them only then) and the last line
// is printed. A run paced by the real clock makes no more frames than the time it ran allows.
TEST(ResortRun, SigintAndSigtermQuitThroughTheQuitHooks) {
    // The paced flag marks the cases whose frame count is held against the wall clock; the other
    // two skip that check.
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> options;
        bool paced;
    } cases[] = {
        {"SIGTERM, headless", SIGTERM, {"--headless"}, false},
        {"SIGINT, paced by the real clock", SIGINT, {}, true},
        {"SIGTERM, paced at 50 frames a second", SIGTERM, {"--fps", "50"}, true},
        {"SIGINT during a long --seconds run", SIGINT, {"--seconds", "1e9"}, false},
    };
    // Runs without --headless open the game's window: on a virtual X server here.
    testsupport::VirtualDisplay display;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool windowed = std::find(c.options.begin(), c.options.end(), "--headless") == c.options.end();
        if (windowed && !display.Ok()) {
            // Where a display is required its absence fails the test; elsewhere the windowed case
            // is skipped with a note and the headless one still runs.
            if (testsupport::VirtualDisplay::Required()) ADD_FAILURE() << "no virtual X server: " << display.Error();
            std::fprintf(stderr, "skipped '%s': no virtual X server (%s)\n", c.name, display.Error().c_str());
            continue;
        }
        testsupport::TempDir dir;
        std::vector<std::string> args{Resort(), "--data", dir.Str() + "/data"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Taken before the spawn and read again after the end, so the measured time is never
        // shorter than the run, and the frame limit never too tight.
        auto spawned = std::chrono::steady_clock::now();
        Child child(args, dir);
        ASSERT_TRUE(child.Started());
        // Both signals start at their default action, which ends the process at once, so the
        // signal waits until the game has reported that it started.
        ASSERT_TRUE(testsupport::PollUntil([&] { return child.Err().find("resort: started") != std::string::npos; }, 60))
            << child.Err();
        child.Signal(c.signal);
        int code = child.Wait(60);
        double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
        std::string err = child.Err();
        EXPECT_EQ(code, 0) << err;
        const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_NE(err.find("resort: " + name + " received, quitting"), std::string::npos) << err;
        EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
        EXPECT_TRUE(fs::exists(dir.Path() / "data" / "prefs.json")) << "the preferences were not saved";
        const std::string last = "resort: stopped after ";
        size_t at = err.find(last);
        ASSERT_NE(at, std::string::npos) << err;
        // stol reads the digits right after the phrase and stops at the first character that is
        // not part of the number.
        long frames = std::stol(err.substr(at + last.size()));
        EXPECT_GT(frames, 0);
        if (c.paced) {
            // With no options the limit assumes 32 frames a second; otherwise the second option is
            // the value given to --fps.
            double fps = c.options.empty() ? 32 : std::stod(c.options[1]);
            // Three frames of slack: at 50 frames a second, a run of 2 s may report up to 103
            // frames.
            EXPECT_LE(frames, ran * fps + 3) << "ran " << ran << " s";
        }
    }
}

// The start-up road as one person reads it from the log: each step's line, in this order.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const auto& line : lines) {
        // The search starts where the last match ended, so other lines may lie between the
        // expected ones, but a line that appears only earlier does not count.
        size_t found = log.find(line, at);
        // A fatal failure leaves this helper only; the calling test carries on with its next
        // check.
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << log;
        at = found + line.size();
    }
}

// Takes the last digest in the log, 32 characters long, or an empty string if none was printed.
// Callers must rule out the empty case before comparing two results.
std::string DigestOf(const std::string& log) {
    const std::string tag = "resort: player state digest ";
    size_t at = log.rfind(tag);
    return at == std::string::npos ? "" : log.substr(at + tag.size(), 32);
}

// A run against the scripted game server (the login answered with a snapshot) and the local
// asset server (serving the packed content under its "/Hotel" path).
struct OnlineRun {
    Outcome outcome;
    std::vector<testsupport::ScriptedGameServer::Fields> requests;
    std::vector<testsupport::HttpAssetServer::Request> assetRequests;
    // Kept so that a test can build the log lines that name the two servers.
    int gamePort = 0, assetPort = 0;
};

OnlineRun RunOnline(int fps, int seconds = 30) {
    testsupport::TempDir dir;
    // The copy below does not create missing parent folders, so they have to exist first.
    fs::create_directories(dir.Path() / "www" / "Hotel");
    fs::copy(std::string(RESORT_BINARY_DIR) + "/packed/Android", dir.Path() / "www" / "Hotel" / "Android",
             fs::copy_options::recursive);
    testsupport::ScriptedGameServer server;
    // The reply is set before the game starts, so it is ready when the login request arrives.
    server.Reply("7000", {coretest::Snapshot().Fields()});
    testsupport::HttpAssetServer assets(dir.Path() / "www");
    OnlineRun run;
    run.gamePort = server.Port();
    run.assetPort = assets.Port();
    run.outcome = Execute(Resort() + " --headless --seconds " + std::to_string(seconds) + " --fps " +
                              std::to_string(fps) + " --server 127.0.0.1:" +
                              std::to_string(server.Port()) + " --asset-server " + assets.BaseUrl() + " --data '" +
                              dir.Str() + "/data'",
                          dir);
    // Execute has returned by now, so the game's part is over; the lists are copied out before the
    // servers go away with this function.
    run.requests = server.Received();
    run.assetRequests = assets.Requests();
    return run;
}

TEST(ResortRun, LogsInUpdatesPreloadsAndBuildsMapOneAgainstTheServers) {
    // 30 seconds by default at 32 frames a second make the 960 frames expected in the last log
    // line.
    OnlineRun run = RunOnline(32);
    const std::string& err = run.outcome.err;
    ASSERT_EQ(run.outcome.code, 0) << err;
    ASSERT_FALSE(run.requests.empty()) << err;
    EXPECT_EQ(run.requests.front().at(0), "7000");
    ExpectInOrder(err, {"launcher: starting in asset load mode AssetBundler",
                        "scene loaded: Loading",
                        "launcher: the game server is 127.0.0.1:" + std::to_string(run.gamePort),
                        "launcher: unpacking the packed assets",
                        "launcher: assets unpacked",
                        "msg:a002 ",
                        "launcher: logged in; the current map is 1",
                        "launcher: checking the asset server for updates: http://127.0.0.1:" +
                            std::to_string(run.assetPort) + "/Hotel/Android/AssetInfo.txt",
                        "launcher: asset update over",
                        "launcher: loading the font ARLRDBD",
                        "launcher: preloading ",
                        "launcher: preloads done; building the map configuration",
                        "loading finish",
                        "launcher: loading the scene Level1 from its bundle",
                        "scene loaded: Level1",
                        "resort: map 1 built, its scene is running",
                        "resort: stopped after 960 frames"});
    // The account fields of the login reply never reach the log.
    EXPECT_EQ(err.find(coretest::kAccount), std::string::npos);
}

// The asset update asks the asset server for its list and downloads what the data folder
// lacks. Enabled once the asset updater downloads.
TEST(ResortRun, OnlineRunFetchesTheAssetListFromTheAssetServer) {
    OnlineRun run = RunOnline(32);
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.err;
    bool listed = false;
    // One matching request is enough, wherever it comes among the others.
    for (const auto& r : run.assetRequests) listed = listed || r.path == "/Hotel/Android/AssetInfo.txt";
    EXPECT_TRUE(listed) << run.outcome.err;
}

TEST(ResortRun, OfflineRunReachesMapOne) {
    testsupport::TempDir dir;
    Outcome r = Execute(Resort() + " --headless --seconds 30 --offline --data '" + dir.Str() + "/data'", dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // The order differs from the online run: here the login line comes before the assets are
    // unpacked, online it comes after.
    ExpectInOrder(r.err, {"launcher: the connection is switched off: starting offline",
                          "launcher: logged in; the current map is 1",
                          "launcher: assets unpacked",
                          "launcher: checking the asset server for updates",
                          "launcher: asset update over",
                          "launcher: playing offline on the shipped start state: map 1, 16 regions built",
                          "launcher: preloading ",
                          "loading finish",
                          "scene loaded: Level1",
                          "resort: map 1 built, its scene is running"});
}

// The same seed, frame rate and server script give the same requests in the same order and
// the same player state at the end. Each frame rate is a test of its own, so that the two run
// side by side.
void ExpectRunsRepeatAt(int fps) {
    // 29 s: the first heartbeat goes out at 30 s, in the last frame of a 30 s run, and a
    // request of the last frame may or may not leave before the process ends.
    OnlineRun first = RunOnline(fps, 29), second = RunOnline(fps, 29);
    ASSERT_EQ(first.outcome.code, 0) << first.outcome.err;
    ASSERT_EQ(second.outcome.code, 0) << second.outcome.err;
    // Guards against two runs that agree only because both stopped early.
    EXPECT_NE(first.outcome.err.find("resort: map 1 built"), std::string::npos) << first.outcome.err;
    // Two empty request lists would compare equal, so the first is checked on its own; the digests
    // below get the same treatment.
    EXPECT_FALSE(first.requests.empty());
    EXPECT_EQ(first.requests, second.requests);
    ASSERT_FALSE(DigestOf(first.outcome.err).empty()) << first.outcome.err;
    EXPECT_EQ(DigestOf(first.outcome.err), DigestOf(second.outcome.err));
}

TEST(ResortRun, RunsRepeatAt32FramesASecond) { ExpectRunsRepeatAt(32); }

TEST(ResortRun, RunsRepeatAt60FramesASecond) { ExpectRunsRepeatAt(60); }

TEST(ResortRun, BadStartOptionsAreOneLineAndExitCodeTwo) {
    testsupport::TempDir dir;
    // Each case pairs the options with a piece of text the message must contain: the option's
    // name, the rejected value in quotes, or the two options that exclude each other.
    const struct {
        const char* options;
        const char* mentions;
    } cases[] = {
        {"--server 127.0.0.1", "--server"},
        {"--server 127.0.0.1:0", "'127.0.0.1:0'"},
        {"--server :9000", "':9000'"},
        {"--mode Bundles", "'Bundles'"},
        {"--asset-server ftp://127.0.0.1", "'ftp://127.0.0.1'"},
        {"--asset-server http://127.0.0.1/x", "'http://127.0.0.1/x'"},
        {"--offline --server 127.0.0.1:9000", "--offline and --server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        Outcome r = Execute(Resort() + " --headless --seconds 1 --data '" + dir.Str() + "/data' " + c.options, dir);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

}  // namespace
