/*
 * Drives a ScrollRect by injected pointer input and by calls from code, then reads the content's
 * anchored y to see where it ended. That y is 0 with the top showing and grows as the content
 * moves up, while the normalized position runs the other way, from 1 at the top to 0 at the
 * bottom. Build must come first in a test, because it fills the pointers used afterwards. The
 * pointer helpers step the world after injecting an event, so a test can read the result straight
 * away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiBuild.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/World.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeChild;
using uitest::MakeRect;

namespace {

// A vertical scroll view at {100, 600, 400, 500} (its top at 1100) over content pinned at its
// top, masked to the view.
class ScrollViewTest : public ::testing::Test {
public:
    void Build(float contentHeight) {
        SceneObject& canvas = MakeCanvas();
        view = &MakeRect(canvas, "View", {100, 600, 400, 500});
        view->gameObject().AddComponent<Image>();
        view->gameObject().AddComponent<RectMask>();
        scroll = &view->gameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &MakeRect(view->gameObject(), "Content", {0, 0, 0, contentHeight});
        // Anchors and pivot sit on the top edge, so taller content grows downwards and y keeps
        // meaning the distance scrolled. The anchors span the full width, so a sizeDelta.x of 0
        // gives the view's 400.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->anchoredPosition = {0, 0};
        scroll->content = Ref<RectTransform>(content);
        world.Step();
    }
    void Press(Vector2 p) {
        InputInjector::PointerDown(p);
        world.Step();
        at = p;
    }
    void MoveTo(Vector2 p) {
        InputInjector::PointerMove(p);
        world.Step();
        at = p;
    }
    void Release() {
        InputInjector::PointerUp(at);
        world.Step();
    }
    float Y() const { return content->anchoredPosition.y; }

    testsupport::World world;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Vector2 at;
};

TEST_F(ScrollViewTest, DraggedPastItsEnds) {
    // 2000 of content in a 500 view: it scrolls between 0 (top showing) and 1500.
    struct Case {
        ScrollRect::MovementType type;
        const char* name;
    };
    for (const Case& c : {Case{ScrollRect::MovementType::Clamped, "clamped"}, Case{ScrollRect::MovementType::Elastic, "elastic"},
                          Case{ScrollRect::MovementType::Unrestricted, "unrestricted"}}) {
        SCOPED_TRACE(c.name);
        Build(2000);
        scroll->movementType = c.type;
        // With inertia off a release starts no glide, so what follows it is due to the movement
        // type alone.
        scroll->inertia = false;
        Press({300, 800});
        MoveTo({300, 812});  // the drag begins here, past the threshold
        EXPECT_TRUE(scroll->IsDragging());

        // Movement counts from 812, where the drag began, and not from the previous move: 600 -
        // 812 = -212. That is why the later move to 1812 gives exactly 1000, even after the
        // content was held back at the top.
        MoveTo({300, 600});  // 212 down, beyond the top
        if (c.type == ScrollRect::MovementType::Clamped) {
            EXPECT_EQ(Y(), 0);
        } else if (c.type == ScrollRect::MovementType::Elastic) {
            EXPECT_LT(Y(), 0);
            EXPECT_GT(Y(), -212) << "the content follows the finger less beyond the end";
        } else {
            EXPECT_EQ(Y(), -212);
        }

        MoveTo({300, 1812});  // 1000 up from where the drag began
        EXPECT_EQ(Y(), 1000);
        // Position 1 is the top, so this is 1 - 1000 / 1500.
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 / 3.0f, 1e-5f);

        MoveTo({300, 3812});  // 3000 up: beyond the bottom end
        if (c.type == ScrollRect::MovementType::Clamped) {
            EXPECT_EQ(Y(), 1500);
            EXPECT_EQ(scroll->normalizedPosition.y, 0);
        } else if (c.type == ScrollRect::MovementType::Elastic) {
            EXPECT_GT(Y(), 1500);
            EXPECT_LT(Y(), 3000);
        } else {
            EXPECT_EQ(Y(), 3000);
        }

        Release();
        EXPECT_FALSE(scroll->IsDragging());
        world.Seconds(2);
        EXPECT_NEAR(Y(), c.type == ScrollRect::MovementType::Unrestricted ? 3000 : 1500, 1e-3f)
            << "elastic content springs back to the end; unrestricted content stays";
        EXPECT_EQ(scroll->Velocity(), (Vector2{0, 0}));
        SceneObject::DestroyImmediate(SceneObject::Find("Canvas"));  // a fresh view for the next case
    }
}

TEST_F(ScrollViewTest, AFlingGoesOnDeceleratingByItsRateAndStops) {
    // This leaves 19500 to scroll, so the fling dies out long before the end and no limit or
    // spring affects the numbers.
    Build(20000);
    Press({300, 700});
    MoveTo({300, 712});
    for (int i = 1; i <= 10; ++i) MoveTo({300, 712.0f + 40 * i});  // 40 pixels a frame
    float released = Y();
    EXPECT_EQ(released, 400);
    Release();
    float v0 = scroll->Velocity().y;
    EXPECT_GT(v0, 1000) << "about 1280 pixels a second when let go";
    EXPECT_GT(Y(), released) << "it goes on after the finger leaves";

    world.Seconds(1);
    EXPECT_NEAR(scroll->Velocity().y / v0, 0.135f, 1e-3f) << "the deceleration rate is the speed kept after a second";

    float before = Y();
    world.Seconds(10);
    // Decay alone would never reach zero: ten more seconds leave a factor of 0.135 to the tenth
    // power, about 2e-9. An exact 0 requires the speed to be cut off once it is small.
    EXPECT_EQ(scroll->Velocity().y, 0);
    float stopped = Y();
    EXPECT_GT(stopped, before);
    // A glide of v0 decaying at that rate covers about v0 / ln(1 / 0.135) pixels (less a little
    // in whole frames).
    float glide = v0 / std::log(1 / 0.135f);
    // For a v0 of 1280 the logarithm is about 2, which makes the glide some 640 pixels. The margin
    // of 5 % leaves room for the frame already run inside Release, before v0 was read.
    EXPECT_NEAR(stopped - released, glide, glide * 0.05f);
    world.Step(10);
    EXPECT_EQ(Y(), stopped) << "and then stays";

    // A new press stops a glide where it is.
    Press({300, 700});
    MoveTo({300, 760});
    for (int i = 1; i <= 5; ++i) MoveTo({300, 760.0f + 40 * i});
    Release();
    scroll->StopMovement();
    float held = Y();
    world.Step(5);
    EXPECT_EQ(Y(), held);
}

TEST_F(ScrollViewTest, ADecelerationRateOutsideZeroToOneStopsAGlideAtOnce) {
    Build(20000);
    // A negative rate raised to a fraction of a second is not a real number, and NaN stays NaN, so
    // either could spoil the speed and through it the position for good. NaN also fails every
    // ordered comparison, so a plain test for less than 0 would let it through.
    for (float rate : {-1.0f, std::nanf("")}) {
        SCOPED_TRACE(rate);
        scroll->decelerationRate = rate;
        float from = Y();
        scroll->SetVelocity({0, 1000});
        world.Step();
        EXPECT_EQ(scroll->Velocity().y, 0);
        EXPECT_EQ(Y(), from);
    }
}

TEST_F(ScrollViewTest, PositionFromCodeAndFromTheScrollBar) {
    Build(2000);
    scroll->movementType = ScrollRect::MovementType::Clamped;
    SceneObject& canvas = *SceneObject::Find("Canvas");
    RectTransform& bar = MakeRect(canvas, "Bar", {510, 600, 20, 500});
    bar.gameObject().AddComponent<Image>();
    auto& scrollbar = bar.gameObject().AddComponent<Scrollbar>();
    scrollbar.direction = Scrollbar::Direction::BottomToTop;
    RectTransform& handle = MakeRect(bar.gameObject(), "Handle", {0, 0, 0, 0});
    handle.anchorMin = {0, 0};
    handle.anchorMax = {1, 1};
    scrollbar.handleRect = Ref<RectTransform>(&handle);
    scroll->verticalScrollbar = Ref<Scrollbar>(&scrollbar);
    std::vector<Vector2> heard;
    scroll->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p); });
    // The bar takes its size and value in this step without the listener being called: the single
    // entry expected in heard further down comes from SetVerticalNormalizedPosition.
    world.Step();
    EXPECT_EQ(scrollbar.size, 0.25f) << "a quarter of the content shows";
    EXPECT_EQ(scrollbar.value, 1);
    // The handle is 0.25 of 500 = 125 tall, which leaves it 375 to travel; value 1 puts its lower
    // edge at 600 + 375 = 975.
    EXPECT_EQ(handle.ScreenRect(), (Rect{510, 975, 20, 125})) << "at the top of the bar";

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(Y(), 750);
    EXPECT_EQ(scrollbar.value, 0.5f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].y, 0.5f);
    world.Step();
    EXPECT_EQ(heard.size(), 1u) << "heard once";

    scrollbar.SetValue(0);
    EXPECT_EQ(Y(), 1500);
    EXPECT_EQ(scroll->normalizedPosition.y, 0);

    // Pressing the bar above its handle brings the handle's middle there.
    UiDriver::Tap({520, 975});  // 312.5 up the bar's free 375
    world.Step();
    EXPECT_NEAR(scrollbar.value, 312.5f / 375, 1e-5f);
    EXPECT_NEAR(Y(), 1500 * (1 - 312.5f / 375), 1e-2f);

    // Content that grows moves the bar's handle without a move of the content.
    heard.clear();
    // The content stays at 250 while its range grows from 1500 to 3500, so the normalized position
    // goes from about 0.833 to 1 - 250 / 3500, about 0.929. That change is what the listener
    // hears.
    content->sizeDelta.y = 4000;
    world.Step();
    EXPECT_EQ(scrollbar.size, 0.125f);
    EXPECT_EQ(heard.size(), 1u) << "a change of the content is heard";
}

TEST_F(ScrollViewTest, PositionSetRightAfterRowsAreAddedCountsThem) {
    Build(0);
    auto& column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    column.childControlHeight = true;
    column.childForceExpandHeight = false;
    content->gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    world.Step();
    for (int i = 0; i < 10; ++i)
        MakeChild(content->gameObject(), "Row" + std::to_string(i), {1, 1})
            .gameObject()
            .AddComponent<LayoutElement>()
            .preferredHeight = 100;
    // The content had no rows at the last step, so this call has to bring the layout up to date
    // itself: ten rows of 100 less the view's 500 give 500. The step after it must not shift the
    // content again.
    scroll->SetVerticalNormalizedPosition(0);  // in the same frame: the bottom of 1000
    EXPECT_EQ(Y(), 500);
    world.Step();
    EXPECT_EQ(Y(), 500);
}

TEST_F(ScrollViewTest, AMaskHidesARowAndStopsARayCastOnIt) {
    Build(0);
    auto& column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    column.childControlHeight = true;
    column.childForceExpandHeight = false;
    column.childControlWidth = true;
    content->gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Image*> rows;
    std::vector<int> clicks(8, 0);
    for (int i = 0; i < 8; ++i) {
        RectTransform& row = MakeChild(content->gameObject(), "Row" + std::to_string(i), {1, 1});
        row.gameObject().AddComponent<LayoutElement>().preferredHeight = 100;
        rows.push_back(&row.gameObject().AddComponent<Image>());
        row.gameObject().AddComponent<Button>().onClick.AddListener([&clicks, i] { ++clicks[i]; });
    }
    world.Step();
    // Row i spans 1100 - 100 (i + 1) to 1100 - 100 i; the view ends at 600.
    Image& row6 = *rows[6];
    EXPECT_EQ(row6.ScreenRect(), (Rect{100, 400, 400, 100}));
    EXPECT_FALSE(row6.IsShownThroughMasks());
    EXPECT_TRUE(rows[4]->IsShownThroughMasks());
    EXPECT_TRUE(EventSystem::RaycastAll({300, 450}).empty()) << "nothing takes the ray below the view";
    // The first tap falls on row 6's hidden place and must reach no button; the second, at 950,
    // lies in row 1, which spans 900 to 1000.
    UiDriver::Tap({300, 450});
    UiDriver::Tap({300, 950});
    world.Step();
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0}));

    // Part of a row: shown and hit only within the view.
    scroll->SetVerticalNormalizedPosition(1 - 50 / 300.0f);
    EXPECT_EQ(Y(), 50);
    Image& row5 = *rows[5];
    EXPECT_EQ(row5.ScreenRect(), (Rect{100, 550, 400, 100}));
    EXPECT_EQ(row5.VisibleRect(), (Rect{100, 600, 400, 50}));
    // The view's own Image lies under this point too, so the row has to come before it in the
    // list.
    auto hits = EventSystem::RaycastAll({300, 625});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().Get(), &row5);
    EXPECT_TRUE(EventSystem::RaycastAll({300, 575}).empty());

    // Scrolled into the view the row shows and takes taps; without the mask it always would.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_TRUE(row6.IsShownThroughMasks());
    UiDriver::Tap({300, 750});  // row 6 now spans 700 to 800
    world.Step();
    EXPECT_EQ(clicks[6], 1);
    // Back at the top, row 6 is below the view again, so only the disabled mask can make it show.
    scroll->SetVerticalNormalizedPosition(1);
    view->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_TRUE(row6.IsShownThroughMasks());
    hits = EventSystem::RaycastAll({300, 450});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().Get(), &row6);
}

}  // namespace
