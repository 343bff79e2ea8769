/*
 * Checks name patterns, folder listings, folder creation and whole-file reading and writing
 * against a real temporary folder. The fixture fills a small model tree before each of its tests,
 * including a folder named like a model file, so that files and folders have to be told apart by
 * what they are. Failures are expected as false or an empty list, with whatever stood at the path
 * left untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "support/TempDir.h"

namespace {

using FileNames = std::vector<std::string>;

TEST(Files, PatternsMatchWholeNames) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A star may match nothing, as .FBX shows, and must be able to take more after a failed try:
    // for abcabd against *abd, ab fits at the start but c stands where d is needed, so the star
    // has to grow to abc. An empty pattern lets x through, while a question mark needs exactly one
    // character.
    const Case cases[] = {
        {"chair.FBX", "*.FBX", true},     {"chair.fbx", "*.FBX", false},   {"chair.FBX.meta", "*.FBX", false},
        {".FBX", "*.FBX", true},          {"a.b.FBX", "*.FBX", true},      {"map1.json", "map?.json", true},
        {"map12.json", "map?.json", false}, {"map12.json", "map*.json", true}, {"abcabd", "*abd", true},
        {"abcab", "*ab*c", false},        {"x", "", true},                 {"", "*", true},
        {"", "?", false},                 {"tree.blueprint", "*.blueprint", true}, {"ab", "a**b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(engine::Files::MatchesPattern(c.name, c.pattern), c.matches);
    }
}

// A model folder: two sub-folders, files of two kinds, and a folder named like a model file.
class FilesFolderTest : public ::testing::Test {
public:
    void SetUp() override {
        dir.Write("Model/shengji_E/b.blueprint", "x");
        dir.Write("Model/Chairs/z.FBX", "z");
        dir.Write("Model/Chairs/a.FBX", "a");
        dir.Write("Model/Chairs/notes.txt", "n");
        dir.Write("Model/Chairs/Deep/c.FBX", "c");
        // It must show up among the directories and stay out of a *.FBX file listing.
        std::filesystem::create_directories(dir.Path() / "Model/Chairs/odd.FBX");
        dir.Write("Model/top.FBX", "t");
    }
    std::string At(const std::string& rel) const { return (dir.Path() / rel).string(); }
    testsupport::TempDir dir;
};

TEST_F(FilesFolderTest, ListsFoldersAndFilesByPatternOneLevelDeep) {
    EXPECT_EQ(engine::Files::ListDirectories(At("Model")), (FileNames{"Chairs", "shengji_E"}));
    EXPECT_EQ(engine::Files::ListDirectories(At("Model/Chairs")), (FileNames{"Deep", "odd.FBX"}));
    EXPECT_EQ(engine::Files::ListFiles(At("Model/Chairs"), "*.FBX"), (FileNames{"a.FBX", "z.FBX"}))
        << "sorted, top level only, folders left out";
    EXPECT_EQ(engine::Files::ListFiles(At("Model/Chairs")), (FileNames{"a.FBX", "notes.txt", "z.FBX"}));
    EXPECT_EQ(engine::Files::ListFiles(At("Model/shengji_E"), "*.blueprint"), (FileNames{"b.blueprint"}));
    EXPECT_EQ(engine::Files::ListFiles(At("Model/top.FBX")), FileNames{}) << "a file is no folder";
    EXPECT_EQ(engine::Files::ListDirectories(At("Model/Missing")), FileNames{});
    EXPECT_EQ(engine::Files::ListFiles(At("Model/Missing"), "*"), FileNames{});
}

TEST_F(FilesFolderTest, CreatesMissingFoldersAndTellsFilesFromFolders) {
    EXPECT_FALSE(engine::Files::Exists(At("Model/New/Inner")));
    EXPECT_TRUE(engine::Files::CreateDirectory(At("Model/New/Inner")));
    EXPECT_TRUE(engine::Files::IsDirectory(At("Model/New/Inner")));
    EXPECT_TRUE(engine::Files::CreateDirectory(At("Model/New/Inner"))) << "an existing folder is fine";
    EXPECT_EQ(engine::Files::ListDirectories(At("Model/New")), (FileNames{"Inner"}));
    EXPECT_FALSE(engine::Files::CreateDirectory(At("Model/top.FBX"))) << "a file stands there";
    // A file cannot be a parent folder either, so creation fails further down the path as well.
    EXPECT_FALSE(engine::Files::CreateDirectory(At("Model/top.FBX/below")));
    EXPECT_FALSE(engine::Files::CreateDirectory(""));
    EXPECT_TRUE(engine::Files::Exists(At("Model/top.FBX")));
    EXPECT_FALSE(engine::Files::IsDirectory(At("Model/top.FBX")));
}

TEST_F(FilesFolderTest, WritingReplacesTheFileWholeAndMakesItsFolder) {
    const std::string path = At("Assets/Resources/Stage/Map7.json");
    // The file starts with the byte order mark FF FE. ReadText has to recognise the encoding and
    // give back the same text, which a character outside ASCII puts to the test.
    ASSERT_TRUE(engine::Files::WriteUtf16Le(path, "{\"房\":1}"));
    std::string bytes;
    ASSERT_TRUE(engine::Files::ReadBytes(path, bytes));
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::string text;
    ASSERT_TRUE(engine::Files::ReadText(path, text));
    EXPECT_EQ(text, "{\"房\":1}");

    // The old file is 16 bytes, a 2-byte mark and 7 characters of 2 bytes each; five new bytes
    // written in place would leave 11 old ones behind.
    ASSERT_TRUE(engine::Files::WriteBytes(path, "short"));
    ASSERT_TRUE(engine::Files::ReadText(path, text));
    EXPECT_EQ(text, "short") << "the longer old file is replaced, not overwritten in place";
    // A temporary file left beside the target would appear in this listing.
    EXPECT_EQ(engine::Files::ListFiles(At("Assets/Resources/Stage")), (FileNames{"Map7.json"})) << "no leftovers";

    EXPECT_FALSE(engine::Files::WriteBytes(At("Model/Chairs"), "x")) << "a folder is not replaced";
    EXPECT_TRUE(engine::Files::IsDirectory(At("Model/Chairs")));
    EXPECT_FALSE(engine::Files::WriteBytes(At("Model/top.FBX/inner.json"), "x")) << "no folder can be made there";
    // The refused write to a path below top.FBX must leave that file's single byte as it was.
    ASSERT_TRUE(engine::Files::ReadBytes(At("Model/top.FBX"), bytes));
    EXPECT_EQ(bytes, "t");
    EXPECT_FALSE(engine::Files::ReadBytes(At("Model/Missing.json"), bytes));
    EXPECT_FALSE(engine::Files::ReadBytes(At("Model/Chairs"), bytes)) << "a folder is no file";
}

}  // namespace
