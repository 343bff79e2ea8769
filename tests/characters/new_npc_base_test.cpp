// The body layer: the base look drawn from the "HotelAIRole" rows of the kind's code with the
// exact sex and age, a look already chosen kept, kinds without rows logged, and the leave
// message carrying the character's id.
#include <gtest/gtest.h>

#include <map>

#include "characters/NewNPCBase.h"
#include "core/GameEvents.h"
#include "engine/nav/NavAgent.h"
#include "tests/characters/CharactersFixture.h"

namespace {

// Drives NewNPCBase::Init against a small "HotelAIRole" table and reads back the head and body
// names it leaves on the character. Role queues table rows, Install publishes them, and Person
// builds a character whose Init the test calls itself, so fields can be preset in between. Rows
// must be installed before Init runs, since the look is drawn there. Where no row fits, the log is
// the evidence, and the last test follows LeaveScene on to the message bus.
class NewNPCBaseTest : public charactertest::CharactersTest {
protected:
    // The body name is the head name with "M_" in front, so a test can tell that both names came
    // from one and the same row.
    void Role(const std::string& code, const std::string& sex, const std::string& age, const std::string& head) {
        // The counter belongs to the fixture object, which gtest makes anew for each test, so ids
        // run 1, 2, 3 within a test and no row overwrites another.
        const std::string id = std::to_string(++rows);
        tables.Row("HotelAIRole", id,
                   {{"id", id},
                    {"model_ident", code},
                    {"sex", sex},
                    {"age", age},
                    {"role_head", head},
                    {"role_pic", "M_" + head},
                    {"model_id", ""},
                    {"role_type", ""},
                    {"model_name", ""}});
    }
    NewNPCBase& Person(NewNPCType kind, const std::string& sex, const std::string& age) {
        auto& o = engine::SceneObject::Create("npc");
        engine::SceneObject::Create("body", &o.transform());
        NewNPCBase& npc = o.AddComponent<NewNPCBase>();
        // Just the record's kind is written here. The kind set through SetCurNpcType is separate,
        // and the last test relies on that.
        npc.npcProperty.NewNpcType = kind;
        npc.npcProperty.CurNpcSex = sex;
        npc.npcProperty.CurNpcAge = age;
        return npc;
    }

    int rows = 0;
};

TEST_F(NewNPCBaseTest, AGuestsBaseLookIsDrawnEvenlyFromTheRowsOfItsExactSexAndAge) {
    // Two of these seven rows match code 0, sex 0 and age 0. The others differ in at least one
    // column, and a 2 in the table does not act as a wildcard for the base look.
    Role("0", "0", "0", "girl_a");
    Role("0", "0", "2", "girl_any_age");
    Role("0", "2", "0", "child_any_sex");
    Role("0", "1", "0", "boy");
    Role("4", "0", "0", "cleaner_girl");
    Role("0", "0", "0", "girl_b");
    Role("0", "2", "2", "anybody");
    tables.Install();

    for (NewNPCType kind : {NewNPCType::tourist, NewNPCType::resident}) {
        SCOPED_TRACE(NewNPCTypeName(kind));
        std::map<std::string, int> drawn;
        constexpr int kDraws = 400;
        for (int i = 0; i < kDraws; ++i) {
            NewNPCBase& npc = Person(kind, "0", "0");
            npc.Init();
            ++drawn[npc.baseHeadStr];
            EXPECT_EQ(npc.baseBodyStr, "M_" + npc.baseHeadStr);
        }
        // The size is checked before the names are looked up, because operator[] on a map would
        // insert a missing name and hide it.
        EXPECT_EQ(drawn.size(), 2u);
        // An even draw gives about 200 of 400 to each name, with a standard deviation of 10. The
        // bound of 140 lies six deviations lower, so chance alone hardly fails it.
        EXPECT_GT(drawn["girl_a"], kDraws / 2 - 60);
        EXPECT_GT(drawn["girl_b"], kDraws / 2 - 60);
        world.Step();
    }
    EXPECT_FALSE(world.Log().Contains("Error! rows is null"));
}

TEST_F(NewNPCBaseTest, EveryKindTakesTheRowsOfItsOwnCode) {
    const std::pair<NewNPCType, const char*> kinds[] = {
        {NewNPCType::manager, "5"},       {NewNPCType::buildmanager, "13"}, {NewNPCType::advertisingmanager, "14"},
        {NewNPCType::earningsmanager, "15"}, {NewNPCType::resident, "0"}, {NewNPCType::tourist, "0"},
        {NewNPCType::cleaner, "4"},       {NewNPCType::waiter, "6"},        {NewNPCType::chef, "7"},
        {NewNPCType::bartender, "3"},     {NewNPCType::skicoach, "8"},      {NewNPCType::sponsor, "2"},
        {NewNPCType::vip, "1"},           {NewNPCType::swimcoach, "9"},     {NewNPCType::divecoach, "10"},
        {NewNPCType::surfcoach, "11"},    {NewNPCType::sales, "12"},
    };
    for (int code = 0; code <= 15; ++code) Role(std::to_string(code), "1", "1", "look" + std::to_string(code));
    tables.Install();
    for (const auto& [kind, code] : kinds) {
        SCOPED_TRACE(NewNPCTypeName(kind));
        NewNPCBase& npc = Person(kind, "1", "1");
        npc.Init();
        EXPECT_EQ(npc.baseHeadStr, std::string("look") + code);
        EXPECT_EQ(npc.baseBodyStr, std::string("M_look") + code);
    }
    EXPECT_FALSE(world.Log().Contains("Error! rows is null"));
}

TEST_F(NewNPCBaseTest, ALookAlreadyChosenStaysAndAKindWithoutRowsKeepsItsLook) {
    Role("0", "1", "1", "man");
    Role("4", "1", "1", "cleaner_man");
    tables.Install();

    NewNPCBase& dressed = Person(NewNPCType::resident, "1", "1");
    // Head and body are filled independently: the preset head stays, while the empty body is still
    // taken from the row.
    dressed.baseHeadStr = "own_head";
    dressed.Init();
    EXPECT_EQ(dressed.baseHeadStr, "own_head");
    EXPECT_EQ(dressed.baseBodyStr, "M_man");

    struct Case {
        NewNPCType kind;
        const char* sex;
        const char* age;
        const char* log;
    };
    // Four ways to match nothing: a kind with no code, a sex with no row, a code with no row, and
    // an empty age.
    const Case cases[] = {
        {NewNPCType::none, "1", "1", "Error! rows is null NewNPCType:none"},
        {NewNPCType::cleaner, "0", "1", "Error! rows is null NewNPCType:cleaner"},
        {NewNPCType::chef, "1", "1", "Error! rows is null NewNPCType:chef"},
        {NewNPCType::resident, "1", "", "Error! rows is null NewNPCType:resident"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Clearing the log keeps a line of an earlier case from satisfying this one.
        world.Log().Clear();
        NewNPCBase& npc = Person(c.kind, c.sex, c.age);
        npc.Init();
        EXPECT_TRUE(world.Log().Contains(c.log));
        EXPECT_TRUE(npc.baseHeadStr.empty());
        EXPECT_TRUE(npc.baseBodyStr.empty());
        // The rest of the set-up goes on.
        EXPECT_TRUE(npc.npcGameComponent.MoveTranBody);
        EXPECT_NE(npc.GetComponent<engine::NavAgent>(), nullptr);
    }
}

TEST_F(NewNPCBaseTest, TheLookFollowsTheKindInTheRecordsAndTheLeaveCarriesTheId) {
    Role("6", "1", "1", "waiter_man");
    Role("7", "1", "1", "chef_man");
    tables.Install();
    NewNPCBase& npc = Person(NewNPCType::waiter, "1", "1");
    // The two kinds now disagree on purpose: the look comes from the record, while
    // GetCurCustomType answers with the kind set here.
    npc.SetCurNpcType(NewNPCType::chef);
    npc.Init();
    EXPECT_EQ(npc.baseHeadStr, "waiter_man");
    EXPECT_EQ(npc.GetCurCustomType(), NewNPCType::chef);

    npc.npcProperty.NewID = 42;
    worldtest::BusRecorder bus({GameEvents::Msg_LeaveSceneEvent});
    npc.LeaveScene();
    ASSERT_EQ(bus.Count(GameEvents::Msg_LeaveSceneEvent), 1u);
    ASSERT_EQ(bus.entries[0].args.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), 42);
}

}  // namespace
