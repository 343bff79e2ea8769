/*
 * Feeds pushed field lists to UpdateRequestData and checks what they do to the player state, the
 * log and the map value messages. A push is a header, a pair count and then code and value pairs,
 * which Push assembles. Reload rebuilds the state from the standard snapshot, so table rows do not
 * see each other's changes. The tests go from well-formed pairs through malformed ones to counts
 * that disagree with the pairs present. Throughout, a bad pair costs only itself, while an
 * unreadable count stops the whole push.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "tests/core/SnapshotFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;
using coretest::Snapshot;

// The push "a00a" answering request "7022", with the pair count and the pairs given.
std::vector<std::string> Push(const std::vector<std::string>& pairs, int count = -1) {
    // A negative count means "work it out from the pairs": {"3", "0#0#120"} gives a00a, 7022, 0,
    // 1, 3, 0#0#120. Passing a count of 0 or more lets a test make it disagree with the pairs. A
    // push with a negative count cannot be built here and has to be written out by hand.
    std::vector<std::string> f = {"a00a", "7022", "0", std::to_string(count < 0 ? pairs.size() / 2 : count)};
    f.insert(f.end(), pairs.begin(), pairs.end());
    return f;
}

// A region of map "1".
std::shared_ptr<RegionData> Region(const std::string& id) {
    for (auto& r : GlobalDataManater::Instance().GetMapData("1")->RegionDatas)
        if (r->RegionId == id) return r;
    // An unknown id gives a fresh region instead of null, so callers can read through the result
    // without a crash. The fresh region is not part of the player state.
    return std::make_shared<RegionData>();
}

class PushDataTest : public PlayerStateTest {
protected:
    // The tables are installed before the first Reload, so InitValue runs with them in place.
    PushDataTest() {
        coretest::SnapshotTables().Install();
        Reload();
    }
    // The player state of the standard snapshot: maps "1" (current) and "2", one dispatch
    // at place 3, the market of scene 1, no order slots.
    void Reload() {
        // The old instance is destroyed first so that nothing from an earlier case survives.
        // References taken from Player() before this point must not be used after it. The log is
        // cleared last, which keeps anything logged while loading out of the checks of the case
        // that follows.
        GlobalDataManater::DestroyInstance();
        Player().InitValue(Snapshot().Fields());
        world.Log().Clear();
    }
};

TEST_F(PushDataTest, EachCodeChangesItsPartOfThePlayerState) {
    struct Case {
        const char* name;
        std::vector<std::string> pairs;
        // Runs after the push, on the state it left. Checks that look into a region go through
        // Region() and ignore the argument.
        std::function<void(GlobalDataManater&)> check;
        // The exact number of Msg_updateMapValue messages expected, 0 unless the row says
        // otherwise. A message does not prove a change: cash for the unregistered map "9" is lost
        // and still sends one, while material "m9" with 0 gained is stored as "0|4" and sends
        // none.
        size_t mapValueMessages = 0;
        // Text the log must contain; null means the row expects no particular line.
        const char* logged = nullptr;
    } cases[] = {
        {"3 diamonds", {"3", "0#0#120"}, [](GlobalDataManater& p) { EXPECT_EQ(p.DiamondNum(), 120); }, 1},
        {"5 accepted", {"5", "1#2#3"}, [](GlobalDataManater& p) { EXPECT_EQ(p.DiamondNum(), 250); }},
        {"6 daily task progress", {"6", "1001#0#7"}, [](GlobalDataManater& p) { EXPECT_EQ(*p.DayTaskDic.get("1001"), 7); }},
        {"100 map cash", {"100", "2#0#777.5"}, [](GlobalDataManater& p) { EXPECT_DOUBLE_EQ(p.GetMapData("2")->CashNum, 777.5); }, 1},
        {"100 cash of an unregistered map is lost", {"100", "9#0#5"},
         [](GlobalDataManater& p) { EXPECT_FALSE(p.m_mapDataDic.contains("9")); }, 1},
        {"101 material gained", {"101", "1#m7#3#8"},
         [](GlobalDataManater& p) { EXPECT_EQ(*p.GetMapData("1")->MaterialDic.get("m7"), "3|8"); }, 1},
        {"101 material held, none gained", {"101", "2#m9#0#4"},
         [](GlobalDataManater& p) { EXPECT_EQ(*p.GetMapData("2")->MaterialDic.get("m9"), "0|4"); }},
        {"102 produce bought", {"102", R"({"i":"101","q":"4"})"}, [](GlobalDataManater&) { EXPECT_EQ(Region("101")->BuyedProduceNum, 4); }},
        {"103 production lines", {"103", R"({"id":"101","line":[{"r":"5","t":"500000100"}]})"},
         [](GlobalDataManater&) {
             // The size is asserted first because the next lines index the list, and an ASSERT
             // ends the lambda when it fails.
             ASSERT_EQ(Region("101")->ProduceDatas.size(), 1u);
             EXPECT_EQ(Region("101")->ProduceDatas[0].RecipeId, "5");
             // An end stamp is turned into time left: 500000100 gives 100, so the clock of this
             // world stands at 500000000. The other stamps in the table are read against the same
             // clock.
             EXPECT_FLOAT_EQ(Region("101")->ProduceDatas[0].SurplusTime, 100);
         }},
        {"104 order list", {"104", R"({"id":"1","order":[{"o":"3001","v":"500000060"},{"o":"3002","v":"0"}]})"},
         [](GlobalDataManater& p) {
             // The slot number is not in the pushed JSON; it comes from the position in the list,
             // so the second order gets sendId "1". The stamp is kept as text and also turned into
             // time left: 500000060 gives 60, while a stamp of 0 gives 0 and not a negative time.
             // The carriage stays empty, as this push carries none.
             const auto& orders = p.GetMapData("1")->orderData;
             ASSERT_EQ(orders.size(), 2u);
             EXPECT_EQ(orders[1].sendId, "1");
             EXPECT_EQ(orders[0].orderId, "3001");
             EXPECT_EQ(orders[0].effectiveTime, "500000060");
             EXPECT_TRUE(orders[0].carriageId.empty());
             EXPECT_DOUBLE_EQ(orders[0].timeRemaining, 60);
             EXPECT_DOUBLE_EQ(orders[1].timeRemaining, 0);
         }},
        {"104 of another map empties the current orders",
         {"104", R"({"id":"1","order":[{"o":"3001","v":"1"}]})", "104", R"({"id":"2","order":[{"o":"3005","v":"1"}]})"},
         [](GlobalDataManater& p) { EXPECT_TRUE(p.GetMapData("1")->orderData.empty()); }},
        {"105 order slot", {"104", R"({"id":"1","order":[{"o":"3001","v":"1"}]})", "105", "1#0#3009#500000030#7"},
         [](GlobalDataManater& p) {
             // The value "1#0#3009#500000030#7" reads as map, slot, order, expiry and carriage. It
             // overwrites slot 0, which the 104 pair earlier in the same push created; the
             // snapshot itself has no slots, so the order of the two pairs matters.
             const auto& slot = p.GetMapData("1")->orderData.at(0);
             EXPECT_EQ(slot.orderId, "3009");
             EXPECT_EQ(slot.effectiveTime, "500000030");
             EXPECT_EQ(slot.carriageId, "7");
             EXPECT_DOUBLE_EQ(slot.timeRemaining, 30);
         }},
        {"105 of another map", {"104", R"({"id":"1","order":[{"o":"3001","v":"1"}]})", "105", "2#0#3009#500000030#7"},
         [](GlobalDataManater& p) { EXPECT_EQ(p.GetMapData("1")->orderData.at(0).orderId, "3001"); }},
        {"106 truck on its way", {"106", "1#4#0#500000045"},
         [](GlobalDataManater& p) {
             // The value "1#4#0#500000045" reads as map, truck, slot and arrival stamp, and the
             // stamp leaves 45 to go. In the next row the stamps 499999999 and 0 are not ahead of
             // the clock, so no trip is kept.
             const auto& trips = p.GetMapData("1")->orderTransportDataLs;
             ASSERT_EQ(trips.size(), 1u);
             EXPECT_EQ(trips[0].transportId, "4");
             EXPECT_EQ(trips[0].sendId, "0");
             EXPECT_FLOAT_EQ(trips[0].finishTime, 45);
             EXPECT_TRUE(trips[0].isInTransit);
         }},
        {"106 truck already arrived", {"106", "1#4#0#499999999", "106", "1#5#0#0"},
         [](GlobalDataManater& p) { EXPECT_TRUE(p.GetMapData("1")->orderTransportDataLs.empty()); }},
        {"108 and 109 waiting recipes", {"108", "101#55", "108", "101#56", "108", "101#55", "109", "101#55"},
         [](GlobalDataManater&) { EXPECT_EQ(Region("101")->ProduceWaitDatas, (std::vector<std::string>{"56", "55"})); }},
        {"110 market of a known scene", {"110", R"({"c":[4],"g":[0],"t":"500000010","rt":"5","d":"1","s":"1"})"},
         [](GlobalDataManater& p) {
             // The snapshot already holds the market of scene 1, so a record with "s" of "1"
             // replaces it and the size stays 1. The next row sends scene 2, which is added as a
             // second entry.
             ASSERT_EQ(p.curAlpsMallData->size(), 1u);
             EXPECT_EQ(p.curAlpsMallData->at(0).haveId, std::vector<int>{4});
         }},
        {"110 market of a new scene", {"110", R"({"c":[4],"g":[],"t":"0","rt":"0","d":"0","s":"2"})"},
         [](GlobalDataManater& p) { EXPECT_EQ(p.curAlpsMallData->size(), 2u); }},
        {"111 market offer bought", {"111", "1"},
         [](GlobalDataManater& p) { EXPECT_EQ(p.curAlpsMallData->at(0).haveBoughtId, std::vector<int>{1}); }},
        {"114 achievement counter", {"114", "1#5#0#12"},
         [](GlobalDataManater& p) { EXPECT_EQ(p.GetMapData("1")->AchieveDataDic["5"], 12); }},
        {"201 dispatch ended", {"201", "3"}, [](GlobalDataManater& p) { EXPECT_TRUE(p.DispatchDatas->empty()); }},
        {"202 dispatch started and replaced",
         {"202", R"({"c":[1,2],"s":"1","p":"4","r":"9","t":"1"})", "202", R"({"c":[3],"s":"2","p":"3","r":"8","t":"2"})"},
         [](GlobalDataManater& p) {
             // The snapshot starts with one dispatch at place 3. The first pair adds place 4; the
             // second is for place 3 again, so it replaces that entry at its old index instead of
             // adding a third.
             const auto& d = *p.DispatchDatas;
             ASSERT_EQ(d.size(), 2u);
             EXPECT_EQ(d[0].PlaceID, "3");
             EXPECT_EQ(d[0].CardList, std::vector<int>{3});
             EXPECT_EQ(d[1].PlaceID, "4");
         }},
        {"300 main task finished", {"300", "0#2001"},
         [](GlobalDataManater& p) { EXPECT_EQ(p.GetMapData("1")->FinishTasks, Json::parse(R"(["1001","2001"])")); }},
        {"301 daily reward taken once", {"301", "9", "301", "9"},
         [](GlobalDataManater& p) { EXPECT_EQ(p.FinishedDayTaskList, (std::vector<std::string>{"1001", "9"})); }},
        {"1 and 203 only logged", {"1", "hello", "203", "x"},
         [](GlobalDataManater& p) { EXPECT_EQ(p.DiamondNum(), 250); }, 0, "A00A code 1 value:hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        // Created after Reload, so messages sent while the snapshot loads are not counted.
        BusRecorder bus({GameEvents::Msg_updateMapValue});
        Player().UpdateRequestData(Push(c.pairs));
        c.check(Player());
        EXPECT_EQ(bus.Count(GameEvents::Msg_updateMapValue), c.mapValueMessages);
        if (c.logged) {
            EXPECT_TRUE(world.Log().Contains(c.logged));
        }
        // Holds for the rows that only log as well: codes 1 and 203 are known codes, not errors.
        EXPECT_FALSE(world.Log().Contains("parse 0xA00A data error"));
    }
}

// A pair that cannot be applied whole is logged and skipped; the pair after it still applies.
TEST_F(PushDataTest, MalformedPairsAreLoggedAndSkipped) {
    // Each row holds one bad pair and a piece of the log line it must cause. The rows cover
    // unknown codes, too few parts, bad numbers and JSON of the wrong shape. A number too large
    // for a double, such as 1e999, counts as not a number, and 70 nested arrays are refused as not
    // JSON.
    struct Case {
        const char* name;
        std::vector<std::string> pair;
        const char* logged;
    } cases[] = {
        {"unknown code", {"999", "1"}, "parse 0xA00A data error --> not define code:999"},
        {"3 with too few parts", {"3", "0#120"}, "code 3: 2 parts, 3 needed"},
        {"3 not a number", {"3", "0#0#lots"}, "code 3: not a number: lots"},
        {"5 with too few parts", {"5", "1"}, "code 5:"},
        {"6 not a number", {"6", "1001#0#"}, "code 6: not a number"},
        {"100 not a number", {"100", "1#0#1e999"}, "code 100: not a number"},
        {"101 with three parts", {"101", "1#m7#3"}, "parse 0xA00A data error!!!"},
        {"101 not a number", {"101", "1#m7#x#8"}, "code 101: not a number"},
        {"102 not JSON", {"102", "{\"i\":"}, "code 102: not JSON"},
        {"102 without its count", {"102", R"({"i":"101"})"}, "code 102: produce push: missing \"q\""},
        {"103 a list, not an object", {"103", "[1]"}, "code 103: not a JSON object"},
        {"103 a line without its recipe", {"103", R"({"id":"101","line":[{"t":"1"}]})"}, "code 103: production line"},
        {"104 a slot without its expiry", {"104", R"({"id":"1","order":[{"o":"1"}]})"}, "code 104: order slot"},
        {"105 with too few parts", {"105", "1#0#3009#5"}, "code 105: 4 parts, 5 needed"},
        {"106 stamp not a number", {"106", "1#4#0#later"}, "code 106: not a number"},
        {"108 without a recipe", {"108", "101"}, "code 108: 1 parts, 2 needed"},
        {"110 without its scene", {"110", R"({"c":[],"g":[],"t":"0","rt":"0","d":"0"})"}, "code 110: market record"},
        {"111 not a number", {"111", "x"}, "code 111: not a number"},
        {"114 with three parts", {"114", "1#5#12"}, "parse 0xA00A data error!!!"},
        {"202 without its cards", {"202", R"({"s":"1","p":"4","r":"9","t":"1"})"}, "code 202: dispatch record"},
        {"300 without a task", {"300", "2001"}, "code 300: 1 parts, 2 needed"},
        {"JSON nested beyond the limit", {"102", std::string(70, '[') + std::string(70, ']')}, "code 102: not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        // The snapshot has no order slots, so one is planted. Without it, the size check below
        // could not notice a bad order pair that emptied the list.
        Player().GetMapData("1")->orderData.push_back(OrderData{"0", "3001", "1", "0", 0});
        std::vector<std::string> pairs = c.pair;
        // A good pair follows the bad one, and Push counts both. It shows that reading goes on at
        // the right field after a failure.
        pairs.insert(pairs.end(), {"301", "77"});
        Player().UpdateRequestData(Push(pairs));
        EXPECT_TRUE(world.Log().Contains(c.logged));
        auto& p = Player();
        // From here on the values are those of the snapshot plus the planted order, checked for
        // every row, so a bad pair that changed some other part of the state would show too.
        EXPECT_EQ(p.DiamondNum(), 250);
        EXPECT_EQ(*p.DayTaskDic.get("1001"), 2);
        EXPECT_DOUBLE_EQ(p.GetMapData("1")->CashNum, 1000);
        EXPECT_EQ(*p.GetMapData("1")->MaterialDic.get("m7"), "0|5");
        EXPECT_EQ(Region("101")->BuyedProduceNum, 0);
        EXPECT_EQ(p.GetMapData("1")->orderData.size(), 1u);
        EXPECT_TRUE(p.GetMapData("1")->orderTransportDataLs.empty());
        EXPECT_TRUE(Region("101")->ProduceWaitDatas.empty());
        EXPECT_EQ(p.curAlpsMallData->size(), 1u);
        EXPECT_TRUE(p.curAlpsMallData->at(0).haveBoughtId.empty());
        EXPECT_EQ(p.DispatchDatas->size(), 1u);
        EXPECT_EQ(p.GetMapData("1")->FinishTasks.size(), 1u);
        // The next pair of the same push still applies.
        EXPECT_EQ(p.FinishedDayTaskList.back(), "77");
    }
}

// An order list that is not a list still empties the orders held, and is logged; the pair
// after it applies.
TEST_F(PushDataTest, OrderPushWithoutAListEmptiesTheOrders) {
    // The three values have an object, a string and nothing where the list belongs. This differs
    // from a real list with a malformed slot, for which the table above expects one order to
    // remain.
    for (const char* value : {R"({"id":"1","order":{}})", R"({"id":"1","order":"3001"})", R"({"id":"1"})"}) {
        SCOPED_TRACE(value);
        Reload();
        Player().GetMapData("1")->orderData.push_back(OrderData{"0", "3001", "1", "0", 0});
        Player().UpdateRequestData(Push({"104", value, "301", "77"}));
        EXPECT_TRUE(Player().GetMapData("1")->orderData.empty());
        EXPECT_EQ(world.Log().Count("parse orderData error!!!"), 1u);
        EXPECT_EQ(Player().FinishedDayTaskList.back(), "77");
    }
}

TEST_F(PushDataTest, DiamondsAndADailyRewardTwice) {
    BusRecorder bus({GameEvents::Msg_updateMapValue});
    Player().UpdateRequestData(Push({"3", "0#0#120", "301", "9"}));
    Player().UpdateRequestData(Push({"301", "9"}));
    EXPECT_EQ(Player().DiamondNum(), 120);
    // Three pairs in two pushes give one message, from the diamonds; the daily reward sends none.
    // The size is asserted before entries[0] is read, and the message's first argument is the
    // request id from the push header, held as a std::string.
    ASSERT_EQ(bus.Count(GameEvents::Msg_updateMapValue), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args.at(0)), "7022");
    // The reward arrives in two separate pushes here, so the check for duplicates has to look at
    // the stored list, not just at the pairs of one push.
    EXPECT_EQ(std::count(Player().FinishedDayTaskList.begin(), Player().FinishedDayTaskList.end(), "9"), 1);
}

// One line for each missing pair, up to 16; then one line for the rest.
TEST_F(PushDataTest, PairsMissingFromTheCountAreLoggedEachUpToABound) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        // Counts every error line, the closing one included. A count of 18 with one pair leaves 17
        // missing: 16 get a line each and the last falls to the closing line, 17 lines in all.
        // With 2000000000 it is still 17 lines, and the closing one reports 1999999999 - 16 =
        // 1999999983.
        size_t errors;
        const char* rest;  // the line for the pairs beyond the bound, if any
        // 120 shows that the pair present was applied despite the wrong count; 250 is the
        // snapshot's figure, so nothing was applied. With two pairs and a count of 1, the second
        // pair is ignored and 130 never arrives.
        int diamonds;
    } cases[] = {
        {"count 3, two pairs", Push({"3", "0#0#120", "6", "1001#0#7"}, 3), 1, nullptr, 120},
        {"count 2, a code without its value", Push({"3", "0#0#120", "6"}, 2), 1, nullptr, 120},
        {"count 5, one pair", Push({"3", "0#0#120"}, 5), 4, nullptr, 120},
        {"count 17, one pair", Push({"3", "0#0#120"}, 17), 16, nullptr, 120},
        {"count 18, one pair", Push({"3", "0#0#120"}, 18), 17, "parse 0xA00A data error --> 1 more missing pairs", 120},
        {"count far beyond the line", Push({"3", "0#0#120"}, 2000000000), 17,
         "parse 0xA00A data error --> 1999999983 more missing pairs", 120},
        {"count 0", Push({"3", "0#0#120"}, 0), 0, nullptr, 250},
        {"more pairs than counted", Push({"3", "0#0#120", "3", "0#0#130"}, 1), 0, nullptr, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        Player().UpdateRequestData(c.fields);
        EXPECT_EQ(world.Log().Count("parse 0xA00A data error"), c.errors);
        if (c.rest) {
            EXPECT_EQ(world.Log().Count(c.rest), 1u);
        }
        EXPECT_EQ(Player().DiamondNum(), c.diamonds);
    }
    Reload();
    // Treated like a count of 0: the pair is not read and no error is logged.
    Player().UpdateRequestData({"a00a", "7022", "0", "-3", "3", "0#0#120"});  // a negative count
    EXPECT_EQ(Player().DiamondNum(), 250);
    EXPECT_FALSE(world.Log().Contains("parse 0xA00A data error"));
}

TEST_F(PushDataTest, ShortPushesAndBadCountsChangeNothing) {
    // A push with no count field, one whose count is a word and one whose count is empty. Unlike 0
    // or a negative number, these are logged as errors, and the valid diamonds pair behind a bad
    // count is not applied.
    const std::vector<std::vector<std::string>> lines = {
        {"a00a", "7022", "0"},
        {"a00a", "7022", "0", "two", "3", "0#0#120"},
        {"a00a", "7022", "0", "", "3", "0#0#120"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.size() > 3 ? line[3] : "three fields");
        // Clearing the log is enough between lines: none of them may change the state, so a change
        // made by one would also fail the checks of the next.
        world.Log().Clear();
        Player().UpdateRequestData(line);
        EXPECT_EQ(Player().DiamondNum(), 250);
        EXPECT_TRUE(world.Log().Contains("parse 0xA00A data error -->"));
    }
}

}  // namespace
