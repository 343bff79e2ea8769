/*
 * Compares the path strings built by GameConfigs with literal paths, then checks the string and
 * folder helpers of PathUtils. The builders read a static load mode, so each GameConfigs test sets
 * it before calling them, and it stays set until the next assignment. Expected roots are
 * sub-folders of the test world's own directory.
 */
#include <gtest/gtest.h>

#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "support/World.h"

using Brindle::Asset::AssetLoadMode;

namespace {
struct PathsWorld : testsupport::World {
    std::string Root(const char* sub) const { return (Dir().Path() / sub).string(); }
};
}  // namespace

// Both bundle modes lower-case the name and add no extension, which is why two spellings give one
// path. The editor mode keeps the case and adds the extension.
TEST(GameConfigs, PathRulePerLoadMode) {
    PathsWorld w;
    struct Case {
        AssetLoadMode mode;
        std::string name, expected;
    } cases[] = {
        {AssetLoadMode::AssetBundler, "uiMainInterface", w.Root("persistent") + "/DownLoad/Android/blueprints/uimaininterface"},
        {AssetLoadMode::AssetBundler, "UIMAININTERFACE", w.Root("persistent") + "/DownLoad/Android/blueprints/uimaininterface"},
        {AssetLoadMode::LocalAssetBundler, "uiMainInterface", w.Root("streaming") + "/Android/blueprints/uimaininterface"},
        {AssetLoadMode::Editor, "uiMainInterface", w.Root("app") + "/GameRes/Blueprints/uiMainInterface.blueprint"},
        {AssetLoadMode::Editor, "UIMAININTERFACE", w.Root("app") + "/GameRes/Blueprints/UIMAININTERFACE.blueprint"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + Brindle::Asset::AssetLoadModeName(c.mode));
        GameConfigs::LoadAssetMode = c.mode;
        EXPECT_EQ(GameConfigs::GetUIPath(c.name), c.expected);
    }
}

TEST(GameConfigs, OtherBuildersAndFolders) {
    PathsWorld w;
    GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
    std::string root = w.Root("streaming") + "/Android";
    EXPECT_EQ(GameConfigs::GetExcelPath("ExcelAsset"), root + "/excel/excelasset");
    EXPECT_EQ(GameConfigs::GetMDBPath("X"), root + "/dll/x");
    EXPECT_EQ(GameConfigs::GetDllAssertBoundlePath("dll"), root + "/dlls/dll");
    // Unlike the bundle path above, this one does not depend on the mode: the editor case below
    // expects the same string.
    EXPECT_EQ(GameConfigs::GetDllPath("Hot"), w.Root("app") + "/GameRes/Dlls/Hot.dll");
    GameConfigs::LoadAssetMode = AssetLoadMode::Editor;
    EXPECT_EQ(GameConfigs::GetDllPath("Hot"), w.Root("app") + "/GameRes/Dlls/Hot.dll");
    EXPECT_EQ(GameConfigs::GetDllAssertBoundlePath("dll"), w.Root("app") + "/GameRes/Dlls/dll");
    EXPECT_EQ(GameConfigs::GetMaterialPath("AlphaMat"), w.Root("app") + "/GameRes/materials/AlphaMat.mat.meta");

    GameConfigs::LoadAssetMode = AssetLoadMode::AssetBundler;
    // Only the map id changes between the two Level1 calls, so their difference shows that the
    // scene path depends on the current map too.
    std::string before = GameConfigs::GetScenePath("Level1");
    GlobalDataManater::Instance().m_mapId = "3";
    EXPECT_EQ(GameConfigs::GetScenePath("Level3"), w.Root("persistent") + "/DownLoad/Android/level3/level3");
    EXPECT_NE(before, GameConfigs::GetScenePath("Level1"));
    EXPECT_EQ(GameConfigs::LocalAssetInfoPath(), w.Root("persistent") + "/DownLoad/Android/AssetInfo.txt");
    EXPECT_EQ(GameConfigs::ServerAssetInfoPath(), "http://127.0.0.1:8080/Hotel/Android/AssetInfo.txt");
    EXPECT_EQ(GameConfigs::GameResExportPathManifestPath(), w.Root("streaming") + "/Android/Android");
}

#include "core/PathUtils.h"

TEST(PathUtils, StringRules) {
    EXPECT_EQ(PathUtils::ReplaceFirst("a/b/a", "a", "c"), "c/b/a");
    EXPECT_EQ(PathUtils::ReplaceFirst("a/b", "x", "c"), "a/b");
    EXPECT_EQ(PathUtils::NormalizePath("a\\b\\c"), "a/b/c");
    // The root is cut off together with the slash after it.
    EXPECT_EQ(PathUtils::GetAssetBundleNameWithPath("/r/Android\\blueprints/uimaininterface", "/r/Android"),
              "blueprints/uimaininterface");
}

TEST(PathUtils, CopyListAndFileListing) {
    PathsWorld w;
    std::string root = w.Root("streaming") + "/Android";
    // Empty lines are dropped before whitespace is stripped. The empty second line yields nothing,
    // while the lines holding just a space or a carriage return become empty afterwards and leave
    // the bare root twice.
    auto list = PathUtils::CopyFilesFromText("/a/b#md5#3\r\n\n/c d#x#1\n \n\r\n");
    std::vector<std::string> expected{root + "/a/b#md5#3", root + "/cd#x#1", root, root};
    EXPECT_EQ(list, expected);
    EXPECT_TRUE(PathUtils::GetFilesPath(w.Root("nowhere")).empty());
    w.Dir().Write("f/sub/x.txt", "1");
    // Only the exact extension is skipped: y.meta is left out, z.metadata is listed.
    w.Dir().Write("f/y.meta", "1");
    w.Dir().Write("f/z.metadata", "1");
    auto files = PathUtils::GetFilesPath(w.Root("f"));
    std::vector<std::string> want{w.Root("f") + "/sub/x.txt", w.Root("f") + "/z.metadata"};
    EXPECT_EQ(files, want);
}
