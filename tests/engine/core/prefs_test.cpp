/*
 * Checks the static preference store: typed values in memory, the JSON file behind it, and what is
 * left on disk when a write is cut short. Because the store is shared by the whole process, each
 * test first chooses memory or a file of its own. Changes made in a world with file preferences
 * reach the disk at the end of a step, while the tests without a world call Save themselves. To
 * show that a value really comes from the file, the tests load it again with UseFile.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Prefs.h"
#include "support/TempDir.h"
#include "support/World.h"

using engine::Prefs;
using testsupport::ReadFile;

TEST(Prefs, TypedValuesAndKeys) {
    Prefs::UseMemory();
    Prefs::SetString("UserAcount_Key", "abc");
    Prefs::SetInt("FirstGameload", 1);
    Prefs::SetFloat("volume", 0.75f);
    EXPECT_EQ(Prefs::GetString("UserAcount_Key"), "abc");
    EXPECT_EQ(Prefs::GetInt("FirstGameload"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::GetInt("UserAcount_Key", -1), -1);  // another type reads as the fallback
    EXPECT_EQ(Prefs::GetString("missing", "d"), "d");
    EXPECT_TRUE(Prefs::HasKey("volume"));
    Prefs::DeleteKey("volume");
    EXPECT_FALSE(Prefs::HasKey("volume"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("FirstGameload"));
}

TEST(Prefs, FileIsWrittenAtTheEndOfAFrameThatChangedAValue) {
    testsupport::World world({.filePreferences = true});
    auto file = world.Dir().Path() / "persistent" / "prefs.json";
    world.Step();
    // No value has changed yet, so the step leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
    Prefs::SetString("GUID", "g-1");
    world.Step();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(ReadFile(file).find("g-1"), std::string::npos);
    Prefs::UseFile(file.string());
    EXPECT_EQ(Prefs::GetString("GUID"), "g-1");
}

TEST(Prefs, UnreadableFileIsMovedAsideNotLost) {
    testsupport::TempDir dir;
    // Both closing braces are missing, as in a file that was cut off.
    auto file = dir.Write("prefs.json", "{\"GUID\": {\"s\": \"x\"");
    engine::LogCapture log;
    // The failure is reported by the result and the log, and the store starts empty. The old bytes
    // stay available under the .corrupt name.
    EXPECT_FALSE(Prefs::UseFile(file.string()));
    EXPECT_FALSE(Prefs::HasKey("GUID"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.corrupt"));
    EXPECT_TRUE(log.Contains("not readable"));
}

// A child process writes a new value and is killed before or after the rename; the file
// then holds the old or the new store, never something broken.
TEST(Prefs, KilledWriterLeavesOldOrNewContent) {
    for (bool killBeforeRename : {true, false}) {
        SCOPED_TRACE(killBeforeRename ? "killed before rename" : "killed after rename");
        testsupport::TempDir dir;
        std::string file = (dir.Path() / "prefs.json").string();
        Prefs::UseFile(file);
        Prefs::SetString("OriginTime", "old");
        // Saved before the fork, so that a complete old file exists whichever way the child ends.
        Prefs::Save();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Long enough that a partly written value could not be mistaken for either of the two
            // accepted ones.
            Prefs::SetString("OriginTime", std::string(100000, 'n'));
            // SIGKILL cannot be caught, so no destructor or buffered write gets to tidy up after
            // it.
            if (killBeforeRename) Prefs::SetBeforeRenameHookForTests([] { raise(SIGKILL); });
            Prefs::Save();
            // Also keeps the child from returning into the test runner and going on with the other
            // tests.
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // The parent's memory still holds "old", since the child changed its own copy; only a
        // fresh load shows what is on disk.
        Prefs::UseFile(file);
        std::string v = Prefs::GetString("OriginTime");
        if (killBeforeRename)
            EXPECT_EQ(v, "old");
        else
            EXPECT_EQ(v, std::string(100000, 'n'));
        Prefs::UseMemory();
    }
}

// The platform account name is used as a key and may hold any bytes.
TEST(Prefs, TextThatIsNotUtf8IsStoredAndReadBack) {
    testsupport::World world({.filePreferences = true});
    auto file = world.Dir().Path() / "persistent" / "prefs.json";
    const std::string latinKey = "UserAcount_\xe9t\xe9";
    // The zero byte is added as a character because a literal would end there. The rest breaks
    // UTF-8 in three ways: a lone \xe9, a \xc3 followed by "(", and \xff.
    const std::string brokenValue = std::string("caf\xe9 \xc3(") + '\0' + "\xff";
    Prefs::SetString(latinKey, brokenValue);
    Prefs::SetInt("\xf0\x9f\x8e", 7);                     // cut in the middle of a character
    Prefs::SetString("hex:f09f8e", "a key like the escaped one");  // the label the key above would take
    Prefs::SetString("名前", "ünïcode");                   // valid text is stored as it stands
    EXPECT_NO_THROW(world.Step());
    ASSERT_TRUE(std::filesystem::exists(file));
    std::string stored = ReadFile(file);
    EXPECT_NE(stored.find("\"名前\""), std::string::npos);
    EXPECT_NE(stored.find("ünïcode"), std::string::npos);

    // Drops the values held in memory, so the reads below depend on the file.
    Prefs::UseMemory();
    ASSERT_TRUE(Prefs::UseFile(file.string()));
    EXPECT_EQ(Prefs::GetString(latinKey), brokenValue);
    EXPECT_EQ(Prefs::GetInt("\xf0\x9f\x8e"), 7);
    EXPECT_EQ(Prefs::GetString("hex:f09f8e"), "a key like the escaped one");
    EXPECT_EQ(Prefs::GetString("名前"), "ünïcode");
}

TEST(Prefs, FilesWrittenBeforeAreReadAsTheyStand) {
    testsupport::TempDir dir;
    // Each value sits under a letter for its type: s for text, f for float, i for int.
    auto file = dir.Write("prefs.json",
                          "{\"GUID\": {\"s\": \"g-1\"}, \"volume\": {\"f\": 0.5}, \"FirstGameload\": {\"i\": 1},"
                          " \"名前\": {\"s\": \"ünïcode\"}, \"odd\": {\"s\": \"x\", \"i\": 2}}");
    ASSERT_TRUE(Prefs::UseFile(file.string()));
    EXPECT_EQ(Prefs::GetString("GUID"), "g-1");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetInt("FirstGameload"), 1);
    EXPECT_EQ(Prefs::GetString("名前"), "ünïcode");
    // It carries two type letters at once. That entry is skipped while the others load.
    EXPECT_FALSE(Prefs::HasKey("odd"));  // not one of the forms written
    Prefs::UseMemory();
}

TEST(Prefs, AFlushThatThrowsIsLoggedAndTheFrameGoesOn) {
    testsupport::World world({.filePreferences = true});
    auto file = world.Dir().Path() / "persistent" / "prefs.json";
    Prefs::SetBeforeRenameHookForTests([] { throw std::runtime_error("disk gone"); });
    Prefs::SetString("GUID", "g-1");
    EXPECT_NO_THROW(world.Step());
    EXPECT_TRUE(world.Log().Contains("disk gone"));
    // The throw comes before the rename, so nothing appears under the final name.
    EXPECT_FALSE(std::filesystem::exists(file));
    // The hook is static and would make the next flush throw too.
    Prefs::SetBeforeRenameHookForTests(nullptr);
    world.Step();  // still due: written now
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(ReadFile(file).find("g-1"), std::string::npos);
}
