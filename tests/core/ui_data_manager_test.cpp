/*
 * Checks how the player's settings record is read from and written to the Prefs text under
 * "PlayerSaveData". The singleton reads that text once, on first use, so a test sets up its
 * CoreWorld, stores the text and only then asks for the instance. Members that are missing or of
 * the wrong type fall back to their defaults one by one, while text that is no JSON object gives
 * defaults throughout. Changes stay in memory until SaveDataToPlayerPrefs writes the whole record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/UiDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "tests/core/CoreWorld.h"

namespace {

const std::array<bool, 5> kAllTrue{true, true, true, true, true};

// Compares the record with a new one's values, so a test that loaded a differing member first sets
// it back and then checks the rest here.
void ExpectDefaults(const PlayerSaveData& d) {
    for (bool hint : {d.isEventFirstAppearance, d.isFirstOpenTaskPage, d.isFirstOpenBuildPage,
                      d.isFirstOpenParkingInterface, d.isFirstStarAward, d.isFirstUnlockMap, d.isFirstTaskHint,
                      d.isFirstChipRoomHint, d.isChipRoomRecruitHint, d.isMusicOn, d.isSoundOn})
        EXPECT_TRUE(hint);
    EXPECT_FALSE(d.isRouletteOpen);
    EXPECT_FALSE(d.isSaveOn);
    EXPECT_EQ(d.eventFirstFree, kAllTrue);
    EXPECT_EQ(d.eventFirstEnter, kAllTrue);
    EXPECT_EQ(d.orderIndex, "");
}

// The reference leads into the singleton, so changes made through it are changes to the live
// record.
PlayerSaveData& Loaded(const std::string& stored) {
    // The reset has to come before the instance is asked for: one that has already read its record
    // would ignore the text stored below.
    UiDataManager::ResetForTests();
    engine::Prefs::SetString("PlayerSaveData", stored);
    return UiDataManager::GetInstance().playerSaveData;
}

}  // namespace

TEST(UiDataManager, NoStoredRecordGivesTheDefaults) {
    coretest::CoreWorld w;
    ExpectDefaults(UiDataManager::GetInstance().playerSaveData);
    EXPECT_FALSE(engine::Prefs::HasKey("PlayerSaveData")) << "nothing is written until asked";
    EXPECT_TRUE(w.Log().Entries().empty());
}

TEST(UiDataManager, PartialRecordKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
    coretest::CoreWorld w;
    PlayerSaveData& d = Loaded(R"({"isMusicOn":false,"somethingElse":3})");
    EXPECT_FALSE(d.isMusicOn);
    // Put back to its default so that the check below covers all the other members.
    d.isMusicOn = true;
    ExpectDefaults(d);
    EXPECT_TRUE(w.Log().Entries().empty());
}

TEST(UiDataManager, UnreadableRecordsAreLoggedAndGiveTheDefaults) {
    // The first two texts don't parse. The other four are valid JSON but an array, a number, a
    // string and null, and must be turned down just the same.
    for (const char* stored : {"{\"isMusicOn\":fal", "not json", "[true,false]", "42", "\"text\"", "null"}) {
        SCOPED_TRACE(stored);
        coretest::CoreWorld w;
        ExpectDefaults(Loaded(stored));
        EXPECT_TRUE(w.Log().Contains("PlayerSaveData: stored record is not a JSON object; defaults used"));
        EXPECT_EQ(engine::Prefs::GetString("PlayerSaveData"), stored) << "replaced only at the next save";
    }
}

TEST(UiDataManager, MembersOfTheWrongTypeKeepTheirDefaults) {
    coretest::CoreWorld w;
    // One good member, isSaveOn, stands among the bad ones: a wrong type must cost only its own
    // member, not the record.
    PlayerSaveData& d = Loaded(
        R"({"isSoundOn":"no","isRouletteOpen":1,"eventFirstFree":"all","eventFirstEnter":[false,7,false],)"
        R"("orderIndex":12,"isSaveOn":true})");
    EXPECT_TRUE(d.isSoundOn);
    EXPECT_FALSE(d.isRouletteOpen);
    EXPECT_TRUE(d.isSaveOn);
    EXPECT_EQ(d.eventFirstFree, kAllTrue);
    // Entries are judged singly: from [false,7,false] the first and third are taken, the 7 leaves
    // the default true, and the two missing ones stay true.
    EXPECT_EQ(d.eventFirstEnter, (std::array<bool, 5>{false, true, false, true, true}));
    EXPECT_EQ(d.orderIndex, "");
    // Four members of the wrong type and the entry 7 make five. It is a lower bound because the
    // array's length of three may be logged as well.
    EXPECT_GE(w.Log().Count(engine::LogLevel::Warning), 5u);
}

TEST(UiDataManager, ArraysOfAnyLengthLeaveExactlyFiveSafeEntries) {
    coretest::CoreWorld w;
    // Seven entries lose the last two; a single entry leaves the other four at their default.
    PlayerSaveData& d = Loaded(R"({"eventFirstFree":[false,false,false,false,false,false,false],"eventFirstEnter":[false]})");
    EXPECT_EQ(d.eventFirstFree, (std::array<bool, 5>{false, false, false, false, false}));
    EXPECT_EQ(d.eventFirstEnter, (std::array<bool, 5>{false, true, true, true, true}));
    EXPECT_EQ(w.Log().Count("entries, not 5"), 2u);
    UiDataManager::GetInstance().SaveDataToPlayerPrefs();
    auto saved = nlohmann::json::parse(engine::Prefs::GetString("PlayerSaveData"));
    EXPECT_EQ(saved["eventFirstFree"].size(), 5u);
    EXPECT_EQ(saved["eventFirstEnter"].size(), 5u);
}

TEST(UiDataManager, SavedRecordHasEveryMemberInFieldOrderAndReadsBackTheSame) {
    coretest::CoreWorld w;
    auto& m = UiDataManager::GetInstance();
    m.playerSaveData.eventFirstFree[2] = false;
    m.playerSaveData.isRouletteOpen = true;
    m.playerSaveData.orderIndex = "2|0|1";
    m.SaveDataToPlayerPrefs();
    std::string text = engine::Prefs::GetString("PlayerSaveData");
    // Compared as text to hold the member order too. It is not alphabetical, so a plain
    // nlohmann::json object, which sorts its keys, would not produce it.
    EXPECT_EQ(text,
              R"({"isEventFirstAppearance":true,"isFirstOpenTaskPage":true,"isFirstOpenBuildPage":true,)"
              R"("isFirstOpenParkingInterface":true,"isFirstStarAward":true,"isFirstUnlockMap":true,)"
              R"("isFirstTaskHint":true,"isFirstChipRoomHint":true,"isChipRoomRecruitHint":true,)"
              R"("isRouletteOpen":true,"isMusicOn":true,"isSoundOn":true,"isSaveOn":false,)"
              R"("eventFirstFree":[true,true,false,true,true],"eventFirstEnter":[true,true,true,true,true],)"
              R"("orderIndex":"2|0|1"})");
    PlayerSaveData& back = Loaded(text);
    EXPECT_FALSE(back.eventFirstFree[2]);
    EXPECT_TRUE(back.isRouletteOpen);
    EXPECT_EQ(back.orderIndex, "2|0|1");
}

TEST(UiDataManager, ReadOncePerProcessAndClearCacheDeletesEveryKeyButKeepsTheRecord) {
    coretest::CoreWorld w;
    auto& m = UiDataManager::GetInstance();
    // Stored after the instance was made, so this false must not show up in the record.
    engine::Prefs::SetString("PlayerSaveData", R"({"isMusicOn":false})");
    EXPECT_TRUE(UiDataManager::GetInstance().playerSaveData.isMusicOn) << "read only on first use";

    m.SaveData("Other", "x");
    EXPECT_EQ(m.GetData("Other"), "x");
    EXPECT_EQ(m.GetData("Missing"), "");
    m.playerSaveData.isSoundOn = false;
    m.ClearCache();
    EXPECT_FALSE(engine::Prefs::HasKey("Other"));
    EXPECT_FALSE(engine::Prefs::HasKey("PlayerSaveData"));
    // The store is emptied but the record in memory is not reset: the false set before ClearCache
    // is still there.
    EXPECT_FALSE(m.playerSaveData.isSoundOn);
}

TEST(UiDataManager, EachWorldReadsItsOwnStore) {
    {
        coretest::CoreWorld w;
        UiDataManager::GetInstance().playerSaveData.isMusicOn = false;
        UiDataManager::GetInstance().SaveDataToPlayerPrefs();
    }
    // The first world has ended by now. Neither its saved text nor its changed instance may carry
    // over, or isMusicOn would be false here.
    coretest::CoreWorld w;
    ExpectDefaults(UiDataManager::GetInstance().playerSaveData);
}
