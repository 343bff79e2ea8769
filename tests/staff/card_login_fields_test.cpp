// The card figures of the login snapshot: fragment counts, held cards and effect values, and
// how fields of another shape read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "tests/core/SnapshotFixture.h"

namespace {

using namespace worldtest;
using coretest::Login;
using coretest::Snapshot;

// Reads card data the way a login delivers it: a test plants values of an earlier login, passes a
// snapshot with one field replaced to InitValue, and looks at what the player then holds. The
// tables are installed in the constructor, before any of this runs.
class CardLoginFields : public PlayerStateTest {
protected:
    CardLoginFields() { coretest::SnapshotTables().Install(); }
};

TEST_F(CardLoginFields, HeldCardsAreAListOrAbsent) {
    const struct {
        const char* name;
        const char* field;
        // An absent list differs from an empty one: [] gives a list of size 0, while a lone
        // object, broken JSON or no text gives no list at all.
        std::optional<size_t> held;  // none: the list is absent
    } cases[] = {
        {"a list", R"([{"i":"1","l":"0","s":"1"},{"i":"2","l":"3","s":"2"}])", 2},
        {"an empty list", "[]", 0},
        {"an object", R"({"i":"1","l":"0","s":"1"})", std::nullopt},
        {"not JSON", "none", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player().CardLvData = std::vector<Json>{Json{{"i", "9"}}};  // from an earlier login
        Player().InitValue(Snapshot().Set(Login::cardLvData, c.field).Fields());
        // ASSERT stops the test on a mismatch, so the size below is not read from an absent list.
        ASSERT_EQ(Player().CardLvData.has_value(), c.held.has_value());
        if (c.held) EXPECT_EQ(Player().CardLvData->size(), *c.held);
    }
}

TEST_F(CardLoginFields, EffectValuesAreReadAsNumbersOrZero) {
    const struct {
        const char* name;
        const char* field;
        std::vector<std::pair<std::string, float>> values;
    } cases[] = {
        {"texts and numbers", R"({"11":"150","12":2.5,"13":"-40"})", {{"11", 150}, {"12", 2.5f}, {"13", -40}}},
        {"a value that is no number", R"({"11":"lots","12":true,"13":"7"})", {{"11", 0}, {"12", 0}, {"13", 7}}},
        {"an empty object", "{}", {}},
        {"a list", R"(["11","150"])", {}},
        {"not JSON", "{", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player().CardValueDatas.emplace();
        (*Player().CardValueDatas)["99"] = 1;  // from an earlier login
        Player().InitValue(Snapshot().Set(Login::cardEffectData, c.field).Fields());
        // Unlike the held cards, this map exists after input of any listed shape; what cannot be
        // read as an object gives an empty map without the old key 99.
        ASSERT_TRUE(Player().CardValueDatas);
        std::vector<std::pair<std::string, float>> got(Player().CardValueDatas->begin(), Player().CardValueDatas->end());
        EXPECT_EQ(got, c.values);
    }
}

TEST_F(CardLoginFields, FragmentCountsReplaceTheOldOnes) {
    Player().CardData.emplace();
    (*Player().CardData)["1001"] = 40;
    // The count for 100 is what GetCardPropNum returns, and 1002 shows that a count sent as text
    // is read as a number.
    Player().InitValue(Snapshot().Set(Login::cardData, R"({"100":2,"1002":"5"})").Fields());
    ASSERT_TRUE(Player().CardData);
    EXPECT_EQ(Player().CardData->size(), 2u);
    EXPECT_EQ(Player().GetCardPropNum(), 2);
    EXPECT_EQ(*Player().CardData->get("1002"), 5);
    EXPECT_FALSE(Player().CardData->get("1001"));
}

}  // namespace
