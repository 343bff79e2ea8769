// Map 1 as the scripted server gives it: the facilities button opens the window on its build
// tab, the numbered kinds count their instances, and the build row of the triple rooms (1, 2
// and 4 the player's, 3 not) opens the construction page of the third.
#include <gtest/gtest.h>

#include <string>

#include "facilities/BuildingAreaPage.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/SingleFacilityItem.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Map1FacilitiesWindow = map1test::Map1Screen;

// Looks through the children of the parent of tab 0's rows and returns the first whose curName
// equals the kind; children without a SingleFacilityItem are passed over. A null parent and a kind
// without a row both give null, so callers assert the result before using it.
SingleFacilityItem* RowOf(FacilitiesManagement& window, const std::string& kind) {
    engine::Transform* rows = window.RowParent(0);
    for (int i = 0; rows && i < rows->ChildCount(); ++i)
        if (auto* row = rows->GetChild(i)->gameObject().GetComponent<SingleFacilityItem>(); row && row->curName == kind)
            return row;
    return nullptr;
}

TEST_F(Map1FacilitiesWindow, TheFacilitiesButtonOpensTheBuildRowsAndARowBuildsTheFirstMissingRoom) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_TRUE(view && view->facilitiesButton);
    // The rect gives a corner and a size, so half the size is added on both axes to tap the
    // button's centre.
    const engine::Rect r = view->facilitiesButton->GetComponent<engine::RectTransform>()->ScreenRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    FacilitiesManagement* window = hud->facilitiesManagement.Get();
    ASSERT_NE(window, nullptr);
    world.Step();
    EXPECT_EQ(window->curIndex, 0);
    EXPECT_TRUE(window->informationPage[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(view->rightLowerInterface->gameObject().ActiveSelf());

    // The count is built over total, and only equal figures mark a row as built out: "3/4" leaves
    // isBuild false and the done mark hidden.
    struct Case {
        const char* kind;
        const char* count;
        bool builtOut;
    } cases[] = {{"room", "2/2", true}, {"double_room", "3/3", true}, {"triple_room", "3/4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SingleFacilityItem* row = RowOf(*window, c.kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->countText->text, c.count);
        EXPECT_EQ(row->isBuild, c.builtOut);
        EXPECT_EQ(row->doneMark->ActiveSelf(), c.builtOut);
    }

    SingleFacilityItem* triple = RowOf(*window, "triple_room");
    ASSERT_NE(triple, nullptr);
    // With rooms 1, 2 and 4 owned the page must name room 3. Counting on from the three built
    // rooms would give triple_room_4 instead, which is why the fixture leaves a gap.
    ASSERT_TRUE(triple->buildButton->Click());
    BuildingAreaPage* page = hud->buildingAreaPage.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->curAreaName, "triple_room_3");
    world.Step();
    EXPECT_FALSE(hud->facilitiesManagement);
    EXPECT_TRUE(view->rightLowerInterface->gameObject().ActiveSelf());
    EXPECT_EQ(hud->serviceType, ServiceType::only);
}

}  // namespace
