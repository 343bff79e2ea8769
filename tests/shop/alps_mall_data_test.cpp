/*
 * Checks that Init fills an AlpsMallData from the server's market object, whether its values come
 * as numbers or as texts, and that an object it rejects leaves what an earlier Init stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop/AlpsMallData.h"
#include "tests/world/WorldFixture.h"

namespace {

using namespace worldtest;

class AlpsMallDataTest : public PlayerStateTest {
protected:
    // The clock stands at 500000000, so a "t" of 500003600 in the first case leaves a refreshTime
    // of 3600 seconds.
    AlpsMallDataTest() { Player().UpdateServerTime(500000000); }
};

TEST_F(AlpsMallDataTest, FilledFromTheMarketObject) {
    AlpsMallData fresh;
    EXPECT_EQ(fresh.lastDiamondRefreshTime, "0");
    EXPECT_TRUE(fresh.haveId.empty());

    // The text "x" reads as 0, and a "t" lying 1000 seconds in the past gives 0, not -1000.
    struct Case {
        const char* name;
        const char* json;
        std::vector<int> have, bought;
        float refresh;
        const char* lastPaid;
        int paid, scene;
    } cases[] = {
        {"as the server sends it", R"({"c":[11,12,13,14,15],"g":[0,3],"t":500003600,"rt":499990000,"d":2,"s":1})",
         {11, 12, 13, 14, 15}, {0, 3}, 3600, "499990000", 2, 1},
        {"number texts", R"({"c":["21","x"],"g":[],"t":"500000010","rt":"0","d":"0","s":"101"})", {21, 0}, {}, 10, "0", 0, 101},
        {"a refresh already due", R"({"c":[],"g":[],"t":499999000,"rt":0,"d":5,"s":2})", {}, {}, 0, "0", 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlpsMallData m;
        // Seeded so that leftovers show: the cases with an empty "g" need the list replaced, not
        // appended to.
        m.haveBoughtId = {9, 9, 9};
        m.Init(Json::parse(c.json));
        EXPECT_EQ(m.haveId, c.have);
        EXPECT_EQ(m.haveBoughtId, c.bought);
        EXPECT_FLOAT_EQ(m.refreshTime, c.refresh);
        EXPECT_EQ(m.lastDiamondRefreshTime, c.lastPaid);
        EXPECT_EQ(m.diamondRefreshCount, c.paid);
        EXPECT_EQ(m.sceneId, c.scene);
    }
}

TEST_F(AlpsMallDataTest, AMarketObjectWithoutAKeyChangesNothing) {
    const char* good = R"({"c":[1],"g":[0],"t":500000100,"rt":0,"d":1,"s":3})";
    AlpsMallData m;
    m.Init(Json::parse(good));
    for (const char* key : {"c", "g", "t", "rt", "d", "s"}) {
        SCOPED_TRACE(key);
        // These values differ from the good object's, so a "c" or "s" stored before the throw
        // would show in the checks below.
        Json spoilt = Json::parse(R"({"c":[7,8],"g":[1],"t":500000900,"rt":5,"d":4,"s":9})");
        spoilt.erase(key);
        EXPECT_THROW(m.Init(spoilt), ServerRecordError);
        EXPECT_EQ(m.haveId, (std::vector<int>{1}));
        EXPECT_EQ(m.sceneId, 3);
    }
    // Here the key is present but holds a text where a list is needed.
    Json notAList = Json::parse(good);
    notAList["c"] = "1,2";
    EXPECT_THROW(m.Init(notAList), ServerRecordError);
}

}  // namespace
