/*
 * Packs a small content folder, opens the builtin bundle the packer made and checks that
 * PathUtils::GetCopyFilesPath lists the packed files. The second test closes the builtin resources
 * and expects an empty list and a log line. The bundle must be open before the list is asked for,
 * as the list depends on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "core/PathUtils.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "support/World.h"

namespace {
struct UnpackWorld : testsupport::World {};
}  // namespace

TEST(PathUtilsCopyFiles, ListsThePackedFilesOfTheBuiltInUnpackList) {
    UnpackWorld w;
    w.Dir().Write("content/Json/Map1.json", "one");
    w.Dir().Write("content/Blueprints/Panel.blueprint", R"({"kind": "template", "root": {"name": "Panel"}})");
    w.Dir().Write("content/Builtin/Note.txt", "built in");
    engine::ContentPacker::Options o;
    o.contentDir = w.Dir().Str() + "/content";
    o.outDir = w.Dir().Str() + "/streaming";
    o.builtinFile = w.Dir().Str() + "/builtin.bundle";
    auto report = engine::ContentPacker::Pack(o);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_TRUE(engine::BuiltinResources::Open(o.builtinFile));

    std::vector<std::string> entries = PathUtils::GetCopyFilesPath();
    // The packed list: every bundle and the manifest, each "/path#md5#size", behind the packed root.
    std::string info = testsupport::ReadFile(w.Dir().Path() / "streaming/Android/AssetInfo.txt");
    // The list taken through the builtin resources must match the one parsed from the
    // AssetInfo.txt written beside the packed files, so both outputs of one pack agree.
    EXPECT_EQ(entries, PathUtils::CopyFilesFromText(info));
    ASSERT_EQ(entries.size(), 3u);
    std::string root = GameConfigs::StreamingAssetABRootPath();
    for (const std::string& e : entries) {
        SCOPED_TRACE(e);
        // Finding the root at position 0 makes this a starts-with test.
        EXPECT_EQ(e.rfind(root + "/", 0), 0u);
        EXPECT_EQ(std::count(e.begin(), e.end(), '#'), 2);
    }
    EXPECT_EQ(entries[0].substr(0, entries[0].find('#')), root + "/Android");
}

TEST(PathUtilsCopyFiles, WithoutTheBuiltInResourcesTheListIsEmpty) {
    UnpackWorld w;
    engine::BuiltinResources::Close();
    EXPECT_TRUE(PathUtils::GetCopyFilesPath().empty());
    EXPECT_TRUE(w.Log().Contains("UnpackAssets"));
}
