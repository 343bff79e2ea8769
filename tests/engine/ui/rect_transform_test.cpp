/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size into a rectangle on
 * the screen, and how canvases, scale, sprites and a camera bear on it. The fixture builds a
 * canvas holding a panel at (100, 200) sized 400 x 600, and many expected numbers are offsets from
 * that panel. The tests change fields and read the result straight back without stepping the
 * world, so they also require the layout to be worked out on demand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/World.h"

using namespace engine;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>().sizeDelta = {3, 3};  // a root canvas covers the screen anyway
        panel = &SceneObject::Create("Panel", &canvas->transform());
        auto& rt = panel->AddComponent<RectTransform>();
        // With both anchors and the pivot at (0, 0), the anchored position is simply the panel's
        // lower left corner measured from the canvas's, and sizeDelta is its full size. Changing
        // these values shifts the expected numbers in the tests below.
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {100, 200};
        rt.sizeDelta = {400, 600};
    }
    testsupport::World world;
    SceneObject* canvas = nullptr;
    SceneObject* panel = nullptr;
};

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot lands at its own
// fraction of the anchor span, moved by anchoredPosition, and the lower left corner lies pivot
// times size before it. For "stretched across, pivot left" the width is 400 - 10 = 390 and x is
// 100 + 5 = 105; the pivot's height is 200 + 300 = 500, and half of 80 off that gives y = 460.
TEST_F(RectTransformTest, ScreenRectFromParentAnchorsPivotPositionAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;  // in the panel at (100, 200) sized 400 x 600
    };
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 475, 100, 50}},
        {"centred and moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {260, 455, 100, 50}},
        {"top right corner, pivot top right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 30}, {460, 770, 40, 30}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220, 380, 560}},
        {"stretched across, pivot left", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {5, 0}, {-10, 80}, {105, 460, 390, 80}},
        {"bottom strip", {0, 0}, {1, 0.25f}, {0.5f, 0}, {0, 0}, {0, 0}, {100, 200, 400, 150}},
    };
    SceneObject& child = SceneObject::Create("Child", &panel->transform());
    auto& rt = child.AddComponent<RectTransform>();
    // One child serves all cases, so each must set all five fields or it would inherit values from
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        EXPECT_EQ(rt.ScreenRect(), c.expected);
        EXPECT_EQ(rt.RectSize(), (Vector2{c.expected.width, c.expected.height}));
    }
}

TEST_F(RectTransformTest, CanvasCoversTheScreenAndPlainObjectsTakeTheirParentsRect) {
    EXPECT_EQ(RectTransform::ScreenRectOf(*canvas), (Rect{0, 0, 1080, 1920}));
    SceneObject& plain = SceneObject::Create("Plain", &panel->transform());
    EXPECT_EQ(RectTransform::ScreenRectOf(plain), (Rect{100, 200, 400, 600}));
    SceneObject& below = SceneObject::Create("Below", &plain.transform());
    auto& rt = below.AddComponent<RectTransform>();
    // Anchors and pivot keep their defaults, which the result shows to be the centre: the panel's
    // middle is (300, 500), and half of 10 off each way gives (295, 495).
    rt.sizeDelta = {10, 10};
    EXPECT_EQ(rt.ScreenRect(), (Rect{295, 495, 10, 10}));
    // The local rectangle is measured from the object's own pivot, so a centred pivot puts its
    // corner at minus half the size.
    EXPECT_EQ(rt.LocalRect(), (Rect{-5, -5, 10, 10}));
}

// Scale leaves the layout alone but scales what is drawn, about each scaled object's pivot,
// the whole of what a scaled object holds; 0 anywhere above leaves nothing to draw.
TEST_F(RectTransformTest, ScaleChangesTheDrawnRectangleNotTheLayout) {
    SceneObject& child = SceneObject::Create("Child", &panel->transform());
    auto& rt = child.AddComponent<RectTransform>();
    rt.sizeDelta = {100, 50};  // centred in the panel: (250, 475) 100 x 50
    SceneObject& image = SceneObject::Create("Image", &child.transform());
    image.AddComponent<RectTransform>().sizeDelta = {20, 10};  // (290, 495) 20 x 10
    Image& graphic = image.AddComponent<Image>();
    struct Case {
        const char* name;
        Vector3 panelScale, childScale;
        Rect drawn;
    };
    // For "both", the child doubles the image about (300, 500) to (280, 490) sized 40 x 20, then
    // the panel halves that about (100, 200): x is 100 + 180 / 2 = 190 and y is 200 + 290 / 2 =
    // 345. A mirrored rectangle still has a positive width, and as the image is centred on the
    // child it equals the unscaled one.
    const std::vector<Case> cases = {
        {"unscaled", {1, 1, 1}, {1, 1, 1}, {290, 495, 20, 10}},
        {"child doubled about its centre", {1, 1, 1}, {2, 2, 1}, {280, 490, 40, 20}},
        {"panel halved about its bottom left corner", {0.5f, 0.5f, 1}, {1, 1, 1}, {195, 347.5f, 10, 5}},
        {"both", {0.5f, 0.5f, 1}, {2, 2, 1}, {190, 345, 20, 10}},
        {"child hidden by scale 0", {1, 1, 1}, {0, 0, 1}, {300, 500, 0, 0}},
        {"mirrored", {1, 1, 1}, {-1, 1, 1}, {290, 495, 20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->transform().SetLocalScale(c.panelScale);
        child.transform().SetLocalScale(c.childScale);
        EXPECT_EQ(RectTransform::ScreenRectOf(image), (Rect{290, 495, 20, 10})) << "layout";
        EXPECT_EQ(graphic.ScreenRect(), c.drawn);
        EXPECT_EQ(graphic.IsShownThroughMasks(), c.drawn.width > 0);
    }
}

TEST_F(RectTransformTest, NativeSizeComesFromTheSprite) {
    SpriteAtlas atlas("ui_main");
    atlas.Add("icon_gold", {64, 48});
    EXPECT_FALSE(atlas.GetSprite("icon_missing")) << "a missing sprite is none";
    auto sprite = atlas.GetSprite("icon_gold");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->atlas, "ui_main");

    SceneObject& icon = SceneObject::Create("Icon", &panel->transform());
    auto& rt = icon.AddComponent<RectTransform>();
    auto& image = icon.AddComponent<Image>();
    image.SetNativeSize();
    EXPECT_EQ(rt.sizeDelta, (Vector2{100, 100})) << "no sprite: unchanged";
    image.sprite = sprite;
    image.SetNativeSize();
    EXPECT_EQ(rt.RectSize(), (Vector2{64, 48}));

    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.5f, 0};  // spans 200 of the panel's width
    // With the anchors 200 apart, sizeDelta is no longer the size itself: a width of 64 needs a
    // sizeDelta.x of 64 - 200 = -136. Storing the sprite's 64 there would give a width of 264.
    image.SetNativeSize();
    EXPECT_EQ(rt.RectSize(), (Vector2{64, 48}));

    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount, 1);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.fillAmount, 0);
    image.SetFillAmount(0.25f);
    EXPECT_EQ(image.fillAmount, 0.25f);
}

TEST_F(RectTransformTest, NestedCanvasSortsWithItsRootUnlessOverriding) {
    canvas->GetComponent<Canvas>()->sortingOrder = 3;
    // A canvas below another canvas is not a root, and its own order of 9 gives way to the root's
    // 3 until overrideSorting is set.
    Canvas& inner = panel->AddComponent<Canvas>();
    inner.sortingOrder = 9;
    EXPECT_FALSE(inner.IsRootCanvas());
    EXPECT_EQ(&inner.RootCanvas(), canvas->GetComponent<Canvas>());
    EXPECT_EQ(inner.EffectiveSortingOrder(), 3);
    inner.overrideSorting = true;
    EXPECT_EQ(inner.EffectiveSortingOrder(), 9);
    EXPECT_EQ(RectTransform::ScreenRectOf(*panel), (Rect{100, 200, 400, 600})) << "a nested canvas keeps its rect";
}



// A user-interface object's world position is its pivot on the screen; placing it there moves
// only the anchored position, on canvases of any scale, and a move to another parent can keep
// the place (as a dragged picture does).
TEST_F(RectTransformTest, PivotWorldPositionFollowsTheScreenAndPlacesTheRectangle) {
    struct Case {
        const char* name;
        float scale;
        Vector2 pivot;
        Vector3 expected;  // the child at (10, 20) in the panel, 40 x 60
    };
    const Case cases[] = {
        {"lower left pivot", 1, {0, 0}, {110, 220, 0}},
        {"centred pivot", 1, {0.5f, 0.5f}, {130, 250, 0}},
        {"canvas at twice the pixels", 2, {0.5f, 0.5f}, {260, 500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas outlives each case, so the scaler is added once and found again later.
        auto& scaler = canvas->GetComponent<CanvasScaler>() ? *canvas->GetComponent<CanvasScaler>()
                                                             : canvas->AddComponent<CanvasScaler>();
        scaler.scaleFactor = c.scale;
        SceneObject& child = SceneObject::Create("Child", &panel->transform());
        auto& rt = child.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = c.pivot;
        // Places the pivot so that the rectangle's corner is at (10, 20) in the panel whatever the
        // pivot: for the centre, 10 + 20 = 30 and 20 + 30 = 50, which is (130, 250) on the screen.
        // At scale 2 the panel's offset doubles along with the child's, giving (260, 500).
        rt.anchoredPosition = {10 + 40 * c.pivot.x, 20 + 60 * c.pivot.y};
        rt.sizeDelta = {40, 60};
        const Vector3 at = rt.PivotWorldPosition();
        EXPECT_FLOAT_EQ(at.x, c.expected.x);
        EXPECT_FLOAT_EQ(at.y, c.expected.y);
        EXPECT_FLOAT_EQ(at.z, 0);

        rt.SetPivotWorldPosition({at.x + 30 * c.scale, at.y - 10 * c.scale, 7});
        const Rect moved = rt.ScreenRect();
        EXPECT_FLOAT_EQ(moved.x, (110 + 30) * c.scale);
        EXPECT_FLOAT_EQ(moved.y, (220 - 10) * c.scale);
        EXPECT_FLOAT_EQ(moved.width, 40 * c.scale);

        // Under the canvas itself, at the same place.
        const Vector3 kept = rt.PivotWorldPosition();
        // The pivot is read before the move and set after it, since the anchored position counts
        // from the parent's rectangle: at scale 1 it must grow by the panel's (100, 200) for the
        // child to stay in place.
        child.transform().SetParent(&canvas->transform(), false);
        rt.SetPivotWorldPosition(kept);
        EXPECT_EQ(rt.ScreenRect(), moved);
        SceneObject::DestroyImmediate(&child);
    }
}

TEST_F(RectTransformTest, AScreenPointOnARectanglesPlane) {
    Screen::SetSize(800, 600);
    auto& onCanvas = *panel->GetComponent<RectTransform>();
    // Starts away from the answer, so that z has to be written as 0 and not just left alone.
    Vector3 world{1, 2, 3};
    // On a canvas the plane is the screen: no camera is needed.
    ASSERT_TRUE(RectTransform::ScreenPointToWorldPointInRectangle(onCanvas, {123, 45}, nullptr, world));
    EXPECT_EQ(world, (Vector3{123, 45, 0}));

    // Outside any canvas, the camera's ray meets the plane through the object, facing its
    // forward axis.
    auto& cam = SceneObject::Create("Cam").AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 3;
    cam.transform().SetPosition({0, 0, -10});
    SceneObject& board = SceneObject::Create("Board");
    auto& boardRt = board.AddComponent<RectTransform>();
    board.transform().SetPosition({0, 0, 5});
    struct Case {
        const char* name;
        Vector3 euler;  // of the board
        bool hits;
        Vector3 expected;
    };
    const Case cases[] = {
        // The right edge of an 800 x 600 screen is 4 units right at half height 3.
        {"facing the camera", {0, 0, 0}, true, {4, 0, 5}},
        {"edge on", {0, 90, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rays of an orthographic camera run parallel to its forward axis. Turned 90 degrees
        // about y, the board's plane contains that direction, so no single point is met.
        board.transform().SetEulerAngles(c.euler);
        world = {9, 9, 9};
        EXPECT_EQ(RectTransform::ScreenPointToWorldPointInRectangle(boardRt, {800, 300}, &cam, world), c.hits);
        if (c.hits) {
            EXPECT_NEAR(world.x, c.expected.x, 1e-4);
            EXPECT_NEAR(world.y, c.expected.y, 1e-4);
            EXPECT_NEAR(world.z, c.expected.z, 1e-4);
        }
    }
    // Behind the camera, and without a camera.
    board.transform().SetEulerAngles({0, 0, 0});
    // The board is now at z = -20 and the camera at z = -10 looking towards +z, so the plane could
    // only be met backwards along the ray.
    board.transform().SetPosition({0, 0, -20});
    EXPECT_FALSE(RectTransform::ScreenPointToWorldPointInRectangle(boardRt, {400, 300}, &cam, world));
    EXPECT_FALSE(RectTransform::ScreenPointToWorldPointInRectangle(boardRt, {400, 300}, nullptr, world));
}

}  // namespace
