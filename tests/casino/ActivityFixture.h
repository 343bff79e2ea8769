#pragma once
// A map's HUD over the shipped HUD content, the activity's point and entrance templates, and
// fixture tables of two activities on map "101" with a task group; the server clock is set by
// the test, and the player's maps make them eligible or not.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "casino/ActivitySchedule.h"
#include "casino/UILimitActivityEntrance.h"
#include "core/GlobalDataManater.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace activitytest {

using Stage = ServiceUpManage::ActivityStage;
using Time = ActivitySchedule::DateTime;

// A date-time of a year, UTC.
Time At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0);

// The fixture's calendar (2031): activity 1 opens 20 March 12:00 after a day's warm-up, stays
// open 72 h and shows its ranking 24 h; activity 2 opens 10 August 12:00 without warm-up,
// 168 h open and 12 h ranking. Both run on map "101", whose task group is 7.
class ActivityTest : public hudtest::HudPagesTest {
public:
    worldtest::Tables tables;

    ActivityTest();

    // A task row of a group: its target income and what it pays ("0" for the unpaid kinds).
    void TaskRow(const std::string& group, int progress, const std::string& zuan, const std::string& box = "0",
                 const std::string& general = "0", const std::string& card = "0");

    // Sets the clock and the player's maps, installs the tables and starts the HUD on the map.
    // eligible: two ordinary maps with map "4" at 3 stars.
    void Begin(Time now, const std::string& mapId = "1", bool eligible = true, assettest::Files extra = {});
    // Sets the server clock to that instant from now on.
    void SetNow(Time now);
    // Runs a second, so that the once-a-second steps run.
    void OneSecond();

    UiMainInterface& View() const;
    static bool Shown(const engine::Component* c);
    int taskRows = 0;
};

}  // namespace activitytest
