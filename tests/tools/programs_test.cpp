#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/TempDir.h"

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

}  // namespace
