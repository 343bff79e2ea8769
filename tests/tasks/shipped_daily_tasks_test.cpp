// The shipped daily tasks of map 1: every task has its facade, its icons in both states, a
// reward row and a counter of its own; the day's points can fill the bar; the activity
// reward rows cover managers 1 to 3 and end with a diamond row; the window's texts are there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShippedContent.h"

namespace {

using testsupport::ShippedRows;
using testsupport::ShippedTable;
using Row = std::map<std::string, std::string>;

// A missing column reads as an empty string instead of throwing, so the checks below report it as
// a failed expectation.
std::string Cell(const Row& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}
// atoi gives 0 for empty or non-numeric text, so a missing number fails the "greater than 0"
// checks.
int Number(const Row& row, const std::string& column) { return std::atoi(Cell(row, column).c_str()); }

// Rows without an id end up together under the empty key, and a repeated id keeps its last row.
std::map<std::string, Row> ById(const ShippedRows& rows) {
    std::map<std::string, Row> out;
    for (const Row& r : rows) out[Cell(r, "id")] = r;
    return out;
}

std::set<std::string> Sprites() {
    std::set<std::string> out;
    const auto atlas = nlohmann::json::parse(testsupport::ShippedContent("Atlas/ui_goods.atlas"));
    for (const auto& s : atlas["sprites"]) out.insert(s["name"].get<std::string>());
    return out;
}

TEST(ShippedDailyTasks, EveryTaskHasItsFacadeIconsRewardAndOwnCounter) {
    const auto facades = ById(ShippedTable("DailyTaskFacade"));
    const auto rewards = ById(ShippedTable("TaskReward"));
    const auto sprites = Sprites();
    const ShippedRows tasks = ShippedTable("DailyTask");
    ASSERT_GE(tasks.size(), 3u);
    std::set<std::string> counters;
    int points = 0;
    for (const Row& task : tasks) {
        const std::string id = Cell(task, "id");
        SCOPED_TRACE("DailyTask " + id);
        // Two tasks with the same target_param would share one counter; the second insert then
        // returns false and fails.
        EXPECT_TRUE(counters.insert(Cell(task, "target_param")).second) << "a counter of its own";
        EXPECT_FALSE(Cell(task, "target_param").empty());
        EXPECT_GT(Number(task, "point"), 0);
        EXPECT_GT(Number(task, "target_num"), 0);
        points += Number(task, "point");
        ASSERT_TRUE(facades.count(id));
        const Row& facade = facades.at(id);
        EXPECT_FALSE(Cell(facade, "desc_English").empty());
        EXPECT_FALSE(Cell(facade, "desc_Chinese").empty());
        // The facade stores the base name of the icon, and the suffixes "01" and "02" pick the
        // sprite for each state.
        for (const char* state : {"01", "02"}) EXPECT_TRUE(sprites.count(Cell(facade, "task_icon") + state)) << state;
        ASSERT_TRUE(rewards.count(Cell(task, "reward_id")));
        const Row& reward = rewards.at(Cell(task, "reward_id"));
        // One non-zero amount is enough, so a reward of diamonds alone passes as well as a mixed
        // one.
        EXPECT_GT(Number(reward, "zuan") + Number(reward, "money") + Number(reward, "count"), 0);
    }
    // Stays 0 if Cost has no row 1002. The check for more than 0 catches that, since any sum of
    // points would otherwise reach the maximum.
    int maximum = 0;
    for (const Row& cost : ShippedTable("Cost"))
        if (Cell(cost, "id") == "1002") maximum = Number(cost, "numValue");
    EXPECT_GT(maximum, 0);
    EXPECT_GE(points, maximum) << "a day's tasks fill the bar";
}

TEST(ShippedDailyTasks, TheActivityRewardsCoverTheThreeManagersAndEndWithDiamonds) {
    const auto effects = ById(ShippedTable("LimitEffect"));
    const auto rewards = ById(ShippedTable("TaskReward"));
    const auto sprites = Sprites();
    const ShippedRows offers = ShippedTable("DailyTaskPoint");
    // Must stop the test on failure: the loop below indexes the first three rows and the last
    // check reads back().
    ASSERT_EQ(offers.size(), 4u);
    // Row order matters here: rows 0, 1 and 2 belong to managers 1, 2 and 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Number(offers[i], "manager"), i + 1);
    for (const Row& offer : offers) {
        SCOPED_TRACE("DailyTaskPoint " + Cell(offer, "id"));
        EXPECT_TRUE(sprites.count(Cell(offer, "reward_icon")));
        // An offer pays in one of two ways. A reward_buff above 0 names a LimitEffect row, which
        // must last at least 60 seconds; otherwise reward_id names a TaskReward row that must give
        // diamonds.
        if (Number(offer, "reward_buff") > 0) {
            ASSERT_TRUE(effects.count(Cell(offer, "reward_buff")));
            EXPECT_GE(Number(effects.at(Cell(offer, "reward_buff")), "last_secs"), 60);
        } else {
            ASSERT_TRUE(rewards.count(Cell(offer, "reward_id")));
            EXPECT_GT(Number(rewards.at(Cell(offer, "reward_id")), "zuan"), 0);
        }
    }
    EXPECT_EQ(Number(offers.back(), "reward_buff"), 0) << "the last offer is diamonds";
}

TEST(ShippedDailyTasks, TheWindowsTextsAreThere) {
    std::set<std::string> names;
    // Rows with no English text are skipped, so a name that exists but has nothing to show counts
    // as absent.
    for (const Row& text : ShippedTable("UILanguage"))
        if (!Cell(text, "English").empty()) names.insert(Cell(text, "name"));
    for (const char* name : {"mainTask", "dailyTask", "achievementTask", "minTex"}) EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
