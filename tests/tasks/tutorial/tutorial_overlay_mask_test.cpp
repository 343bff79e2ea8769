/*
 * Checks the tutorial's dimming mask: four bars that leave a cut-out, a finger pointing at it, a
 * frame on a drag target and the reception highlight. Most tests set a screen size, clear the
 * dialog reference, call Overlay() and then SetMask, and measure the resulting nodes in screen
 * pixels. Expected values come either from a control's own screen rectangle or from tables in
 * overlay units, which Px() converts. Half a pixel or half a unit of rounding is tolerated in most
 * position checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tasks/tutorial/OverlayFixture.h"

namespace {

using tutorialtest::OverlayTest;
using engine::Rect;
using engine::Vector2;

// Inside this namespace the name hides nothing of the engine's: the engine's screen is always
// written engine::Screen here.
struct Screen {
    int w, h;
};
// Later tests pick entries by index, so a new size belongs at the end. The ratios run from 3:4
// (1536x2048) to 9:19.5 (1080x2340, 1440x3120); 750x1334 is slightly off 9:16, which shows up as
// fractions of a unit.
constexpr Screen kScreens[] = {{1080, 1920}, {1080, 2340}, {720, 1280}, {1440, 3120}, {1536, 2048}, {750, 1334}};

std::string Name(Screen s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Reads the mask back from the bars' laid-out rectangles instead of from the arguments, so the
// tests see what is really covered on the screen.
class OverlayMask : public OverlayTest {
protected:
    // The cut-out left between the four bars, in screen pixels.
    Rect Hole() const {
        // Y grows upwards from the screen's bottom. With a 200x100 cut-out centred on 1080x1920,
        // the left bar ends at 440 and the right one starts at 640, the lower bar ends at 910 and
        // the upper one starts at 1010, which gives {440, 910, 200, 100}.
        const Rect l = ScreenRectOf("Panel_mask/Image_left"), r = ScreenRectOf("Panel_mask/Image_right");
        const Rect u = ScreenRectOf("Panel_mask/Image_up"), d = ScreenRectOf("Panel_mask/Image_down");
        return {l.x + l.width, d.y + d.height, r.x - (l.x + l.width), u.y - (d.y + d.height)};
    }
    // The top and bottom bars fill the gap between the side bars.
    void ExpectBarsClose() const {
        // Together these checks rule out gaps and overlaps: the side bars span the full height,
        // and the other two run exactly from one side bar to the other and reach the screen's top
        // and bottom edges.
        const Rect l = ScreenRectOf("Panel_mask/Image_left"), r = ScreenRectOf("Panel_mask/Image_right");
        const Rect u = ScreenRectOf("Panel_mask/Image_up"), d = ScreenRectOf("Panel_mask/Image_down");
        const float sh = static_cast<float>(engine::Screen::Height());
        EXPECT_NEAR(l.height, sh, 0.5f);
        EXPECT_NEAR(r.height, sh, 0.5f);
        for (Rect bar : {u, d}) {
            EXPECT_NEAR(bar.x, l.x + l.width, 0.5f);
            EXPECT_NEAR(bar.x + bar.width, r.x, 0.5f);
        }
        EXPECT_NEAR(u.y + u.height, sh, 0.5f);
        EXPECT_NEAR(d.y, 0, 0.5f);
    }
};

// A control's rectangle, looked up and handed back to the mask, leaves a cut-out exactly over
// the control and puts the finger at its centre, whatever the screen and the control's pivot.
TEST_F(OverlayMask, CentredCutOutLiesOverTheControlOnEveryScreen) {
    // Off-centre pivots catch a mix-up of pivot and centre: with size 160x160 and pivot {0, 0},
    // the centre lies 80 units right of and above the pivot.
    struct Case {
        Vector2 at, size, pivot;
    } cases[] = {
        {{0, 0}, {200, 100}, {0.5f, 0.5f}},
        {{-300, 600}, {160, 160}, {0, 0}},
        {{350, -700}, {300, 90}, {1, 1}},
        {{120, 40}, {420, 250}, {0.2f, 0.8f}},
    };
    for (Screen s : kScreens) {
        engine::Screen::SetSize(s.w, s.h);
        tutorial->m_dialog = {};
        Overlay();
        for (const Case& c : cases) {
            SCOPED_TRACE(Name(s) + " control at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
            auto& control = Control("Button", c.at, c.size, c.pivot);
            // Measured straight from the control, so the expected cut-out does not depend on
            // GetUIRect or SetMask.
            const Rect want = engine::RectTransform::ScreenRectOf(control);
            const auto rect = tutorial->GetUIRect(engine::Ref<engine::SceneObject>(&control));
            tutorial->SetMask(rect, true, true, 0.5f);
            const Rect hole = Hole();
            EXPECT_NEAR(hole.x, want.x, 0.5f);
            EXPECT_NEAR(hole.y, want.y, 0.5f);
            EXPECT_NEAR(hole.width, want.width, 0.5f);
            EXPECT_NEAR(hole.height, want.height, 0.5f);
            ExpectBarsClose();
            const Vector2 finger = Centre(ScreenRectOf("Panel_mask/Image_touch"));
            EXPECT_NEAR(finger.x, want.x + want.width / 2, 0.5f);
            EXPECT_NEAR(finger.y, want.y + want.height / 2, 0.5f);
            EXPECT_TRUE(Node("Panel_mask/Image_touch")->ActiveSelf());
            EXPECT_FLOAT_EQ(Node("Panel_mask/Image_up")->GetComponent<engine::Image>()->color.a, 0.5f);
            // Removed at once, so that the next case does not leave two controls named "Button" in
            // the scene.
            engine::SceneObject::DestroyImmediate(&control);
        }
    }
}

// Bars in overlay units: a centred rectangle and one given by its edges on a 1920-high
// reference, on screens of several heights.
TEST_F(OverlayMask, BarsInOverlayUnits) {
    // When centred, rect is centre x, centre y, width, height; otherwise it is the left, right,
    // top and bottom margins. On 1080x2340 the first case gives 540 - 100 = 440 at each side and
    // 1170 - 50 = 1120 above and below. In edge form the 420 units beyond 1920 go to the upper
    // bar: 1670 + 420 = 2090. That cut-out runs from 150 to 250, so the finger sits at 200 - 1170
    // = -970.
    struct Case {
        Screen screen;
        bool centred;
        float rect[4];
        float left, right, up, down, fingerX, fingerY;
    } cases[] = {
        {{1080, 2340}, true, {0, 0, 200, 100}, 440, 440, 1120, 1120, 0, 0},
        {{1080, 2340}, false, {770, 90, 1670, 150}, 770, 90, 2090, 150, 340, -970},
        {{1080, 1920}, false, {770, 90, 1670, 150}, 770, 90, 1670, 150, 340, -760},
        {{720, 1280}, true, {-200, 300, 100, 60}, 290, 690, 630, 1230, -200, 300},
        {{1440, 3120}, false, {0, 0, 0, 0}, 0, 0, 420, 0, 0, -210},
        {{750, 1334}, true, {540, 960, 0, 0}, 1080, 0, 0.48f, 1920.48f, 540, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.screen) + (c.centred ? " centred " : " edges ") + std::to_string(c.rect[0]));
        engine::Screen::SetSize(c.screen.w, c.screen.h);
        tutorial->m_dialog = {};
        Overlay();
        tutorial->SetMask({c.rect[0], c.rect[1], c.rect[2], c.rect[3]}, c.centred, true, 0);
        const float px = Px();
        EXPECT_NEAR(ScreenRectOf("Panel_mask/Image_left").width / px, c.left, 0.5f);
        EXPECT_NEAR(ScreenRectOf("Panel_mask/Image_right").width / px, c.right, 0.5f);
        EXPECT_NEAR(ScreenRectOf("Panel_mask/Image_up").height / px, c.up, 0.5f);
        EXPECT_NEAR(ScreenRectOf("Panel_mask/Image_down").height / px, c.down, 0.5f);
        ExpectBarsClose();
        const Vector2 finger = Centre(ScreenRectOf("Panel_mask/Image_touch"));
        // The finger is expected relative to the screen's centre, hence half the size is taken off
        // before converting to units.
        EXPECT_NEAR((finger.x - c.screen.w / 2.0f) / px, c.fingerX, 0.5f);
        EXPECT_NEAR((finger.y - c.screen.h / 2.0f) / px, c.fingerY, 0.5f);
        if (!c.centred) {
            // The cut-out keeps its reference height on every screen.
            EXPECT_NEAR(Hole().height / px, 1920 - c.rect[2] - c.rect[3], 0.5f);
        }
    }
}

TEST_F(OverlayMask, ResetLeavesClearBarsMeetingAtTheCentreAndNoFinger) {
    for (Screen s : {kScreens[0], kScreens[1], kScreens[4]}) {
        SCOPED_TRACE(Name(s));
        engine::Screen::SetSize(s.w, s.h);
        tutorial->m_dialog = {};
        Overlay();
        // An off-centre, dimmed mask with a finger comes first, so the reset has something to undo
        // in each value checked below.
        tutorial->SetMask({100, 100, 300, 300}, true, true, 0.9f);
        ASSERT_TRUE(Node("Panel_mask/Image_touch")->ActiveSelf());
        tutorial->ResetMask();
        const Rect hole = Hole();
        EXPECT_NEAR(hole.width, 0, 0.5f);
        EXPECT_NEAR(hole.height, 0, 0.5f);
        EXPECT_NEAR(hole.x, s.w / 2.0f, 0.5f);
        EXPECT_NEAR(hole.y, s.h / 2.0f, 0.5f);
        for (const char* bar : {"Image_left", "Image_right", "Image_up", "Image_down"})
            EXPECT_EQ(Node(std::string("Panel_mask/") + bar)->GetComponent<engine::Image>()->color, engine::Color(0, 0, 0, 0))
                << bar;
        EXPECT_FALSE(Node("Panel_mask/Image_touch")->ActiveSelf());
        // No finger animation may stay registered once the finger is hidden.
        EXPECT_TRUE(tutorial->m_dialog->m_fingerTweens.empty());
    }
}

// A drag hint: the frame shows on the target and the finger travels from the cut-out to it.
TEST_F(OverlayMask, DragTargetGetsTheFrameAndTheFingerTravelsToIt) {
    for (Screen s : {kScreens[0], kScreens[2], kScreens[3]}) {
        SCOPED_TRACE(Name(s));
        engine::Screen::SetSize(s.w, s.h);
        tutorial->m_dialog = {};
        Overlay();
        auto& tile = Control("Tile", {-300, -200}, {150, 150});
        // With pivot {0, 1} the slot's centre lies 90 units right of and below its pivot, so a
        // frame or finger aimed at the pivot would fail.
        auto& slot = Control("Slot", {250, 400}, {180, 180}, {0, 1});
        const auto from = tutorial->GetUIRect(engine::Ref<engine::SceneObject>(&tile));
        tutorial->SetMask(from, true, true, 0.9f, engine::Ref<engine::SceneObject>(&slot));
        const Vector2 slotCentre = Centre(engine::RectTransform::ScreenRectOf(slot));
        engine::SceneObject* frame = Node("Panel_mask/Image_highLightUI");
        ASSERT_TRUE(frame->ActiveSelf());
        const Vector2 frameCentre = Centre(engine::RectTransform::ScreenRectOf(*frame));
        EXPECT_NEAR(frameCentre.x, slotCentre.x, 0.5f);
        EXPECT_NEAR(frameCentre.y, slotCentre.y, 0.5f);
        EXPECT_TRUE(Node("Panel_mask/Image_touch/Image_arrow")->ActiveSelf());
        // After its fade-in (0.2 s) and its move (1 s) the fingertip is on the target, even with
        // the game paused.
        engine::Time::SetTimeScale(0);
        // The time scale is 0 here, so the finger arrives only if its animation runs on unscaled
        // time.
        world.Seconds(1.2);
        // The finger's pivot is its tip, so that point is compared, not the image's centre.
        const engine::Vector3 tip = Node("Panel_mask/Image_touch/Image_finger")->GetComponent<engine::RectTransform>()->PivotWorldPosition();
        EXPECT_NEAR(tip.x, slotCentre.x, 2.0f);
        EXPECT_NEAR(tip.y, slotCentre.y, 2.0f);
        // The time scale is global and has to be restored before the next screen's run.
        engine::Time::SetTimeScale(1);
        tutorial->ResetMask();
        EXPECT_FALSE(frame->ActiveSelf());
        engine::SceneObject::DestroyImmediate(&tile);
        engine::SceneObject::DestroyImmediate(&slot);
    }
}

// Overlay() is deliberately not called, so m_dialog is empty throughout. The extra steps would
// reveal an overlay that one of the calls had requested and that arrived later.
TEST_F(OverlayMask, MaskCallsWithoutAnOverlayChangeNothing) {
    EXPECT_FALSE(tutorial->SetMask(0, 0, 0, 0, true, {10, 10}, 0.5f));
    tutorial->SetMask({0, 0, 100, 100}, true, true, 0.5f);
    tutorial->ResetMask();
    EXPECT_FALSE(tutorial->m_dialog);
    world.Step(3);
    EXPECT_FALSE(tutorial->m_dialog);
}

}  // namespace

namespace {

// The reception counter's highlight: the counter draws over the dim, the window opens, and
// both go again when it is switched off.
TEST_F(OverlayMask, ReceptionHighlightComesAndGoes) {
    // The control carries no canvas of its own choosing here; the one checked below is looked up
    // only after the highlight is on.
    auto& reception = Control("NumberOfReception", {0, 700}, {200, 80});
    Overlay(true);
    tutorial->SetRoleAndNumHighlight(true);
    engine::Canvas* own = reception.GetComponent<engine::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingOrder, 100);
    EXPECT_TRUE(Node("Panel_mask/UnMask")->ActiveSelf());
    EXPECT_FLOAT_EQ(Node("Panel_mask/Image_left")->GetComponent<engine::Image>()->color.a, 0.9f);
    EXPECT_FALSE(Node("Panel_mask/Image_touch")->ActiveSelf());
    tutorial->SetRoleAndNumHighlight(false);
    // Looked up again because the canvas component itself must be gone, not merely have its
    // sorting override switched off.
    EXPECT_EQ(reception.GetComponent<engine::Canvas>(), nullptr);
    EXPECT_FALSE(Node("Panel_mask/UnMask")->ActiveSelf());
}

}  // namespace
