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

#include "support/PollUntil.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out, err;
};

// Runs a program of the build (the packer, the game) with its output captured in files of
// the folder.
Outcome Execute(const std::string& commandLine, const testsupport::TempDir& dir) {
    fs::path out = dir.Path() / "stdout.txt", err = dir.Path() / "stderr.txt";
    std::string cmd = commandLine + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = testsupport::ReadFile(out);
    r.err = testsupport::ReadFile(err);
    return r;
}

std::string Packer() { return std::string(RESORT_BINARY_DIR) + "/tools/packer"; }
std::string Resort() { return std::string(RESORT_BINARY_DIR) + "/src/resort"; }

std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = testsupport::ReadFile(e.path());
    return out;
}

class PackerCli : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    testsupport::TempDir content;
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Packer())) << "the packer is built with the project";
        content.Write("Blueprints/Panel.blueprint", R"({"kind": "template", "root": {"name": "Panel"}})");
        content.Write("Excel/ExcelAsset/Config.csv", "id,value\n1,\"[1,2]\"\n");
        content.Write("Builtin/Loading.scene", R"({"kind": "scene", "objects": [{"name": "Launcher"}]})");
    }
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
    EXPECT_EQ(files, Files(b));
}

TEST_F(PackerCli, StopsAtTheFirstProblemNamingFileAndPlace) {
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
        EXPECT_EQ(r.err.find(c.expected), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        fs::remove(content.Path() / c.file);
    }
}

TEST_F(PackerCli, BadUsageIsExitCodeTwo) {
    EXPECT_EQ(Execute(Packer() + " --content", dir).code, 2);
    EXPECT_EQ(Execute(Packer() + " --bogus x", dir).code, 2);
    EXPECT_EQ(Execute(Packer() + " --content '" + content.Str() + "'", dir).code, 2);
}

// The shipped content, as the build packs and installs it.
TEST(ResortRun, OpensTheStartSceneFromTheBuiltInsAndPackedContent) {
    testsupport::TempDir dir;
    ASSERT_TRUE(fs::exists(Resort()));
    Outcome r = Execute(Resort() + " --headless --seconds 1 --data '" + dir.Str() + "/data'", dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("scene loaded: Loading"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

TEST(ResortRun, MissingContentIsOneLineAndExitCodeTwo) {
    testsupport::TempDir dir;
    testsupport::TempDir empty;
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
    Child(const std::vector<std::string>& args, const testsupport::TempDir& dir)
        : err_(dir.Path() / "stderr.txt") {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        std::string out = (dir.Path() / "stdout.txt").string(), err = err_.string();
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
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        if (posix_spawn(&pid_, argv[0], &files, &attr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&files);
    }
    ~Child() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    std::string Err() const { return testsupport::ReadFile(err_); }
    void Signal(int signal) const { kill(pid_, signal); }
    // Waits (bounded) for the child to end; its exit code, or -1.
    int Wait(double wallSeconds) {
        int status = 0;
        bool ended = testsupport::PollUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, wallSeconds);
        if (!ended) return -1;
        pid_ = -1;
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
            std::fprintf(stderr, "skipped '%s': no virtual X server (%s)\n", c.name, display.Error().c_str());
            continue;
        }
        testsupport::TempDir dir;
        std::vector<std::string> args{Resort(), "--data", dir.Str() + "/data"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        auto spawned = std::chrono::steady_clock::now();
        Child child(args, dir);
        ASSERT_TRUE(child.Started());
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
        long frames = std::stol(err.substr(at + last.size()));
        EXPECT_GT(frames, 0);
        if (c.paced) {
            double fps = c.options.empty() ? 32 : std::stod(c.options[1]);
            EXPECT_LE(frames, ran * fps + 3) << "ran " << ran << " s";
        }
    }
}

}  // namespace
