// The shipped main tasks of map 1: every task reads whole from its four tables and counts
// something the map has, at a target the map can reach.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShippedContent.h"

namespace {

using testsupport::ShippedInt;
using testsupport::ShippedRows;
using testsupport::ShippedTable;

std::map<std::string, std::map<std::string, std::string>> ById(const ShippedRows& rows) {
    std::map<std::string, std::map<std::string, std::string>> out;
    for (const auto& r : rows) out[r.at("id")] = r;
    return out;
}

// Follows each task by id through its condition, reward and facade rows. The ASSERT checks come
// before the at() lookups that depend on them, so a broken link ends the test with the task's
// trace instead of an exception.
TEST(ShippedMainTasks, EveryMap1TaskCountsSomethingTheMapHasAndPaysSomething) {
    const auto conditions = ById(ShippedTable("SceneTargetCondition"));
    const auto rewards = ById(ShippedTable("TaskReward"));
    const auto facades = ById(ShippedTable("SceneTaskFacade"));
    const auto items = ById(ShippedTable("SceneAreaItem"));
    const auto materials = ById(ShippedTable("Material"));
    // Holds regions of map 1 alone, and so serves as the filter for the facilities below: a
    // facility in another map's region adds neither its item nor its area.
    std::map<std::string, std::string> areaNames;  // map 1's region ids to names
    for (const auto& r : ShippedTable("SceneArea"))
        if (r.at("scene_id") == "1") areaNames[r.at("id")] = r.at("area_id");
    std::set<std::string> itemIds;
    std::map<std::string, std::string> facilityArea;  // facility id to region name
    for (const auto& r : ShippedTable("SceneAreaFacility"))
        if (areaNames.count(r.at("regionId"))) {
            itemIds.insert(r.at("itemId"));
            facilityArea[r.at("id")] = areaNames[r.at("regionId")];
        }
    std::set<std::string> sprites;
    // Names from all three atlases go into one set, so an icon may come from whichever of them has
    // it.
    for (const char* atlas : {"ui_goods", "ui_kapai", "ui_dispatch"}) {
        const auto doc = nlohmann::json::parse(testsupport::ShippedContent(std::string("Atlas/") + atlas + ".atlas"));
        for (const auto& s : doc["sprites"]) sprites.insert(s["name"].get<std::string>());
    }

    // Gathered over the whole loop and compared at the end, so that map 1 has to use each
    // condition kind from 1 to 6 at least once.
    std::set<int> kinds;
    bool cash = false, diamonds = false, material = false;
    int tasks = 0;
    for (const auto& task : ShippedTable("SceneTask")) {
        if (task.at("scene_id") != "1") continue;
        const std::string id = task.at("id");
        SCOPED_TRACE("task " + id);
        ++tasks;
        const int target = ShippedInt(task.at("target_count"));
        EXPECT_GT(target, 0);
        // Two columns share the name target: the task's holds the id of a condition row, while the
        // condition's holds the number of its kind, used in the switch below.
        ASSERT_TRUE(conditions.count(task.at("target")));
        const auto& cond = conditions.at(task.at("target"));
        const int kind = ShippedInt(cond.at("target"));
        const std::string param = cond.at("target_param");
        kinds.insert(kind);
        switch (kind) {
        // Kind 1 aims at a level of an item. With an lv_max of 5, a target of 6 could never be
        // met, hence the upper bound.
        case 1:
            ASSERT_TRUE(itemIds.count(param)) << param;
            EXPECT_LE(target, ShippedInt(items.at(param).at("lv_max")));
            break;
        case 2:
            EXPECT_TRUE(itemIds.count(param)) << param;
            break;
        // Here the parameter is a region id, the key of areaNames, not the region's name.
        case 3:
            EXPECT_TRUE(areaNames.count(param)) << param;
            break;
        case 4:
        case 5:
            EXPECT_FALSE(param.empty());
            break;
        case 6:
            EXPECT_TRUE(materials.count(param)) << param;
            break;
        default:
            ADD_FAILURE() << "condition kind " << kind;
        }

        ASSERT_TRUE(rewards.count(task.at("reward")));
        const auto& reward = rewards.at(task.at("reward"));
        const bool hasCash = ShippedInt(reward.at("money")) > 0, hasDiamonds = ShippedInt(reward.at("zuan")) > 0;
        // "0" in the material column means none. Any other value must name a Material row and come
        // with a positive count.
        const bool hasMaterial = reward.at("material") != "0";
        if (hasMaterial) {
            EXPECT_TRUE(materials.count(reward.at("material")));
            EXPECT_GT(ShippedInt(reward.at("count")), 0);
        }
        EXPECT_TRUE(hasCash || hasDiamonds || hasMaterial);
        cash = cash || hasCash;
        diamonds = diamonds || hasDiamonds;
        material = material || hasMaterial;

        ASSERT_TRUE(facades.count(id));
        const auto& facade = facades.at(id);
        EXPECT_FALSE(facade.at("desc_English").empty());
        EXPECT_FALSE(facade.at("desc_Chinese").empty());
        EXPECT_TRUE(sprites.count(facade.at("task_icon") + "01")) << facade.at("task_icon");
        ASSERT_TRUE(facilityArea.count(facade.at("associat_id"))) << facade.at("associat_id");
        // The facade names both a facility and an area. The facility's region, resolved through
        // SceneArea, must give that same area name, or the two would point to different places.
        EXPECT_EQ(facilityArea.at(facade.at("associat_id")), facade.at("area_id"));
    }
    EXPECT_GE(tasks, 6);
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Each kind of reward must occur in at least one task of the map; a single task needs only one
    // of them.
    EXPECT_TRUE(cash && diamonds && material);
}

}  // namespace
