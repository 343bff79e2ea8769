// The table's fixed rules and the readers of the server's records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "casino/RouletteReader.h"
#include "casino/RouletteRules.h"

namespace {

// Asks the rule for every field id, so a field that wins wrongly shows up as surely as one that is
// missing.
std::set<int> Winners(int n) {
    std::set<int> out;
    for (int id = 1; id <= RouletteRules::kFieldCount; ++id)
        if (RouletteRules::Wins(id, n)) out.insert(id);
    return out;
}

// Each case from 1 up wins four fields: its colour, its dozen, its half-dozen and its own cell at
// number + 9. 12 wins Red (1), 1-12 (3), 7-12 (6) and cell 21. 0 wins Green alone.
TEST(RouletteRules, EachNumberWinsItsOwnCellAndTheOutsideFieldsWhoseRuleHolds) {
    struct Case {
        int n;
        std::set<int> fields;
    } cases[] = {
        {0, {9}},               // only Green
        {1, {2, 3, 5, 10}},     // Black, 1-12, 1-6, cell 1
        {6, {1, 3, 5, 15}},     // Red, 1-12, 1-6
        {7, {2, 3, 6, 16}},     // Black, 1-12, 7-12
        {12, {1, 3, 6, 21}},    // Red, 1-12, 7-12
        {13, {2, 4, 7, 22}},    // Black, 13-24, 13-18
        {18, {1, 4, 7, 27}},
        {19, {2, 4, 8, 28}},
        {24, {1, 4, 8, 33}},    // number 24 is the last field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Winners(c.n), c.fields);
    }
    // By the number + 9 rule 25 would have cell 34, but the table ends at number 24 and field 33.
    // Id 0 is no field either.
    EXPECT_FALSE(RouletteRules::Wins(34, 25));
    EXPECT_FALSE(RouletteRules::Wins(0, 0));
}

TEST(RouletteRules, FieldNamesAndIdsMatch) {
    const char* names[] = {"Red", "Black", "112", "1324", "16", "712", "1318", "1924", "Green"};
    for (int id = 1; id <= 9; ++id) {
        EXPECT_EQ(RouletteRules::FieldName(id), names[id - 1]);
        EXPECT_EQ(RouletteRules::FieldIdOfName(names[id - 1]), id);
    }
    // A cell id such as 10 has no name. An unknown name gives 0, an id no field uses, so callers
    // can test for it.
    EXPECT_EQ(RouletteRules::FieldName(10), "");
    EXPECT_EQ(RouletteRules::FieldIdOfName("Cell1"), 0);
}

// The first stack stands for the gold's highest place, but for at least 1000, and the other three
// for the places below it; each count is the digit there. 56789 gives 5, 6, 7 and 8, and the 9 is
// dropped. 345 has no thousands, so its first count is 0.
TEST(RouletteRules, ChipStacksTakeTheGoldsLeadingPlaces) {
    struct Case {
        const char* gold;
        int64_t values[4];
        int counts[4];
    } cases[] = {
        {"56789", {10000, 1000, 100, 10}, {5, 6, 7, 8}},
        {"345", {1000, 100, 10, 1}, {0, 3, 4, 5}},
        {"0", {1000, 100, 10, 1}, {0, 0, 0, 0}},
        {"5000", {1000, 100, 10, 1}, {5, 0, 0, 0}},
        {"1000", {1000, 100, 10, 1}, {1, 0, 0, 0}},
        {"9999", {1000, 100, 10, 1}, {9, 9, 9, 9}},
        {"1234567", {1000000, 100000, 10000, 1000}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        const auto stacks = RouletteRules::ChipStacks(c.gold);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(stacks[k].first, c.values[k]) << k;
            EXPECT_EQ(stacks[k].second, c.counts[k]) << k;
        }
    }
    EXPECT_EQ(RouletteRules::GetChipCount(100, 0), 0);
    EXPECT_EQ(RouletteRules::GetChipAmount(-2, 1), 1);
    EXPECT_EQ(RouletteRules::GetChipAmount(std::string("6123")), 2000);
    EXPECT_EQ(RouletteRules::GetChipAmount(std::string("1999")), 500);
    EXPECT_EQ(RouletteRules::GetChipAmount(std::string("3999")), 1000);
}

// The angles fit a wheel of 26 slots for 25 numbers, with one slot skipped between 12 and 13. At
// 13.84 degrees a slot, 12 lies 12 slots from 0, at 83.18 - 12 * 13.84 = -82.9, but 13 lies 14
// slots away, at -110.58, and 24 lies 25 away, at -262.82.
TEST(RouletteRules, EndRotationsPutTheBallOverTheNumbersSlot) {
    struct Case {
        int n;
        float z;
    } cases[] = {{0, 83.18f}, {1, 69.34f}, {12, -82.9f}, {13, -110.58f}, {24, -262.82f}};
    for (const Case& c : cases) EXPECT_NEAR(RouletteRules::GetEndRotation(c.n), c.z, 0.01) << c.n;
    EXPECT_NEAR(RouletteRules::GetEndAngle(0), 66, 1e-4);
    // This angle uses 360 / 26 = 13.846154 degrees a slot, not the 13.84 that the rotations work
    // out to, but it counts the same extra slot for 13.
    EXPECT_NEAR(RouletteRules::GetEndAngle(13), 66 - 14 * 13.846154f, 1e-3);
}

// Numbers below 10 get a leading zero, except 0 itself. Rank amounts are padded to two digits as
// well, but there 0 does become "00"; from 1000 on commas split the thousands.
TEST(RouletteRules, NumbersAndRankAmountsAsShown) {
    const std::pair<int, const char*> numbers[] = {{0, "0"}, {7, "07"}, {9, "09"}, {10, "10"}, {24, "24"}};
    for (const auto& [n, text] : numbers) EXPECT_EQ(RouletteRules::NumberText(n), text);
    const std::pair<int64_t, const char*> amounts[] = {{0, "00"}, {5, "05"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto& [a, text] : amounts) EXPECT_EQ(RouletteRules::RankAmount(a), text);
}

// Whole numbers may come as JSON numbers or as strings. A text that isn't a whole number reads as
// 0 and the read goes on, whereas a missing key or bad JSON fails the read.
TEST(RouletteReader, RoundStates) {
    struct Case {
        const char* text;
        bool ok;
        int win, players, time;
        std::vector<int> numbers;
        size_t bets;
    } cases[] = {
        {R"({"n":"5","c":"3","t":"40","N":[1,"2",3],"G":{"1":{"i":"1","g":"500"},"21":{"i":21,"g":7}}})", true, 5, 3, 40, {1, 2, 3}, 2},
        {R"({"n":"x","c":"3","t":"4.5","N":[],"G":""})", true, 0, 3, 0, {}, 0},  // not whole numbers read 0; "G" not an object
        {R"({"n":"5","c":"3","t":"40","N":[]})", false, 0, 0, 0, {}, 0},        // "G" missing
        {R"({"n":"5","c":"3","t":"40","N":[],"G":{"1":{"i":"1"}}})", false, 0, 0, 0, {}, 0},  // a bet without "g"
        {R"([1,2])", false, 0, 0, 0, {}, 0},
        {"{not json", false, 0, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RouletteInfo info;
        // A value none of the texts holds, so a failed read that had filled in part of the record
        // would be noticed.
        info.Players = -1;
        std::string error;
        ASSERT_EQ(RouletteReader::ReadRouletteInfo(c.text, info, error), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(info.Players, -1);  // nothing read
            continue;
        }
        EXPECT_EQ(info.LastWinNum, c.win);
        EXPECT_EQ(info.Players, c.players);
        EXPECT_EQ(info.Time, c.time);
        EXPECT_EQ(info.LastNumList, c.numbers);
        EXPECT_EQ(info.BetsInfo.size(), c.bets);
    }
    RouletteInfo info;
    std::string error;
    // The amount is above the 32-bit range, so it has to be read and kept in 64 bits.
    ASSERT_TRUE(RouletteReader::ReadRouletteInfo(R"({"n":1,"c":1,"t":1,"N":[],"G":{"21":{"i":"21","g":"9000000000"}}})", info, error));
    EXPECT_EQ(info.BetsInfo.at(21).Amount, 9000000000LL);
}

// Valid JSON that is an object and not an array counts as an empty list, not as an error. One bad
// entry inside an array fails the whole list.
TEST(RouletteReader, ListsOfBetsRanksAndRecords) {
    struct Case {
        const char* bets;
        bool ok;
        size_t count;
    } cases[] = {{R"([{"i":"1","g":"10"},{"i":6,"g":0}])", true, 2}, {R"({"i":1})", true, 0}, {"[]", true, 0},
                 {R"([{"i":1}])", false, 0}, {"[1]", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bets);
        // The entry put in beforehand tells replacing from appending: a good read leaves just the
        // entries of the text, none for "[]", while a failed read leaves this one in place.
        std::vector<Bets> out{Bets{}};
        std::string error;
        ASSERT_EQ(RouletteReader::ReadBetsList(c.bets, out, error), c.ok);
        EXPECT_EQ(out.size(), c.ok ? c.count : 1u);
    }
    std::vector<RankInfo> ranks;
    std::string error;
    ASSERT_TRUE(RouletteReader::ReadRankInfoList(R"([{"r":"1","p":"77","c":"3","g":"280"}])", ranks, error));
    ASSERT_EQ(ranks.size(), 1u);
    EXPECT_EQ(ranks[0].PlayerID, 77);
    EXPECT_EQ(ranks[0].Amount, 280);
    EXPECT_FALSE(RouletteReader::ReadRankInfoList(R"([{"r":"1","p":"77","g":"280"}])", ranks, error));

    std::vector<RecordBets> mine;
    // The second record has an array in place of the bets object and reads as a round without
    // bets.
    ASSERT_TRUE(RouletteReader::ReadRecordBetsList(R"([{"p":"9","A":{"1":{"i":1,"g":10}}},{"p":"8","A":[]}])", mine, error));
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].BetsDic.at(1).Amount, 10);
    EXPECT_TRUE(mine[1].BetsDic.empty());
    std::vector<RecordInfo> records;
    EXPECT_FALSE(RouletteReader::ReadRecordInfoList(R"([{"p":"9"}])", records, error));

    WorldDailyRank rank;
    ASSERT_TRUE(RouletteReader::ReadWorldDailyRank(
        R"({"t":"1","s":"0","l":"1","data":[{"p":"5","n":"A","g":"x","r":"1","v":"123456789012","ex":{"k":1},"h":"2","l":""}]})", rank,
        error));
    ASSERT_EQ(rank.WorldDailyRankInfoList.size(), 1u);
    EXPECT_EQ(rank.WorldDailyRankInfoList[0].Amount, 123456789012LL);
    EXPECT_EQ(rank.WorldDailyRankInfoList[0].Ex["k"], 1);
    EXPECT_FALSE(RouletteReader::ReadWorldDailyRank(R"({"t":"1","s":"0","l":"1","data":[{"p":"5"}]})", rank, error));
    // The data array is allowed to be empty; the missing "l" makes the read fail.
    EXPECT_FALSE(RouletteReader::ReadWorldDailyRank(R"({"t":"1","s":"0","data":[]})", rank, error));
}

}  // namespace
