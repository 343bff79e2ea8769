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
    // An area of map 1 with its price, power use and display name.
    void Area(const std::string& id, const std::string& name, const std::string& price, const std::string& consume) {
        tables.Row("SceneArea", id, {{"id", id}, {"scene_id", "1"}, {"area_id", name}, {"icon", "icon_" + name}})
            .Row("SceneAreaNumber", id, {{"id", id}, {"price", price}, {"consume", consume}})
            .Row("Launguage", "t" + id,
                 {{"name", name}, {"English", "Name of " + name}, {"desc_English", "About " + name}});
    }
    // The figures of a placed item: power, profit and what the profit raises (1 income, 3
    // service time).
    void Item(int itemId, const std::string& consume, const std::string& profit, const std::string& profitType) {
        const std::string item = std::to_string(itemId);
        const std::string list = "L" + item;
        tables.Row("SceneAreaItemLvNum", "n" + item, {{"item_id", item}, {"consume_total", consume}, {"profit", profit}})
            .Row("SceneAreaItemLvModel", "m" + item, {{"id", "m" + item}, {"item_id", item}, {"list_id", list}})
            .Row("SceneAreaItem", "k" + item, {{"list_id", list}, {"profit_type", profitType}});
    }
    void Money(double cash) {
        Map().CashNum = cash;
        hud->curGreenBackSum = cash;
    }
    void Power(int used, int capacity) {
        Map().OxygenNum = used;
        Map().MaxOxygenNum = capacity;
        hud->curOxygenVal = used;
        hud->oxygenMaxSum = capacity;
    }

    // Opens the window and runs its first frame.
    FacilitiesManagement* Open(bool statistics = false, const std::string& target = "") {
        tables.Install();
        hud->FacilitiesManagementInit(statistics, target);
        world.Step();
        return Window();
    }
    FacilitiesManagement* Window() const { return hud->facilitiesManagement.Get(); }

    std::vector<SingleFacilityItem*> Rows() const {
        std::vector<SingleFacilityItem*> out;
        engine::Transform* rows = Window() ? Window()->RowParent(0) : nullptr;
        for (int i = 0; rows && i < rows->ChildCount(); ++i)
            if (auto* row = rows->GetChild(i)->gameObject().GetComponent<SingleFacilityItem>()) out.push_back(row);
        return out;
    }
    SingleFacilityItem* Row(const std::string& kind) const {
        for (SingleFacilityItem* row : Rows())
            if (row->curName == kind) return row;
        return nullptr;
    }

    static bool Shown(const engine::SceneObject* o) { return o && o->ActiveSelf(); }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().ActiveSelf(); }
};

}  // namespace facwintest
