#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "tests/world/WorldFixture.h"

namespace {

using namespace worldtest;

// Card effects: type, scene limit, area limit kind and list, and whether the value is a
// per-ten-thousand factor (param 2) or an amount.
Tables EffectTables() {
    Tables t;
    auto effect = [&t](const char* id, const char* type, const char* scene, const char* limitType, const char* limit,
                       const char* param) {
        t.Row("SceneEffect", id,
              {{"type", type}, {"scene_limit_param", scene}, {"area_limit_type", limitType}, {"area_limit_param", limit}, {"param", param}});
    };
    effect("11", "1", "", "0", "", "1");       // amount, anywhere
    effect("12", "1", "", "0", "", "2");       // factor, anywhere
    effect("13", "2", "", "0", "", "1");       // a lowering amount
    effect("14", "7", "", "0", "", "2");       // a lowering factor
    effect("15", "1", "2", "0", "", "1");      // map 2 only
    effect("16", "1", "", "0", "102", "1");    // area 102 only
    effect("17", "1", "", "1", "3#4", "1");    // areas of offline types 3 and 4
    effect("18", "1", "", "2", "7#8", "1");    // areas of limit types 7 and 8
    effect("19", "9", "", "0", "", "1");       // a type nobody asks for below
    effect("20", "1", "", "5", "", "1");       // an area limit kind that fits nothing
    t.Row("SceneAreaNumber", "101", {{"offlineType", "4"}, {"limit_type", "7"}})
        .Row("SceneAreaNumber", "102", {{"offlineType", "5"}, {"limit_type", "1"}});
    return t;
}

class CardValueTest : public PlayerStateTest {
protected:
    CardValueTest() { EffectTables().Install(); }
};

TEST_F(CardValueTest, EffectsThatApplyAddThenMultiply) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> effects;
        std::string region, map;
        float expected;  // worked out by hand from origin 100
    } cases[] = {
        {"no effects", {}, "101", "1", 100},
        {"an amount", {{"11", 150}}, "101", "1", 250},
        {"a factor", {{"12", 5000}}, "101", "1", 150},
        {"amount, then factor", {{"12", 5000}, {"11", 150}}, "101", "1", 375},
        {"a lowering amount", {{"13", 30}}, "101", "1", 70},
        {"a lowering factor", {{"14", 2000}}, "101", "1", 80},
        {"never below 0", {{"13", 300}}, "101", "1", 0},
        {"another map's effect", {{"15", 50}}, "101", "1", 100},
        {"this map's effect", {{"15", 50}}, "101", "2", 150},
        {"another area's effect", {{"16", 50}}, "101", "1", 100},
        {"this area's effect", {{"16", 50}}, "102", "1", 150},
        {"listed offline type", {{"17", 50}}, "101", "1", 150},
        {"unlisted offline type", {{"17", 50}}, "102", "1", 100},
        {"listed limit type", {{"18", 50}}, "101", "1", 150},
        {"unlisted limit type", {{"18", 50}}, "102", "1", 100},
        {"a type not asked for", {{"19", 50}}, "101", "1", 100},
        {"an unknown area limit kind", {{"20", 50}}, "101", "1", 100},
        {"an effect without a table row", {{"99", 50}}, "101", "1", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsertionOrderedMap<std::string, float> values;
        for (const auto& [id, v] : c.effects) values[id] = v;
        Player().CardValueDatas = values;
        EXPECT_FLOAT_EQ(Player().GetCardValue(c.region, 100, c.map, {1, 2, 7}), c.expected);
    }
    Player().CardValueDatas.reset();  // before the login
    EXPECT_FLOAT_EQ(Player().GetCardValue("101", -5, "1", {1}), 0);
}

TEST_F(CardValueTest, CardValueRepliesAddOrReplace) {
    Player().UpdateCardValue({"a03c", "7037", "11", "150"});
    Player().UpdateCardValue({"a03c", "7037", "12", "2.5"});
    Player().UpdateCardValue({"a03c", "7037", "11", "175"});
    ASSERT_TRUE(Player().CardValueDatas);
    ASSERT_EQ(Player().CardValueDatas->size(), 2u);
    EXPECT_EQ(Player().CardValueDatas->begin()->first, "11");
    EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("11"), 175);
    EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("12"), 2.5f);
    EXPECT_TRUE(world.Log().Contains("CardValue new:11,175"));

    Player().UpdateCardValue({"a03c", "7037", "11"});
    Player().UpdateCardValue({"a03c", "7037", "11", "much"});
    EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("11"), 175);
    EXPECT_TRUE(world.Log().Contains("UpdateCardValue data len error!!!"));
    EXPECT_TRUE(world.Log().Contains("UpdateCardValue data error: field 3 is not a number"));
}

}  // namespace
