// The card replies as the server sends them, from the received line to the player's card
// records: fragment counts, the fragments-gained marker, the held cards and the effect values.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "staff/CardData.h"
#include "support/BusRecorder.h"
#include "tests/hud/HudFixture.h"

namespace {

using Json = nlohmann::ordered_json;

// Field 1 of a reply is the answered request as a number: 28727 is "7037".
std::string Line(std::vector<std::string> fields) {
    // The answered request goes in after the command, so {"a038", "501", "7"} becomes a038, 28727,
    // 501 and 7, parted by carriage returns. The list needs at least the command, as its first
    // field is read unchecked.
    std::string line = fields[0] + "\r28727";
    for (size_t i = 1; i < fields.size(); ++i) line += "\r" + fields[i];
    return line;
}

// The tests start from these records and name their values directly: the malformed replies are
// checked against exactly this state, so a change in SetUp means changing the expected lists and
// counts too.
struct CardReplies : hudtest::HudTest {
    void SetUp() override {
        MakeHud();
        world.Step();
        auto& p = Player();
        p.CardData.emplace();
        (*p.CardData)["501"] = 3;
        (*p.CardData)["502"] = 4;
        p.CardLvData = std::vector<Json>{Json{{"i", "1"}, {"l", "1"}, {"s", "1"}}, Json{{"i", "2"}, {"l", "2"}, {"s", "1"}}};
        p.CardValueDatas.emplace();
        (*p.CardValueDatas)["11"] = 100;
    }
    GlobalDataManater& Player() { return GlobalDataManater::Instance(); }
    void Receive(std::vector<std::string> fields) { socket->HandleMsg(Line(std::move(fields))); }
    // An item without an entry gives -1, which keeps it apart from an entry whose count is 0.
    int Count(const std::string& item) {
        const int* n = Player().CardData->get(item);
        return n ? *n : -1;
    }
    // The list order is kept, so a card replaced in its place can be told from one removed and
    // appended. Reading through CardData turns an id sent as a number into text, so both forms
    // compare alike.
    std::vector<std::string> Held() {
        std::vector<std::string> out;
        for (const Json& e : *Player().CardLvData) {
            const CardData card(e);
            out.push_back(card.id + ":" + card.level);
        }
        return out;
    }
};

// The single count a038 leaves the marker CrutCardData unset; the object a039 merges its counts
// and sets the marker to just those it brought.
TEST_F(CardReplies, FragmentCountsAreSetOneByOneOrMergedWithTheMarker) {
    testsupport::BusRecorder bus({GameEvents::Msg_ServerReturn});
    Receive({"a038", "501", "7"});
    EXPECT_EQ(Count("501"), 7);
    EXPECT_EQ(Count("502"), 4);
    EXPECT_FALSE(Player().CrutCardData);

    // One count is a number and the other a string; both must arrive as whole numbers.
    Receive({"a039", R"({"502":9,"503":"2"})"});
    EXPECT_EQ(Count("501"), 7);  // not in the object: kept
    EXPECT_EQ(Count("502"), 9);
    EXPECT_EQ(Count("503"), 2);
    ASSERT_TRUE(Player().CrutCardData);
    ASSERT_EQ(Player().CrutCardData->size(), 2u);
    EXPECT_EQ(*Player().CrutCardData->get("502"), 9);
    EXPECT_EQ(*Player().CrutCardData->get("503"), 2);

    // Every reply ends with the answered request.
    ASSERT_EQ(bus.Count(GameEvents::Msg_ServerReturn), 2u);
    // The request comes back in hexadecimal text although the line carried it in decimal. any_cast
    // throws if the event's first argument is not a std::string.
    EXPECT_EQ(std::any_cast<std::string>(bus.Last(GameEvents::Msg_ServerReturn)->args.at(0)), "7037");
}

// The cases build on one another: the second expects card 2 at level 3 from the first, and the
// third expects the card that the second appended. Their order therefore matters.
TEST_F(CardReplies, AHeldCardIsReplacedOrAppended) {
    const struct {
        const char* name;
        const char* record;
        std::vector<std::string> held;
    } cases[] = {
        {"a held card is replaced", R"({"i":"2","l":"3","s":"2"})", {"1:1", "2:3"}},
        {"a new card is appended", R"({"i":"3","l":"0","s":"1"})", {"1:1", "2:3", "3:0"}},
        {"the id as a number matches", R"({"i":1,"l":"2","s":"1"})", {"1:2", "2:3", "3:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receive({"a03b", c.record});
        EXPECT_EQ(Held(), c.held);
    }
    // Without a list (a login whose list was not an array), the card starts the list.
    Player().CardLvData.reset();
    // With no list to search, the reply has to create one instead of dropping the card.
    Receive({"a03b", R"({"i":"5","l":"1","s":"1"})"});
    ASSERT_TRUE(Player().CardLvData);
    ASSERT_EQ(Player().CardLvData->size(), 1u);
    EXPECT_EQ(CardData(Player().CardLvData->front()).id, "5");
}

// Value 11 exists and goes from 100 to 150, value 12 is new and gets a log line. The size of 2
// shows that the known id was not added a second time.
TEST_F(CardReplies, EffectValuesAreSetOrAdded) {
    Receive({"a03c", "11", "150"});
    Receive({"a03c", "12", "2.5"});
    ASSERT_EQ(Player().CardValueDatas->size(), 2u);
    EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("11"), 150);
    EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("12"), 2.5f);
    EXPECT_TRUE(world.Log().Contains("CardValue new:12,2.5"));
}

// Malformed replies are logged and leave the records as they were.
TEST_F(CardReplies, MalformedRepliesChangeNothing) {
    // As no case may change a record, they can share one fixture; a change that slipped through
    // would fail the cases after it as well.
    const struct {
        const char* name;
        std::vector<std::string> fields;
        const char* logged;
    } cases[] = {
        {"an effect value without its value", {"a03c", "11"}, "UpdateCardValue data len error!!!"},
        {"an effect value without an id", {"a03c"}, "UpdateCardValue data len error!!!"},
        {"a count that is not whole", {"a038", "501", "2.5"}, "the count of card 501 is not a whole number"},
        {"a count that is no number", {"a038", "501", "many"}, "the count of card 501 is not a whole number"},
        {"a count missing", {"a038", "501"}, "a038 data len error!!!"},
        {"counts that are not an object", {"a039", "[1,2]"}, "card counts that are not a JSON object"},
        {"a card that is not an object", {"a03b", "[1]"}, "a card record that is not a JSON object"},
        {"a card without an id", {"a03b", R"({"l":"2"})"}, "a card record that is not a JSON object with an id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both effect value cases expect the same message, so without clearing the log the second
        // would pass on the line of the first.
        world.Log().Clear();
        Receive(c.fields);
        EXPECT_TRUE(world.Log().Contains(c.logged));
        EXPECT_EQ(Count("501"), 3);
        EXPECT_EQ(Count("502"), 4);
        EXPECT_FALSE(Player().CrutCardData);
        EXPECT_EQ(Held(), (std::vector<std::string>{"1:1", "2:2"}));
        ASSERT_EQ(Player().CardValueDatas->size(), 1u);
        EXPECT_FLOAT_EQ(*Player().CardValueDatas->get("11"), 100);
    }
}

}  // namespace
