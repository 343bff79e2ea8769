/*
 * Drives player replies through a recording desktop host and counts the calls named "Appraise"
 * that come out. The fixture installs the host before the AdManager component exists, then the
 * tables and the login snapshot, so the player is complete when the first reply arrives. That a
 * prompt was already asked is remembered in Prefs, which outlives the player object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GlobalDataManater.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "startup/platform/AdManager.h"
#include "tests/core/SnapshotFixture.h"

namespace {

using namespace worldtest;

// The app-rating prompt through the host bridge: at five stars on the first map and at the
// third finished achievement group, each once per installation.
class RatingPromptTest : public PlayerStateTest {
protected:
    RatingPromptTest() {
        auto bridge = std::make_unique<engine::DesktopHost>();
        // The next line gives the bridge away, so this pointer owns nothing and is valid while
        // that bridge stays installed.
        host = bridge.get();
        engine::HostBridge::SetCurrent(std::move(bridge));
        engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
        coretest::SnapshotTables().Install();
        Player().InitValue(coretest::Snapshot().Fields());
    }
    size_t Prompts() const {
        size_t n = 0;
        for (const auto& c : host->Calls()) n += c.method == "Appraise";
        return n;
    }
    engine::DesktopHost* host = nullptr;
};

TEST_F(RatingPromptTest, FiveStarsOnTheFirstMapAskOnce) {
    Player().UpdateMapValue({"a020", "7050", "1", "10", "4"});
    Player().UpdateMapValue({"a020", "7050", "2", "10", "5"});
    EXPECT_EQ(Prompts(), 0u);
    Player().UpdateMapValue({"a020", "7050", "1", "10", "5"});
    Player().UpdateMapValue({"a020", "7050", "1", "10", "5"});
    EXPECT_EQ(Prompts(), 1u);
    // Another process of the same installation.
    GlobalDataManater::DestroyInstance();
    // The new player starts from the login again, but the host keeps its call list: a count still
    // at 1 means no second call.
    Player().InitValue(coretest::Snapshot().Fields());
    Player().UpdateMapValue({"a020", "7050", "1", "10", "5"});
    EXPECT_EQ(Prompts(), 1u);
}

TEST_F(RatingPromptTest, TheThirdFinishedAchievementGroupAsksOnce) {
    // Two groups are too few and four are past the mark, so the prompt depends on a count of
    // exactly three.
    Player().UpdateFinishAchieveGroups({"a054", "7054", "[1,2]"});
    Player().UpdateFinishAchieveGroups({"a054", "7054", "[1,2,3,4]"});
    EXPECT_EQ(Prompts(), 0u);
    Player().UpdateFinishAchieveGroups({"a054", "7054", "[1,2,3]"});
    Player().UpdateFinishAchieveGroups({"a054", "7054", "[1,2,4]"});
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_EQ(engine::Prefs::GetInt("LikeAchieveDone"), 1);
}

}  // namespace
