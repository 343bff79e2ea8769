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
    EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("11"), 175);
    EXPECT_TRUE(world.Log().Contains("UpdateCardValue data len error!!!"));
    // A value that is not a number is stored as 0, as the login reads one.
    Player().UpdateCardValue({"a03c", "7037", "11", "much"});
    EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("11"), 0);
    EXPECT_TRUE(world.Log().Contains("UpdateCardValue data error: field 3 is not a number"));
    EXPECT_EQ(Player().CardValueDatas->size(), 2u);
}

// The effects the game asks for, each as its caller asks: the area's income (types 1 and 3),
// the upgrade cost (2), the free diamonds on a base of 0 (4), the construction time (7) and
// price (9) and a map's offline time (10).
TEST_F(CardValueTest, EachCallerGetsTheEffectsOfItsTypesOnItsMap) {
    Tables t;
    auto effect = [&t](const char* id, const char* type, const char* scene, const char* limitType, const char* limit,
                       const char* param) {
        t.Row("SceneEffect", id,
              {{"type", type}, {"scene_limit_param", scene}, {"area_limit_type", limitType}, {"area_limit_param", limit}, {"param", param}});
    };
    effect("31", "3", "1", "0", "101", "1");     // income on map 1, area 101, amount
    effect("32", "3", "", "1", "3#5", "2");      // income rate for offline types 3 and 5
    effect("21", "2", "", "2", "7", "2");        // upgrade cost rate, limit type 7
    effect("22", "2", "", "2", "7", "2");        // a second one
    effect("41", "4", "", "0", "", "1");         // free diamonds, amount
    effect("42", "4", "", "0", "", "2");         // free diamonds, rate
    effect("43", "4", "", "0", "", "1");         // free diamonds, another amount
    effect("71", "7", "", "0", "", "1");         // construction seconds off
    effect("72", "7", "", "0", "104", "1");      // only for area 104: never for "no region"
    effect("91", "9", "", "0", "", "2#1");       // a param with parts reads 0: an amount
    effect("101", "10", "2", "0", "", "1");      // offline seconds, map 2 only
    effect("102", "10", "", "0", "", "2");       // offline rate, every map
    effect("111", "1", "", "1", "3#", "1");      // an empty part matches a region with no row
    t.Row("SceneEffect", "112", {{"type", "1"}});  // no other cell: every region, every map, an amount
    t.Row("SceneEffect", "113", {{"param", "1"}});  // no type: never asked for
    t.Row("SceneAreaNumber", "101", {{"offlineType", "5"}, {"limit_type", "7"}})
        .Row("SceneAreaNumber", "102", {{"offlineType", "35"}, {"limit_type", "7"}})
        .Row("SceneAreaNumber", "103", {{"offlineType", "3"}, {"limit_type", "77"}});
    t.Install();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> effects;
        std::string region, map;
        float origin;
        std::vector<int> types;
        float expected;  // worked out by hand
    } cases[] = {
        {"income: amount and rate", {{"31", 20}, {"32", 5000}}, "101", "1", 100, {1, 3}, 180},
        {"income: the amount is for map 1", {{"31", 20}, {"32", 5000}}, "101", "2", 100, {1, 3}, 150},
        {"income: offline type 35 is not 3 or 5", {{"31", 20}, {"32", 5000}}, "102", "1", 100, {1, 3}, 100},
        {"income: type 3 alone", {{"32", 5000}}, "103", "1", 100, {3}, 150},
        {"income: a rate on a base of 0 stays 0", {{"32", 5000}}, "101", "1", 0, {1, 3}, 0},
        {"upgrade: two rates multiply", {{"21", 1000}, {"22", 2000}}, "101", "1", 100, {2}, 72},
        {"upgrade: limit type 77 is not 7", {{"21", 1000}}, "103", "1", 100, {2}, 100},
        {"free diamonds: amounts times the rate", {{"41", 20}, {"42", 1000}, {"43", 30}}, "", "1", 0, {4}, 55},
        {"construction time: amounts off", {{"71", 45}, {"72", 1000}}, "", "1", 100, {7}, 55},
        {"construction price: an amount off", {{"91", 250}}, "104", "1", 1000, {9}, 750},
        {"offline time on map 2", {{"101", 3600}, {"102", 5000}}, "", "2", 7200, {10}, 16200},
        {"offline time on map 1", {{"101", 3600}, {"102", 5000}}, "", "1", 7200, {10}, 10800},
        {"a region without a row matches an empty part", {{"111", 5}}, "199", "1", 10, {1}, 15},
        {"missing cells read empty", {{"112", 5}, {"113", 5}}, "102", "2", 10, {1, 3}, 15},
        {"types not asked for", {{"31", 20}, {"41", 20}, {"71", 20}}, "101", "1", 100, {9, 10}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsertionOrderedMap<std::string, float> values;
        for (const auto& [id, v] : c.effects) values[id] = v;
        Player().CardValueDatas = values;
        EXPECT_FLOAT_EQ(Player().GetCardValue(c.region, c.origin, c.map, c.types), c.expected);
    }
}

TEST_F(CardValueTest, WithoutAMapTheCurrentMapCounts) {
    Tables()
        .Row("SceneEffect", "1", {{"type", "9"}, {"scene_limit_param", "2"}, {"area_limit_type", "0"}, {"param", "1"}})
        .Install();
    Player().CardValueDatas.emplace();
    (*Player().CardValueDatas)["1"] = 300;
    Player().m_mapId = "1";
    EXPECT_FLOAT_EQ(Player().GetCardValue("", 1000, {9}), 1000);
    Player().m_mapId = "2";
    EXPECT_FLOAT_EQ(Player().GetCardValue("", 1000, {9}), 700);
}

}  // namespace
