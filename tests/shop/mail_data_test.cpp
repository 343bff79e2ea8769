/*
 * Checks how MailData::SetData turns a server mail object into fields and how it refuses a bad
 * one. The first test parses literal JSON, fills a fresh record from it and compares each field.
 * The second fills one record and keeps it through all its rounds, so a refusal that wrote
 * anything would show.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ServerJson.h"
#include "shop/MailData.h"
#include "shop/MailState.h"

namespace {

using Json = nlohmann::ordered_json;

// Strings and numbers are both taken. A state or time that is no number becomes 0 and does not
// throw.
TEST(MailData, FilledFromTheServerMailObject) {
    struct Fields {
        std::string Id, RewardId, Title, Content;
        int State;
        // Must be 64 bits wide: 5000000000 is beyond even an unsigned 32-bit value.
        int64_t SendTime;
    };
    struct Case {
        const char* name;
        const char* json;
        Fields expected;
    } cases[] = {
        {"texts as sent", R"({"i":"17","r":"3","t":"Welcome","c":"Hello","s":"1","n":"500000000"})",
         {"17", "3", "Welcome", "Hello", 1, 500000000}},
        {"numbers as numbers", R"({"i":18,"r":0,"t":"T","c":"C","s":3,"n":600000000})", {"18", "0", "T", "C", 3, 600000000}},
        {"state and time that are not numbers", R"({"i":"19","r":"x","t":"","c":"","s":"read","n":"later"})",
         {"19", "x", "", "", 0, 0}},
        {"a send time past 32 bits", R"({"i":"20","r":"1","t":"a","c":"b","s":"2","n":"5000000000"})",
         {"20", "1", "a", "b", 2, 5000000000LL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailData m;
        m.SetData(Json::parse(c.json));
        EXPECT_EQ(m.Id, c.expected.Id);
        EXPECT_EQ(m.RewardId, c.expected.RewardId);
        EXPECT_EQ(m.Title, c.expected.Title);
        EXPECT_EQ(m.Content, c.expected.Content);
        EXPECT_EQ(m.State, c.expected.State);
        EXPECT_EQ(m.SendTime, c.expected.SendTime);
    }
    EXPECT_EQ(static_cast<int>(MailState::New), 1);
    EXPECT_EQ(static_cast<int>(MailState::Accepted), 3);
}

TEST(MailData, AMailObjectWithoutAKeyChangesNothing) {
    MailData m;
    m.SetData(Json::parse(R"({"i":"17","r":"3","t":"Welcome","c":"Hello","s":"1","n":"5"})"));
    for (const char* key : {"i", "r", "t", "c", "s", "n"}) {
        SCOPED_TRACE(key);
        Json spoilt = Json::parse(R"({"i":"99","r":"9","t":"X","c":"Y","s":"2","n":"6"})");
        // The other fields are valid and differ from the stored ones, so a partial write would be
        // caught.
        spoilt.erase(key);
        EXPECT_THROW(m.SetData(spoilt), ServerRecordError);
        EXPECT_EQ(m.Id, "17");
        EXPECT_EQ(m.Title, "Welcome");
        EXPECT_EQ(m.State, 1);
    }
    EXPECT_THROW(m.SetData(Json::array()), ServerRecordError);
}

}  // namespace
