/*
 * Checks how the scale that a CanvasScaler works out from the screen size reaches the rest of the
 * user interface: rectangles, taps, layout, text wrapping, scrolling and point conversion. The
 * first tests fix the factor itself, including unusable settings and nested canvases; the later
 * ones take a 1080 x 1920 page, change the screen and compare results in pixels with results in
 * canvas units. Most of the screens used keep the 9:16 shape, so the factor is simply the width
 * divided by 1080. The fixture supplies the world, the scaler settings and the bottom bar that
 * several tests share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiBuild.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "support/World.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

using Mode = CanvasScaler::ScaleMode;

// A page laid out for 1080 x 1920: a full-width bar of buttons along the bottom, a title text
// near the top, on a canvas scaled by width and height alike.
class CanvasScalerTest : public ::testing::Test {
public:
    // The size is set through static calls and not held by the fixture, so TearDown puts it back
    // for whichever test runs next in the process.
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(1080, 1920); }

    // Returns the live component, so a test can go on to change mode, match or reference after the
    // canvas is built. A match of 0 follows the width, 1 the height, and 0.5 weighs both equally.
    CanvasScaler& Scaled(SceneObject& canvas, float match = 0.5f) {
        auto& s = canvas.AddComponent<CanvasScaler>();
        s.uiScaleMode = Mode::ScaleWithScreenSize;
        s.referenceResolution = {1080, 1920};
        s.matchWidthOrHeight = match;
        return s;
    }
    // MakeRect pins both anchors to the lower left corner, which would leave a bar of width 0.
    // Moving anchorMax to the right edge makes the width the parent's width plus sizeDelta.x, here
    // 1080 + 0, while the height stays 200.
    RectTransform& BottomBar(SceneObject& canvas) {
        RectTransform& bar = MakeRect(canvas, "Bar", {0, 0, 0, 200});
        bar.anchorMax = {1, 0};
        return bar;
    }

    // As a member, the world exists before SetUp runs and outlives the test body, so the objects a
    // test creates lie within its lifetime.
    testsupport::World world;
};

TEST_F(CanvasScalerTest, FactorFollowsTheScreenByWidthHeightOrABlend) {
    struct Case {
        const char* name;
        Mode mode;
        float match, fixed;
        int width, height;
        float factor;
    };
    // The blend multiplies powers of the two ratios and does not average them. At 540 x 1920 the
    // ratios are 0.5 and 1, which gives 0.5^0.5 * 1^0.5 = 0.7071, where an average would give
    // 0.75. In landscape 1920/1080 and 1080/1920 cancel out to exactly 1.
    const std::vector<Case> cases = {
        {"reference size", Mode::ScaleWithScreenSize, 0.5f, 1, 1080, 1920, 1},
        {"half size, blended", Mode::ScaleWithScreenSize, 0.5f, 1, 540, 960, 0.5f},
        {"double size, by height", Mode::ScaleWithScreenSize, 1, 1, 2160, 3840, 2},
        {"narrower, by width", Mode::ScaleWithScreenSize, 0, 1, 540, 1920, 0.5f},
        {"narrower, by height", Mode::ScaleWithScreenSize, 1, 1, 540, 1920, 1},
        {"narrower, blended", Mode::ScaleWithScreenSize, 0.5f, 1, 540, 1920, std::sqrt(0.5f)},
        {"landscape, blended", Mode::ScaleWithScreenSize, 0.5f, 1, 1920, 1080, 1},
        {"match beyond 1 counts as 1", Mode::ScaleWithScreenSize, 7, 1, 540, 1920, 1},
        {"constant pixel size", Mode::ConstantPixelSize, 0.5f, 1, 540, 960, 1},
        {"constant, doubled", Mode::ConstantPixelSize, 0.5f, 2, 540, 960, 2},
    };
    SceneObject& canvas = MakeCanvas();
    CanvasScaler& s = Scaled(canvas);
    // One scaler serves the whole table, so mode, match and fixed factor are written on every
    // pass; otherwise a row would inherit them from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.uiScaleMode = c.mode;
        s.matchWidthOrHeight = c.match;
        s.scaleFactor = c.fixed;
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(s.ScaleFactor(), c.factor, 1e-5f);
        // The canvas must report the same factor as its scaler, with no step of the world in
        // between, so a change of screen size shows at once.
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(), c.factor, 1e-5f);
    }
}

TEST_F(CanvasScalerTest, UnusableSettingsScaleByOneWithALogLine) {
    struct Case {
        const char* name;
        Mode mode;
        Vector2 reference;
        float fixed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"no reference width", Mode::ScaleWithScreenSize, {0, 1920}, 1},
        {"negative reference height", Mode::ScaleWithScreenSize, {1080, -5}, 1},
        {"zero constant factor", Mode::ConstantPixelSize, {1080, 1920}, 0},
        {"not a number", Mode::ConstantPixelSize, {1080, 1920}, nan},
    };
    // At half the reference size a working scaler would give 0.5, so a result of 1 can't be
    // mistaken for normal scaling.
    Screen::SetSize(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas takes the name of the case because the log line quotes it. The log is not
        // cleared between cases, and the distinct names stop an earlier line from satisfying a
        // later check.
        SceneObject& canvas = MakeCanvas(c.name);
        CanvasScaler& s = Scaled(canvas);
        s.uiScaleMode = c.mode;
        s.referenceResolution = c.reference;
        s.scaleFactor = c.fixed;
        EXPECT_EQ(s.ScaleFactor(), 1);
        // With a factor of 1 the bar spans the 540 pixels of the screen and keeps its 200 units as
        // 200 pixels; at 0.5 the height would be 100.
        EXPECT_EQ(RectTransform::ScreenRectOf(BottomBar(canvas).gameObject()), (Rect{0, 0, 540, 200}));
        EXPECT_TRUE(world.Log().Contains(std::string("CanvasScaler on ") + c.name + ": no usable scale"));
    }
}

TEST_F(CanvasScalerTest, OnlyTheRootCanvasScalerCountsAndADisabledOneScalesByOne) {
    Screen::SetSize(540, 960);
    SceneObject& root = MakeCanvas("Root");
    CanvasScaler& outer = Scaled(root);
    RectTransform& panel = MakeRect(root, "Panel", {100, 100, 400, 400});
    SceneObject& inner = panel.gameObject();
    inner.AddComponent<Canvas>();
    auto& innerScaler = inner.AddComponent<CanvasScaler>();
    // A factor of 3 on the nested canvas would show up plainly in the numbers below if it were
    // applied.
    innerScaler.scaleFactor = 3;
    RectTransform& leaf = MakeRect(inner, "Leaf", {10, 10, 100, 100});
    EXPECT_EQ(inner.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    // The leaf's corner is at 100 + 10 = 110 root units and its side is 100, so the root's factor
    // of 0.5 puts it at 55 with a side of 50.
    EXPECT_EQ(leaf.ScreenRect(), (Rect{55, 55, 50, 50}));
    // With the outer scaler off the factor falls back to 1. The inner one does not step in with
    // its 3, and the leaf's pixels equal its units.
    outer.SetEnabled(false);
    EXPECT_EQ(inner.GetComponent<Canvas>()->ScaleFactor(), 1);
    EXPECT_EQ(leaf.ScreenRect(), (Rect{110, 110, 100, 100}));
}

TEST_F(CanvasScalerTest, ScreenRectsScaleWhileSizesStayInCanvasUnits) {
    struct Case {
        int width, height;
        Rect bar, button;  // on the screen, in pixels
    };
    // The button sits 100 units from the bar's right end: 880..1080 x 0..200 in units.
    const std::vector<Case> cases = {
        {1080, 1920, {0, 0, 1080, 200}, {880, 0, 200, 200}},
        {540, 960, {0, 0, 540, 100}, {440, 0, 100, 100}},
        {2160, 3840, {0, 0, 2160, 400}, {1760, 0, 400, 400}},
    };
    SceneObject& canvas = MakeCanvas();
    Scaled(canvas);
    RectTransform& bar = BottomBar(canvas);
    RectTransform& button = MakeRect(bar.gameObject(), "Button", {-200, 0, 200, 200});
    // Both anchors move to the bar's lower right corner after MakeRect has set them to the left
    // one. The pivot stays at the lower left, so the button's left edge is 1080 - 200 = 880 units,
    // or 440 pixels on the half-size screen.
    button.anchorMin = button.anchorMax = {1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(bar.ScreenRect(), c.bar);
        EXPECT_EQ(button.ScreenRect(), c.button);
        // The expected units are the same constants in each case; only the screen rectangles above
        // vary with the factor.
        EXPECT_EQ(button.GetComponent<RectTransform>()->CanvasRect(), (Rect{880, 0, 200, 200}));
        EXPECT_EQ(bar.RectSize(), (Vector2{1080, 200})) << "the page keeps its own units";
        EXPECT_EQ(RectTransform::CanvasRectOf(canvas), (Rect{0, 0, 1080, 1920}));
        EXPECT_EQ(RectTransform::ScreenRectOf(canvas),
                  (Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
    }
}

TEST_F(CanvasScalerTest, TapsAndThePointerOverUiQueryHitTheScaledRectangles) {
    Screen::SetSize(540, 960);
    SceneObject& canvas = MakeCanvas();
    Scaled(canvas);
    RectTransform& bar = BottomBar(canvas);
    RectTransform& rect = MakeRect(bar.gameObject(), "Button", {-200, 0, 200, 200});
    rect.anchorMin = rect.anchorMax = {1, 0};
    rect.gameObject().AddComponent<Image>();
    auto& button = rect.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    world.Step();
    struct Case {
        Vector2 at;
        bool hits;
    };
    // At a factor of 0.5 the button covers 440..540 x 0..100 pixels. The second point, {441, 99},
    // lies just inside its upper left corner, so a small error in scale or offset would miss it.
    const std::vector<Case> cases = {
        {{490, 50}, true},    // the button's centre on the half-size screen
        {{441, 99}, true},
        {{430, 50}, false},   // left of it, still over the bar's area but the bar draws nothing
        {{980, 100}, false},  // where the button would be unscaled: off the screen
        {{490, 150}, false},  // above the bar
    };
    for (const Case& c : cases) {
        // Packs both coordinates into one number for the failure message: {490, 50} reads as about
        // 490.05.
        SCOPED_TRACE(c.at.x + c.at.y / 1000);
        // The count runs on through the cases, so each one compares with its value before the tap.
        int before = clicks;
        // The hover query is checked after the pointer has moved and the world has stepped, but
        // before the tap, so it answers for the pointer's position alone.
        InputInjector::PointerMove(c.at);
        world.Step();
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.hits);
        UiDriver::Tap(c.at);
        world.Step(2);
        EXPECT_EQ(clicks - before, c.hits ? 1 : 0);
    }
}

TEST_F(CanvasScalerTest, LayoutAndTextWrappingWorkInCanvasUnits) {
    SceneObject& canvas = MakeCanvas();
    Scaled(canvas);
    RectTransform& bar = BottomBar(canvas);
    auto& row = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    // With width controlled and expanded, the four cells share the bar evenly at 1080 / 4 = 270
    // units, whatever the 10 x 10 they were created with. No padding or spacing is set here, so
    // cell i starts at 270 * i.
    row.childControlWidth = row.childForceExpandWidth = true;
    row.childControlHeight = row.childForceExpandHeight = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(&MakeRect(bar.gameObject(), "Cell" + std::to_string(i), {0, 0, 10, 10}));
    RectTransform& label = MakeRect(canvas, "Label", {0, 1000, 300, 400});
    auto& text = label.gameObject().AddComponent<Text>();
    text.text = "a few words that wrap over several lines in a narrow box";
    text.fontSize = 40;
    text.horizontalOverflow = Text::HorizontalOverflow::Wrap;
    world.Step();
    // Measured at the reference size set by SetUp, where the factor is 1; the loop compares the
    // other scales with it.
    const float tall = text.PreferredHeight();
    for (Vector2 screen : {Vector2{540, 960}, Vector2{1080, 1920}, Vector2{2160, 3840}}) {
        SCOPED_TRACE(screen.x);
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        world.Step();
        // These screens keep the reference shape, so the width ratio equals the height ratio and
        // the blend of the two is that same ratio: 0.5, 1 and 2.
        const float s = screen.x / 1080;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(cells[i]->CanvasRect().x, 270.0f * i, 1e-3f);
            EXPECT_NEAR(cells[i]->RectSize().x, 270.0f, 1e-3f);
            EXPECT_NEAR(cells[i]->ScreenRect().x, 270.0f * i * s, 1e-3f);
            EXPECT_NEAR(cells[i]->ScreenRect().width, 270.0f * s, 1e-3f);
        }
        EXPECT_FLOAT_EQ(text.PreferredHeight(), tall) << "the same words wrap the same way at any scale";
    }
}

TEST_F(CanvasScalerTest, ScrolledContentFollowsTheFingerOnTheScreen) {
    Screen::SetSize(540, 960);
    SceneObject& canvas = MakeCanvas();
    Scaled(canvas);
    RectTransform& view = MakeRect(canvas, "View", {100, 600, 400, 500});
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<RectMask>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.inertia = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    RectTransform& content = MakeRect(view.gameObject(), "Content", {0, 0, 0, 2000});
    // The content hangs from the view's top edge: anchors and pivot lie at the top, its width
    // follows the view and its height is 2000. An anchored y of 0 therefore shows the beginning,
    // and a growing y moves the content up to reveal what is below.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.anchoredPosition = {0, 0};
    scroll.content = Ref<RectTransform>(&content);
    world.Step();
    // Rect.y is the lower edge in pixels. The checks use only how far it moves, so it doesn't
    // matter that this edge starts below the view.
    const float top = content.ScreenRect().y;
    // In canvas units this is (300, 800), inside the view at 100..500 x 600..1100.
    InputInjector::PointerDown({150, 400});
    world.Step();
    InputInjector::PointerMove({150, 410});  // the drag begins here, past the threshold
    world.Step();
    // Fatal, because the distances below mean nothing unless a drag is under way. They count from
    // 410, where the drag began, and not from the press at 400.
    ASSERT_TRUE(scroll.IsDragging());
    for (float y : {420.0f, 450.0f, 600.0f, 700.0f}) {
        InputInjector::PointerMove({150, y});
        world.Step();
        EXPECT_NEAR(content.ScreenRect().y - top, y - 410, 1e-3f) << "moved on the screen as far as the finger";
        // At y = 700 the finger has gone 290 pixels, which at a factor of 0.5 is 580 units.
        EXPECT_NEAR(content.anchoredPosition.y, (y - 410) * 2, 1e-3f) << "in canvas units, twice as far";
    }
    // The end is the content's height less the view's, 2000 - 500 = 1500. The finger alone would
    // ask for (1900 - 410) * 2 = 2980, which the clamped movement type cuts down.
    InputInjector::PointerMove({150, 1900});  // far beyond the end: 1500 units of scroll at most
    world.Step();
    EXPECT_NEAR(content.anchoredPosition.y, 1500, 1e-3f);
    InputInjector::PointerUp({150, 1900});
    world.Step();
}

TEST_F(CanvasScalerTest, ScreenPointsConvertToCanvasUnitsAroundThePivot) {
    struct Case {
        int width, height;
        Vector2 screen, local;
    };
    // The pixel is divided by the factor and then measured from the canvas's centre. On the
    // half-size screen {100, 50} becomes {200, 100} units, and less {540, 960} that is {-340,
    // -860}.
    const std::vector<Case> cases = {
        {1080, 1920, {540, 960}, {0, 0}},
        {1080, 1920, {0, 0}, {-540, -960}},
        {540, 960, {270, 480}, {0, 0}},
        {540, 960, {540, 960}, {540, 960}},
        {540, 960, {100, 50}, {-340, -860}},
    };
    SceneObject& canvas = MakeCanvas();
    canvas.AddComponent<RectTransform>();
    Scaled(canvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        Vector2 local = RectTransform::ScreenPointToLocal(canvas, c.screen);
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
}

}  // namespace
