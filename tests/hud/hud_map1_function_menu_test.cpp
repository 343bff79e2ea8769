// The main screen's function menu on map 1 as a player sees it on phone screens of two sizes:
// folded, its buttons lie out of sight below its window; unfolded, every shown button lies
// inside the window, on the screen, and takes a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Map1FunctionMenu = map1test::Map1Screen;

// Each edge gets half a unit of slack, so that rounding in the layout does not fail a flush
// button: on a 1080 wide screen a right edge at 1080.4 still counts as inside, one at 1080.6 does
// not.
bool MenuRectInside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The comparisons are strict, so two rects that only share an edge do not meet. A folded button
// lying flush under the window therefore still counts as out of it.
bool MenuRectsMeet(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(Map1FunctionMenu, UnfoldedEveryShownButtonLiesInItsWindowOnTheScreen) {
    struct Case {
        int width, height;
        bool vip;  // the VIP button shown too: the longest menu
    };
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);
    engine::Transform* window = view->transform().Find("FunctionMenu");
    engine::Transform* vip = view->transform().Find("FunctionMenu/FunctionParent/VipButton");
    engine::Transform* bar = view->transform().Find("RightLowerInterface");
    ASSERT_TRUE(window && vip && bar && view->functionParentTf && view->functionSelect && view->settingButton);
    // The four rounds share one view, so each has to leave the menu folded for the next. The
    // screen size and the VIP button are set first and get a frame to take effect before anything
    // is measured.
    for (const Case c : {Case{1080, 1920, false}, Case{540, 960, false}, Case{1080, 1920, true}, Case{540, 960, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.vip ? " with the VIP button" : ""));
        engine::Screen::SetSize(c.width, c.height);
        vip->gameObject().SetActive(c.vip);
        world.Step();
        const engine::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        // Reads the children afresh on each call, because the VIP button is switched between
        // rounds; hidden children are left out.
        auto buttons = [&] {
            std::vector<const engine::SceneObject*> shown;
            engine::Transform& parent = view->functionParentTf->transform();
            for (int i = 0; i < parent.ChildCount(); ++i)
                if (parent.GetChild(i)->gameObject().ActiveSelf()) shown.push_back(&parent.GetChild(i)->gameObject());
            return shown;
        };
        ASSERT_EQ(buttons().size(), c.vip ? 5u : 4u);

        const engine::Rect frame = engine::RectTransform::DrawnScreenRectOf(window->gameObject());
        EXPECT_TRUE(MenuRectInside(frame, screen));
        EXPECT_FALSE(MenuRectsMeet(frame, engine::RectTransform::DrawnScreenRectOf(bar->gameObject())));
        for (const engine::SceneObject* b : buttons())
            EXPECT_FALSE(MenuRectsMeet(engine::RectTransform::DrawnScreenRectOf(*b), frame)) << b->Name() << " folded";

        ASSERT_TRUE(TapButton(view->functionSelect.Get()));
        // Half a second outlasts the 0.3 second fold, so the rects below are those of a menu at
        // rest, not of one still moving.
        world.Seconds(0.5);
        ASSERT_TRUE(view->IsUnfold());
        for (const engine::SceneObject* b : buttons()) {
            const engine::Rect r = engine::RectTransform::DrawnScreenRectOf(*b);
            EXPECT_TRUE(MenuRectInside(r, frame)) << b->Name() << " unfolded";
            EXPECT_TRUE(MenuRectInside(r, screen)) << b->Name() << " unfolded";
        }
        // A finger on the settings button lands on it, not on anything drawn over it.
        const engine::Rect setting = engine::RectTransform::DrawnScreenRectOf(view->settingButton->gameObject());
        // The hit list is judged by its first entry, which is what a finger would reach. It may be
        // a part inside the button, such as its picture, so its place in the hierarchy is compared
        // and not the object itself.
        const auto hits = engine::EventSystem::RaycastAll({setting.x + setting.width / 2, setting.y + setting.height / 2});
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(hits.front()->gameObject().transform().IsChildOf(&view->settingButton->transform()))
            << hits.front()->gameObject().Name();
        // Folds the menu again; without this the next round's folded checks would start from an
        // open menu.
        ASSERT_TRUE(TapButton(view->functionSelect.Get()));
        world.Seconds(0.5);
        EXPECT_FALSE(view->IsUnfold());
    }
}

}  // namespace
