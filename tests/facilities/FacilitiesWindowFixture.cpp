/*
 * Writes the tables and main-screen figures behind the facilities window, opens the window through
 * the HUD and finds its rows. Area and Item only collect table rows, and Open installs them before
 * it calls the HUD, so they have to be called first. Money and Power set each figure on the map
 * and on the HUD alike, which keeps the two in step. Rows and Row look at the window as it stands
 * at the time of the call.
 */
#include "tests/facilities/FacilitiesWindowFixture.h"

namespace facwintest {

FacilitiesWindowTest::FacilitiesWindowTest() = default;

FacilitiesWindowTest::~FacilitiesWindowTest() = default;

// The name is at once the area_id, the icon's suffix and the key of the display text, so "bar"
// gives icon_bar and "Name of bar".
void FacilitiesWindowTest::Area(const std::string& id, const std::string& name, const std::string& price, const std::string& consume) {
    tables.Row("SceneArea", id, {{"id", id}, {"scene_id", "1"}, {"area_id", name}, {"icon", "icon_" + name}})
        .Row("SceneAreaNumber", id, {{"id", id}, {"price", price}, {"consume", consume}})
        .Row("Launguage", "t" + id,
             {{"name", name}, {"English", "Name of " + name}, {"desc_English", "About " + name}});
}

// The model row ties the item to its list: item 5000 leads through m5000 to list L5000, and that
// to the profit type in k5000.
void FacilitiesWindowTest::Item(int itemId, const std::string& consume, const std::string& profit, const std::string& profitType) {
    const std::string item = std::to_string(itemId);
    const std::string list = "L" + item;
    tables.Row("SceneAreaItemLvNum", "n" + item, {{"item_id", item}, {"consume_total", consume}, {"profit", profit}})
        .Row("SceneAreaItemLvModel", "m" + item, {{"id", "m" + item}, {"item_id", item}, {"list_id", list}})
        .Row("SceneAreaItem", "k" + item, {{"list_id", list}, {"profit_type", profitType}});
}

void FacilitiesWindowTest::Money(double cash) {
    Map().CashNum = cash;
    hud->curGreenBackSum = cash;
}

void FacilitiesWindowTest::Power(int used, int capacity) {
    Map().OxygenNum = used;
    Map().MaxOxygenNum = capacity;
    hud->curOxygenVal = used;
    hud->oxygenMaxSum = capacity;
}

FacilitiesManagement* FacilitiesWindowTest::Open(bool statistics, const std::string& target) {
    tables.Install();
    hud->FacilitiesManagementInit(statistics, target);
    world.Step();
    return Window();
}

FacilitiesManagement* FacilitiesWindowTest::Window() const { return hud->facilitiesManagement.Get(); }

std::vector<SingleFacilityItem*> FacilitiesWindowTest::Rows() const {
    std::vector<SingleFacilityItem*> out;
    // Without a window this stays null and the result is empty.
    engine::Transform* rows = Window() ? Window()->RowParent(0) : nullptr;
    for (int i = 0; rows && i < rows->ChildCount(); ++i)
        if (auto* row = rows->GetChild(i)->gameObject().GetComponent<SingleFacilityItem>()) out.push_back(row);
    return out;
}

// Null when there is no window or no row has this curName; the first match wins.
SingleFacilityItem* FacilitiesWindowTest::Row(const std::string& kind) const {
    for (SingleFacilityItem* row : Rows())
        if (row->curName == kind) return row;
    return nullptr;
}

bool FacilitiesWindowTest::Shown(const engine::SceneObject* o) { return o && o->ActiveSelf(); }

bool FacilitiesWindowTest::Shown(const engine::Component* c) { return c && c->gameObject().ActiveSelf(); }

}  // namespace facwintest
