#pragma once
// The facilities window from its shipped template over a HUD past its first frame, with area
// tables written by the test: areas with a price and a power use, the slot figures of the
// fixture's placed items (ids 5000, 5001, …), the cash and the power of the main screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facilities/FacilitiesManagement.h"
#include "facilities/SingleFacilityItem.h"
#include "tests/hud/AreaPagesFixture.h"

namespace facwintest {

class FacilitiesWindowTest : public areatest::AreaPagesTest {
protected:
    FacilitiesWindowTest();
    ~FacilitiesWindowTest() override;
    // An area of map 1 with its price, power use and display name.
    void Area(const std::string& id, const std::string& name, const std::string& price, const std::string& consume);
    // The figures of a placed item: power, profit and what the profit raises (1 income, 3
    // service time).
    void Item(int itemId, const std::string& consume, const std::string& profit, const std::string& profitType);
    void Money(double cash);
    void Power(int used, int capacity);

    // Opens the window and runs its first frame.
    FacilitiesManagement* Open(bool statistics = false, const std::string& target = "");
    FacilitiesManagement* Window() const;

    std::vector<SingleFacilityItem*> Rows() const;
    SingleFacilityItem* Row(const std::string& kind) const;

    static bool Shown(const engine::SceneObject* o);
    static bool Shown(const engine::Component* c);
};

}  // namespace facwintest
