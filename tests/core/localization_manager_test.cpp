/*
 * Checks how LocalizationManager picks texts: from table columns named after the language, from
 * short language codes, and from built-in text files. The fixture installs three small tables
 * before each test and resets the process state and the device language afterwards. The two tests
 * outside the fixture use the same singleton, so they undo by hand the state they would leave
 * behind.
 */
#include <gtest/gtest.h>

#include "core/ExcelDataHelper.h"
#include "core/LocalizationManager.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "startup/assets/PackedContent.h"

using Manager::ExcelDataHelper;

namespace {

// Turns plain lists into a table. The first cell also becomes the row id, so a row must not be
// empty. Cells pair with columns by position, so a row must not have more cells than there are
// columns, though it may have fewer.
TableData Table(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows) {
    TableData t{name, {}};
    for (auto& cells : rows) {
        RowData r;
        r.fileName = name;
        r.id = cells.front();
        for (size_t i = 0; i < cells.size(); ++i) r.Add(columns[i], cells[i]);
        t.rowList.push_back(r);
    }
    return t;
}

struct Texts : ::testing::Test {
    engine::LogCapture log;
    void SetUp() override {
        engine::Log::SetStderr(false);
        auto data = std::make_shared<ExcelData>();
        // The key "ConnectFail" appears in rows 1 and 3 with different texts, which shows that the
        // first matching row wins.
        data->DataArray.push_back(Table("UILanguage", {"id", "name", "English", "Chinese"},
                                        {{"1", "ConnectFail", "Connection failed", "连接失败"},
                                         {"2", "noText", "No", "否"},
                                         {"3", "ConnectFail", "second row", "x"}}));
        data->DataArray.push_back(Table("Launguage", {"id", "name", "English", "Chinese", "desc_English"},
                                        {{"1", "1", "Sunny Bay", "阳光湾", "A beach to start on"}}));
        // This table has a matching row but no English column, so the lookup finds the row and
        // then fails on the cell.
        data->DataArray.push_back(Table("OnlyChinese", {"id", "name", "Chinese"}, {{"1", "k", "中"}}));
        ExcelDataHelper::Instance().SetExcelData(data);
        log.Clear();
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        // The device language is put back explicitly, because a test that changed it would
        // otherwise affect the next one.
        engine::Platform::SetSystemLanguage("English");
    }
    LocalizationManager& L() { return LocalizationManager::Instance(); }
};

}  // namespace

TEST_F(Texts, EnglishWhateverTheDeviceSays) {
    for (const char* device : {"English", "Chinese", "ChineseSimplified", "French", "Vietnamese", ""}) {
        SCOPED_TRACE(device);
        engine::Platform::SetSystemLanguage(device);
        // The device language is also passed in directly, so neither way of naming a language
        // moves the result away from English.
        L().SetLanguage(device);
        EXPECT_EQ(L().LanguageName(), "English");
        EXPECT_EQ(L().GetExcelValue("UILanguage", "name", "ConnectFail"), "Connection failed");
    }
}

TEST_F(Texts, ReadsTheLanguageColumnOfTheFirstMatchingRow) {
    EXPECT_EQ(L().GetExcelValue("UILanguage", "name", "noText"), "No");
    EXPECT_EQ(L().GetExcelValue("Launguage", "name", "1"), "Sunny Bay");
    // The column name is the given prefix followed by the language name, here "desc_" and
    // "English". Without a prefix the column is just "English".
    EXPECT_EQ(L().GetExcelValue("Launguage", "name", "1", "desc_"), "A beach to start on");
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(Texts, MissesGiveEmptyTextsWithTheStoreLogLines) {
    // An empty targetKey means the call is made without a prefix, and an empty logLine means that
    // nothing at all may be logged.
    struct Case {
        std::string file, value, targetKey, logLine;
    } cases[] = {
        {"UILanguage", "NoSuchKey", "", ""},  // a missing row is quiet
        {"OnlyChinese", "k", "", "cound not found key:English in id:1"},
        {"Launguage", "1", "place_name_", "cound not found key:place_name_English in id:1"},
        {"Nope", "k", "", "cound not found file:Nope"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file + "/" + c.value + "/" + c.targetKey);
        // Cleared for each case, since the quiet one counts every entry and would trip over lines
        // from a case before it.
        log.Clear();
        std::string got = c.targetKey.empty() ? L().GetExcelValue(c.file, "name", c.value)
                                              : L().GetExcelValue(c.file, "name", c.value, c.targetKey);
        EXPECT_EQ(got, "");
        if (c.logLine.empty()) EXPECT_EQ(log.Entries().size(), 0u);
        else EXPECT_TRUE(log.Contains(c.logLine));
    }
}

TEST(LanguageCodes, ShortCodeOfEachPlatformLanguage) {
    // The three Chinese names share one code, and names without a code of their own, including the
    // empty one, fall back to English.
    struct Case {
        const char* language;
        const char* code;
    } cases[] = {
        {"Chinese", "Chinese"}, {"ChineseSimplified", "Chinese"}, {"ChineseTraditional", "Chinese"},
        {"French", "FR"},       {"German", "GE"},                 {"Italian", "IT"},
        {"Japanese", "JP"},     {"Korean", "KR"},                 {"Russian", "RU"},
        {"Spanish", "SP"},      {"English", "English"},           {"Vietnamese", "English"},
        {"Unknown", "English"}, {"", "English"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(LocalizationManager::Instance().GetLanguageAB(c.language), c.code);
    }
    // The last call above returned "English", yet the field reads "Chinese", so asking for a code
    // does not store it as the language.
    EXPECT_EQ(LocalizationManager::Instance().language, "Chinese");
    // There is no fixture here to reset the singleton, so the test removes it itself.
    LocalizationManager::DestroyInstance();
}

TEST(BuiltinTexts, DeviceLanguageVariantElseThePlainText) {
    assettest::PackedWorld world;
    // Only French has a variant, found by adding the short code to the file name: "Tips" becomes
    // "Tips_FR". German has none and gets the plain file.
    world.Pack({{"Builtin/Localization/Tips.txt", "plain tips"}, {"Builtin/Localization/Tips_FR.txt", "astuces"}},
               world.Streaming(), /*openBuiltins=*/true);
    struct Case {
        const char* device;
        const char* file;
        const char* text;
    } cases[] = {
        {"French", "Tips", "astuces"},
        {"German", "Tips", "plain tips"},
        {"English", "Tips", "plain tips"},
        {"French", "Missing", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + "/" + c.file);
        engine::Platform::SetSystemLanguage(c.device);
        world.Log().Clear();
        EXPECT_EQ(LocalizationManager::Instance().ReadText(c.file), c.text);
        // Compares two truth values, so the line has to appear for the missing file and must not
        // appear for the others.
        EXPECT_EQ(world.Log().Contains("the built-in text Localization/Missing does not exist"),
                  std::string(c.file) == "Missing");
    }
    // Restored by hand, because this test has no fixture to do it.
    engine::Platform::SetSystemLanguage("English");
}
