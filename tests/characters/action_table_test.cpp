// The action table's cell formats, the age and sex fit of props, a new character's records and
// the argument layouts of the two behaviour messages.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "characters/AIActionMessage.h"
#include "characters/AIActionTable.h"
#include "characters/ActionBase.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "support/BusRecorder.h"
#include "tests/characters/CharactersFixture.h"

namespace {

// Feeds single table cells and small in-memory tables to the static functions of AIActionTable and
// compares the results with literal expectations. Tests that look up rows queue them on the
// fixture's tables object and call Install before the first lookup, while the cell parsers work on
// plain strings and need no table. What ParseNextAction returns is passed on to Holds, which
// decides through a callback whether an alternative is open. The last test builds argument lists
// with AIActionMessage, checks them by position and stored type, then sends two of them through
// the dispatcher to a recorder.
class ActionTableTest : public charactertest::CharactersTest {};
using Alt = AIActionTable::NextAlternative;

// "None" is not zero in either enum: it is -1 in CompanyType and 4 in NewNPCType. A zero-filled
// character would therefore count as having a company state and a kind. The casts pin the numbers
// themselves, so renumbering an enum fails here even if the names still match.
TEST_F(ActionTableTest, ANewCharacterHasNoRowsNoGroupAndNoKind) {
    auto& npc = engine::SceneObject::Create("npc").AddComponent<ActionBase>();
    EXPECT_EQ(npc.npcData.CurActionRowData, nullptr);
    EXPECT_EQ(npc.npcData.LastActionRowData, nullptr);
    EXPECT_EQ(npc.npcGameState.CurCompanyType, CompanyType::none);
    EXPECT_EQ(static_cast<int>(npc.npcGameState.CurCompanyType), -1);
    EXPECT_EQ(npc.npcProperty.NewNpcType, NewNPCType::none);
    EXPECT_EQ(static_cast<int>(npc.npcProperty.NewNpcType), 4);
    EXPECT_EQ(npc.npcProperty.NewID, 0);
    EXPECT_FALSE(npc.npcGameComponent.NpcParent);
    EXPECT_TRUE(npc.npcData.memberList.empty());
    // Comparing addresses shows that the character uses the shared helper instance and not one of
    // its own.
    EXPECT_EQ(npc.excelhelper, &Manager::ExcelDataHelper::Instance());
}

TEST_F(ActionTableTest, AStepIsFoundByItsActionIdOrItsRowId) {
    tables.Row("HotelAIAction", "1001", {{"action_id", "1001"}, {"action_type", "1"}})
        .Row("HotelAIAction", "1002", {{"action_id", "1002"}, {"action_type", "2"}, {"nextAction1", ""}});
    tables.Install();
    const RowData* row = AIActionTable::GetActionRow("1002");
    ASSERT_NE(row, nullptr);
    // The pointers must be equal: GetActionRow hands out the helper's own row, not a copy.
    EXPECT_EQ(row, Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", "1002"));
    // An id without a row and an empty id both give null, so a caller has to test the result
    // before reading cells.
    EXPECT_EQ(AIActionTable::GetActionRow("9999"), nullptr);
    EXPECT_EQ(AIActionTable::GetActionRow(""), nullptr);
    // An empty cell is a value; a column the row lacks is none.
    ASSERT_NE(row->GetValue("nextAction1"), nullptr);
    EXPECT_EQ(*row->GetValue("nextAction1"), "");
    EXPECT_EQ(row->GetValue("nextAction2"), nullptr);
}

// '#' parts the alternatives and '_' parts a condition from its step id, while '&' stays inside
// the condition for Holds to split later. "10027_1005#0_1006" thus gives {10027, 1005} and then
// {0, 1006}, in the order written.
TEST_F(ActionTableTest, NextActionCellsSplitIntoConditionAndStep) {
    const struct {
        const char* cell;
        std::vector<std::pair<std::string, std::string>> alternatives;
    } cases[] = {
        {"0_1002", {{"0", "1002"}}},
        {"10027_1003", {{"10027", "1003"}}},
        {"10001&10002_1004", {{"10001&10002", "1004"}}},
        {"10027_1005#0_1006", {{"10027", "1005"}, {"0", "1006"}}},
        {"1007#0_1008", {{"0", "1008"}}},  // an alternative without '_' names no step
        {"1009", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const auto got = AIActionTable::ParseNextAction(c.cell);
        // Fatal on purpose: the loop below indexes the expected list by the length of the parsed
        // one.
        ASSERT_EQ(got.size(), c.alternatives.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].condition, c.alternatives[i].first);
            EXPECT_EQ(got[i].actionId, c.alternatives[i].second);
        }
    }
}

TEST_F(ActionTableTest, ConditionPartsHoldWhenEveryIdHoldsAndZeroAlwaysHolds) {
    std::set<std::string> holding;
    std::vector<std::string> asked;
    // Stands in for the condition evaluator and logs the ids it is asked about, so the test can
    // check which ids were evaluated as well as the result. It captures by reference, so assigning
    // a new set to holding changes the answers of later calls.
    auto holds = [&](const std::string& id) {
        asked.push_back(id);
        return holding.count(id) > 0;
    };
    EXPECT_TRUE(AIActionTable::Holds(Alt{"0", "1"}, holds));
    EXPECT_TRUE(asked.empty());  // "0" is no row of the condition table
    EXPECT_FALSE(AIActionTable::Holds(Alt{"10001&10002", "1"}, holds));
    // One entry is the total so far, because the "0" alternative above added none. 10002 was not
    // asked once 10001 had failed.
    EXPECT_EQ(asked, std::vector<std::string>{"10001"});  // stops at the first that fails
    holding = {"10001"};
    EXPECT_FALSE(AIActionTable::Holds(Alt{"10001&10002", "1"}, holds));
    holding = {"10001", "10002"};
    EXPECT_TRUE(AIActionTable::Holds(Alt{"10001&10002", "1"}, holds));
    holding = {"10001"};
    EXPECT_TRUE(AIActionTable::Holds(Alt{"0&10001", "1"}, holds));  // "0" inside a list holds too
    // An empty condition does not count as "0": here it fails.
    EXPECT_FALSE(AIActionTable::Holds(Alt{"", "1"}, holds));

    // Two alternatives, one guarded: the "0" one always offers, the other only while it holds.
    const auto alts = AIActionTable::ParseNextAction("10027_1005#0_1006");
    // Collects the step ids of the alternatives that are open right now, in cell order. It reads
    // holding anew on each call, so the same parsed list can be tried under different conditions.
    auto offered = [&] {
        std::vector<std::string> out;
        for (const auto& a : alts)
            if (AIActionTable::Holds(a, holds)) out.push_back(a.actionId);
        return out;
    };
    holding = {};
    EXPECT_EQ(offered(), std::vector<std::string>{"1006"});
    // Both are offered now, the guarded one first because it stands first in the cell. The "0"
    // alternative is not a fallback that drops out when another one holds.
    holding = {"10027"};
    EXPECT_EQ(offered(), (std::vector<std::string>{"1005", "1006"}));
}

// Both '&' and '_' separate point types. An empty cell gives an empty list, which PickPointType
// turns into 0, and a single type is returned as it is.
TEST_F(ActionTableTest, TargetPointTypesAndTheirRandomPick) {
    EXPECT_EQ(AIActionTable::PointTypes("22"), std::vector<int>{22});
    EXPECT_EQ(AIActionTable::PointTypes("12&13"), (std::vector<int>{12, 13}));
    EXPECT_EQ(AIActionTable::PointTypes("15_16_17"), (std::vector<int>{15, 16, 17}));
    EXPECT_TRUE(AIActionTable::PointTypes("").empty());
    EXPECT_EQ(AIActionTable::PickPointType(""), 0);
    EXPECT_EQ(AIActionTable::PickPointType("22"), 22);

    // Two types joined by '&' send characters of the same row to either with equal chance.
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[AIActionTable::PickPointType("12&13")];
    // Checked before the lookups below, because operator[] on a map would insert a missing type
    // with a count of 0 and hide that it was never picked.
    ASSERT_EQ(seen.size(), 2u);
    // With 2000 fair draws the standard deviation is about 22, so a margin of 120 is over five
    // deviations wide. Chance alone will hardly fail this, while a clearly uneven pick will.
    EXPECT_NEAR(seen[12], 1000, 120);
    EXPECT_NEAR(seen[13], 1000, 120);
}

// These cells share one habit: the part before '#' is the main value and the part after it is an
// extra. StaySeconds and Seconds ignore the extra, so "8#3" gives 8 and "4#x" gives 4.
TEST_F(ActionTableTest, StayTimesEventsBarsAndCompanyCells) {
    EXPECT_EQ(AIActionTable::StaySeconds("5"), 5);
    EXPECT_EQ(AIActionTable::StaySeconds("8#3"), 8);
    EXPECT_EQ(AIActionTable::StaySeconds("2.5"), 0);  // whole seconds only
    EXPECT_EQ(AIActionTable::StaySeconds(""), 0);

    const struct {
        const char* cell;
        // For an awaited event the extra is an alarm number. 1 and 2 come through, but "0#7"
        // yields alarm 0, the same as no alarm.
        int kind, alarm;
    } events[] = {{"8", 8, 0}, {"0#1", 0, 1}, {"0#2", 0, 2}, {"4", 4, 0}, {"0#7", 0, 0}, {"", 0, 0}};
    for (const auto& e : events) {
        SCOPED_TRACE(e.cell);
        const auto got = AIActionTable::ParseAwaitedEvent(e.cell);
        EXPECT_EQ(got.kind, e.kind);
        EXPECT_EQ(got.alarm, e.alarm);
    }

    EXPECT_FLOAT_EQ(AIActionTable::Seconds("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(AIActionTable::Seconds("4#x"), 4.0f);
    EXPECT_FLOAT_EQ(AIActionTable::Seconds(""), 0.0f);
    // The cell's number is not the enum's: cell "1" means Immediate, which the progress bar
    // message further down carries as 2.
    EXPECT_EQ(AIActionTable::CircleEarnType("1"), RegionEarnType::Immediate);
    EXPECT_EQ(AIActionTable::CircleEarnType("2"), RegionEarnType::None);
    // Unknown and empty cells give no value at all, which a caller must keep apart from the real
    // answer RegionEarnType::None that "2" gives.
    EXPECT_FALSE(AIActionTable::CircleEarnType("3").has_value());
    EXPECT_FALSE(AIActionTable::CircleEarnType("").has_value());

    const struct {
        const char* cell;
        CompanyType type;
        bool wait;
    } companies[] = {{"0", CompanyType::startCompany, false},
                     {"1", CompanyType::endCompany, false},
                     {"0#2", CompanyType::startCompany, true},
                     {"", CompanyType::none, false}};
    for (const auto& c : companies) {
        SCOPED_TRACE(c.cell);
        // "0#2" is a start like "0", with the extra part only setting waitForGroup. An empty cell
        // gives none, not the start that a zero would mean.
        EXPECT_EQ(AIActionTable::ParseCompany(c.cell).type, c.type);
        EXPECT_EQ(AIActionTable::ParseCompany(c.cell).waitForGroup, c.wait);
    }
}

// Age and sex must both fit, and "2" in the row matches either value. Row "2"/"0" suits the child
// girl (0, 0) but not the adult man (1, 1), whose sex differs; "1"/"0" suits neither, as each
// fails on one of the two columns.
TEST_F(ActionTableTest, AgeAndSexFitIsOneRule) {
    const struct {
        const char *rowAge, *rowSex;
        bool childGirl, adultMan;
    } cases[] = {
        {"0", "0", true, false}, {"2", "0", true, false}, {"0", "2", true, false}, {"2", "2", true, true},
        {"1", "1", false, true}, {"1", "0", false, false}, {"0", "1", false, false}, {"2", "1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rowAge) + "/" + c.rowSex);
        EXPECT_EQ(AIActionTable::Fits(c.rowAge, c.rowSex, "0", "0"), c.childGirl);
        EXPECT_EQ(AIActionTable::Fits(c.rowAge, c.rowSex, "1", "1"), c.adultMan);
    }
}

TEST_F(ActionTableTest, PropsOfSeveralIdsAreThoseThatFitTheCharacter) {
    tables.Row("HotelAIProp", "1", {{"id", "1"}, {"age", "1"}, {"sex", "1"}, {"model_name", "cup"}, {"animate_name", ""}})
        .Row("HotelAIProp", "2", {{"id", "2"}, {"age", "2"}, {"sex", "0"}, {"model_name", "doll"}, {"animate_name", "hold"}})
        .Row("HotelAIProp", "3", {{"id", "3"}, {"age", "0"}, {"sex", "2"}, {"model_name", "ball"}, {"animate_name", ""}});
    tables.Install();
    auto ids = [](const std::vector<const RowData*>& rows) {
        std::vector<std::string> out;
        for (const RowData* r : rows) out.push_back(r->id);
        return out;
    };
    // Prop 1 is for age 1 and sex 1, so the girl does not get it; prop 2 takes either age and sex
    // 0, so it is kept.
    EXPECT_EQ(ids(AIActionTable::PropsFor("1#2", "0", "0")), std::vector<std::string>{"2"});
    // The result follows the order of the cell, not of the table: 3 comes before 2, with 1 dropped
    // from between them.
    EXPECT_EQ(ids(AIActionTable::PropsFor("3#1#2", "0", "0")), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(ids(AIActionTable::PropsFor("1#2", "1", "1")), std::vector<std::string>{"1"});
    // One id is attached whatever it fits; unknown ids are left out.
    EXPECT_EQ(ids(AIActionTable::PropsFor("1", "0", "0")), std::vector<std::string>{"1"});
    // Id 9 has no row and is skipped without a null entry in the result. Prop 3 wants age 0 and
    // takes either sex, so it fits a child of sex 1.
    EXPECT_EQ(ids(AIActionTable::PropsFor("9#3", "0", "1")), std::vector<std::string>{"3"});
    EXPECT_TRUE(AIActionTable::PropsFor("", "0", "0").empty());
}

// Behaviour events carry their kind as an int in slot 0, with the arguments after it. any_cast
// needs the exact stored type and throws on a mismatch, so these casts fix the types receivers
// must ask for as well as the values.
TEST_F(ActionTableTest, MessageArgumentsHaveTheirLayouts) {
    auto& person = engine::SceneObject::Create("resident1");
    auto& recode = engine::SceneObject::Create("p");
    auto& point = engine::SceneObject::Create("q").AddComponent<PointRecord>();
    engine::Ref<engine::SceneObject> who(person);

    auto plain = AIActionMessage::Event(AIActionEventType::CallVIP);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(plain[0]), 8);

    auto sent = AIActionMessage::Event(AIActionEventType::NextTutorial, who);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(AIActionMessage::Kind(sent), 21);
    EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(sent[1]).Get(), &person);

    auto off = AIActionMessage::GetOffCar(engine::Ref<PointRecord>(point), "107", "1001");
    ASSERT_EQ(off.size(), 4u);
    EXPECT_EQ(AIActionMessage::Kind(off), 2);
    EXPECT_EQ(std::any_cast<engine::Ref<PointRecord>>(off[1]).Get(), &point);
    // Text is stored as std::string although literals were passed in; a stored const char* would
    // make this cast throw.
    EXPECT_EQ(std::any_cast<std::string>(off[2]), "107");
    EXPECT_EQ(std::any_cast<std::string>(off[3]), "1001");

    auto bus = AIActionMessage::GetOff(AIActionEventType::GetOffBus, engine::Ref<PointRecord>(point), "1010");
    ASSERT_EQ(bus.size(), 3u);
    EXPECT_EQ(AIActionMessage::Kind(bus), 18);
    EXPECT_EQ(std::any_cast<std::string>(bus[2]), "1010");

    auto back = AIActionMessage::CustomReturnCar(who, engine::Ref<engine::SceneObject>(recode));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(AIActionMessage::Kind(back), 6);
    EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(back[2]).Get(), &recode);

    auto truck = AIActionMessage::WithNumber(AIActionEventType::CallTruckBack, 2);
    EXPECT_EQ(AIActionMessage::Kind(truck), 13);
    EXPECT_EQ(std::any_cast<int>(truck[1]), 2);
    // Kind answers -1 both for an empty list and for a first argument that is not an int, so text
    // "2" is not read as kind 2.
    EXPECT_EQ(AIActionMessage::Kind({}), -1);
    EXPECT_EQ(AIActionMessage::Kind({std::any(std::string("2"))}), -1);

    // The progress bar message has no kind in front: slot 0 is the character. The seconds go in as
    // float but are stored as double, and 3.5 survives that exactly. The last slot holds -1 here.
    auto bar = AIActionMessage::ProgressBar(who, 3.5f, RegionEarnType::Immediate, "104");
    ASSERT_EQ(bar.size(), 5u);
    EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(bar[0]).Get(), &person);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(bar[1]), 3.5);
    EXPECT_EQ(std::any_cast<int>(bar[2]), 2);
    EXPECT_EQ(std::any_cast<std::string>(bar[3]), "104");
    EXPECT_EQ(std::any_cast<int>(bar[4]), -1);

    // Receivers read them off the bus as sent.
    testsupport::BusRecorder recorder({GameEvents::Msg_AIActionEvent, GameEvents::Msg_CreateEventProgressBar});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent, truck);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_CreateEventProgressBar, bar);
    // The recorder has to exist before the two messages are fired. Its entries keep the firing
    // order, so the truck event is entry 0 and the bar is entry 1.
    ASSERT_EQ(recorder.entries.size(), 2u);
    EXPECT_EQ(recorder.entries[1].name, "CreateEventProgressBar");
    EXPECT_EQ(AIActionMessage::Kind(recorder.entries[0].args), 13);
}

}  // namespace
