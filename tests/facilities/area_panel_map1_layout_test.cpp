// The area panel of map 1's front desk as a player sees it on phone screens of two sizes: the
// summary at its top, the progress ring, the close button and the tabs each have a place of
// their own on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Map1AreaPanelLooks = map1test::Map1Screen;

bool PanelRectsMeet(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool PanelRectOnScreen(const engine::Rect& r, float width, float height) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f && r.y + r.height <= height + 0.5f;
}

TEST_F(Map1AreaPanelLooks, TheSummaryRingCloseButtonAndTabsDoNotCoverEachOther) {
    struct Case {
        int width, height;
    };
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    for (const Case c : {Case{1080, 1920}, Case{540, 960}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        world.Step();
        const auto at = RegionOnScreen("front_desk");
        ASSERT_TRUE(at) << "the front desk is not on the screen";
        Tap(*at);
        world.Seconds(1);
        GoodsProperty* panel = hud->goodsProperty.Get();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(TapButton(panel->serviceButton.Get()));
        world.Seconds(1);

        // Each shown piece of the top of the panel, by name; a summary row counts child by child.
        std::vector<std::pair<std::string, engine::Rect>> pieces;
        auto add = [&](const std::string& path) {
            engine::Transform* t = panel->transform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            if (t->gameObject().ActiveInHierarchy())
                pieces.emplace_back(path, engine::RectTransform::DrawnScreenRectOf(t->gameObject()));
        };
        const std::string upper = "PageLayout/Upper/";
        for (const char* p : {"AreaIcon", "AreaName", "StaffSum", "ProgressRing", "ProgressPercent"}) add(upper + p);
        for (const char* p : {"IncomeIcon", "GreenBackVal", "OxygenIcon", "AllOxygenVal", "CarVal"}) add(upper + "Summary/" + p);
        for (int i = 0; i < 6; ++i) add(upper + "Containers/Layout" + std::to_string(i));
        for (const char* p : {"NextButton", "Tabs/ServiceTab", "Tabs/EmployeeTab", "Tabs/ProductionTab"}) add(p);
        ASSERT_GE(pieces.size(), 14u);

        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(PanelRectOnScreen(pieces[i].second, static_cast<float>(c.width), static_cast<float>(c.height)))
                << pieces[i].first;
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(PanelRectsMeet(pieces[i].second, pieces[j].second))
                    << pieces[i].first << " and " << pieces[j].first;
        }
        // The close button takes a finger where it is drawn.
        ASSERT_TRUE(TapButton(panel->nextButton.Get()));
        world.Seconds(1);
        ASSERT_FALSE(hud->goodsProperty);
    }
}

}  // namespace
