/*
 * Checks that a dispatch object from the server is read with numbers and strings alike, the cards
 * ending as ints and the other fields as text. A missing key, cards that are not an array, or a
 * record that is not an object must throw ServerRecordError.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ServerJson.h"
#include "staff/DispatchData.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(DispatchDataTest, ReadsTheServersDispatchObject) {
    DispatchData d(Json::parse(R"({"c":["205",206],"s":"2","p":3,"r":"9","t":"500000300"})"));
    EXPECT_EQ(d.CardList, (std::vector<int>{205, 206}));
    EXPECT_EQ(d.SceneID, "2");
    EXPECT_EQ(d.PlaceID, "3");
    EXPECT_EQ(d.RewardID, "9");
    EXPECT_EQ(d.FinishTime, "500000300");
}

TEST(DispatchDataTest, EveryKeyIsRequired) {
    for (const char* key : {"c", "s", "p", "r", "t"}) {
        SCOPED_TRACE(key);
        Json data = Json::parse(R"({"c":[1],"s":"2","p":"3","r":"9","t":"1"})");
        // The object is parsed anew in each round, so the erased key is the only one missing.
        data.erase(key);
        EXPECT_THROW(DispatchData{data}, ServerRecordError);
    }
    EXPECT_THROW(DispatchData{Json::parse(R"({"c":"1","s":"2","p":"3","r":"9","t":"1"})")}, ServerRecordError);
    EXPECT_THROW(DispatchData{Json::array()}, ServerRecordError);
}

}  // namespace
