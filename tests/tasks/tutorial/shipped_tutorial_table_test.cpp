// The shipped "Tutorial" table walked as the step machine walks it: every chain it ships reaches
// its end through rows that end, the save points climb to the main tutorial's last, each resume
// row joins the chain right after its save point, and what the rows name exists (regions of
// map 1, poses of the overlay, sounds).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShippedContent.h"

namespace {

using Rows = std::map<std::string, std::map<std::string, std::string>>;

Rows TutorialRows() {
    Rows rows;
    for (auto& r : testsupport::ShippedTable("Tutorial")) rows[r["id"]] = r;
    return rows;
}

std::set<std::string> Map1Regions() {
    std::set<std::string> out;
    for (auto& r : testsupport::ShippedTable("SceneArea"))
        if (r["scene_id"] == "1") out.insert(r["area_id"]);
    return out;
}

// The object paths of the shipped overlay template, below its root.
void CollectPaths(const nlohmann::json& node, const std::string& prefix, std::set<std::string>& out) {
    if (!node.contains("children")) return;
    for (const auto& child : node["children"]) {
        if (!child.contains("name")) continue;
        const std::string path = prefix.empty() ? child["name"].get<std::string>() : prefix + "/" + child["name"].get<std::string>();
        out.insert(path);
        CollectPaths(child, path, out);
    }
}

// The rows from `from` to the end, following the next ids; fails on a loop or a missing row.
std::vector<std::string> Chain(const Rows& rows, const std::string& from, std::string& end) {
    std::vector<std::string> chain;
    std::set<std::string> seen;
    std::string id = from;
    while (rows.count(id) && seen.insert(id).second) {
        chain.push_back(id);
        id = rows.at(id).at("nextId");
    }
    end = id;
    return chain;
}

// The kinds that stay put, or that this game's chains must not use.
bool EndsOfItsOwn(const std::map<std::string, std::string>& row) {
    const int kind = std::stoi(row.at("type"));
    if (kind < 1 || kind > 25 || kind == 10 || kind == 19 || kind == 23 || kind == 24) return false;
    if (kind == 8 || kind == 25) return row.at("nextId") == "-1";
    if (kind == 7) return !row.at("regionId").empty();
    return true;
}

TEST(ShippedTutorial, EveryChainEndsThroughRowsThatEnd) {
    const Rows rows = TutorialRows();
    ASSERT_FALSE(rows.empty());
    struct Case {
        const char* from;
        const char* lastSave;  // the save point of the chain's last row; "" for none
    };
    for (const Case& c : {Case{"1", "9"}, Case{"100", ""}, Case{"200", ""}}) {
        SCOPED_TRACE(c.from);
        std::string end;
        const auto chain = Chain(rows, c.from, end);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(end, "-1") << "the chain stops at " << end << " after " << chain.back();
        for (const auto& id : chain) EXPECT_TRUE(EndsOfItsOwn(rows.at(id))) << "row " << id;
        EXPECT_EQ(rows.at(chain.back()).at("savePoint"), c.lastSave);
        for (const auto& id : chain)
            if (std::stoi(id) >= 100 && std::string(c.from) == "1") ADD_FAILURE() << "main chain row " << id;
    }
}

// Save points 1 to 9 come in order along the main chain, each on a row whose step is completed
// (a dialog before a dialog sends none), and resume row index × 1000 goes on from the row after
// save point index.
TEST(ShippedTutorial, SavePointsClimbAndEachResumeRowGoesOnAfterItsSavePoint) {
    const Rows rows = TutorialRows();
    std::string end;
    const auto chain = Chain(rows, "1", end);
    std::map<int, std::string> afterSave;  // save point -> the row after it
    int last = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        const auto& row = rows.at(chain[i]);
        if (row.at("savePoint").empty()) continue;
        const int save = std::stoi(row.at("savePoint"));
        EXPECT_EQ(save, last + 1) << "row " << chain[i];
        last = save;
        const auto& next = row.at("nextId");
        if (row.at("type") == "1" && rows.count(next)) EXPECT_NE(rows.at(next).at("type"), "1") << "row " << chain[i];
        afterSave[save] = next;
    }
    EXPECT_EQ(last, 9);
    for (int index = 1; index <= 8; ++index) {
        SCOPED_TRACE(index);
        const std::string resume = std::to_string(index * 1000);
        ASSERT_TRUE(rows.count(resume));
        EXPECT_EQ(rows.at(resume).at("type"), "1");
        EXPECT_EQ(rows.at(resume).at("nextId"), afterSave[index]);
    }
}

// The region box goes off before rows 9, 24 and 43, so each follows a step that showed a region.
TEST(ShippedTutorial, TheRowsThatEndTheRegionBoxFollowARegion) {
    const Rows rows = TutorialRows();
    std::string end;
    const auto chain = Chain(rows, "1", end);
    for (const char* off : {"9", "24", "43"}) {
        SCOPED_TRACE(off);
        bool regionShown = false;
        for (const auto& id : chain) {
            if (id == off) break;
            regionShown = regionShown || rows.at(id).at("type") == "7";
        }
        EXPECT_TRUE(regionShown);
    }
}

// What the rows name is shipped: regions of map 1, the overlay's poses, texts and sounds.
TEST(ShippedTutorial, RowsNameRegionsPosesTextsAndSoundsThatExist) {
    const Rows rows = TutorialRows();
    const std::set<std::string> regions = Map1Regions();
    std::set<std::string> overlayPaths;
    const auto overlay = nlohmann::json::parse(testsupport::ShippedContent("Blueprints/tutorialmanager.blueprint"));
    CollectPaths(overlay["root"], "", overlayPaths);
    for (const auto& [id, row] : rows) {
        SCOPED_TRACE(id);
        const std::string& region = row.at("regionId");
        if (!region.empty() && region != "0") EXPECT_TRUE(regions.count(region)) << region;
        if (row.at("type") == "1") {
            EXPECT_FALSE(row.at("dialogText_English").empty());
            EXPECT_FALSE(row.at("dialogName").empty());
            EXPECT_TRUE(overlayPaths.count(row.at("roleAction"))) << row.at("roleAction");
        }
        if (!row.at("sound").empty())
            EXPECT_FALSE(testsupport::ShippedContent("Audios/" + row.at("sound") + ".clip").empty()) << row.at("sound");
    }
}

}  // namespace
