/*
 * Checks how a camera maps between world and screen, how the main camera is picked and when render
 * callbacks run. The projection tests place a camera, read a screen point or ray from it and
 * compare the result with figures worked out by hand or with the point they started from. They
 * count on a screen of 1080 by 1920 pixels, a setting reached through static calls, so a test that
 * changes it has to put it back. The last two tests step the world so that destruction and
 * rendering take place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/World.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

// Compares axis by axis with non-fatal checks, so one run reports every axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    // The scene object holds the camera; the returned reference is good only while that object
    // lives.
    Camera& MakeCamera(const std::string& name, Vector3 at, Vector3 euler) {
        Camera& c = SceneObject::Create(name).AddComponent<Camera>();
        c.transform().SetPosition(at);
        c.transform().SetEulerAngles(euler);
        return c;
    }
    testsupport::World world;
};

TEST_F(CameraTest, OrthographicScreenCornersAndCentre) {
    // The expected pixels are fixed numbers for this portrait size, so any other size ends the
    // test here.
    ASSERT_EQ(Screen::Width(), 1080);
    ASSERT_EQ(Screen::Height(), 1920);
    Camera& cam = MakeCamera("cam", {0, 0, -10}, {0, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // orthographicSize is half the visible height, which makes the half width 5 * 0.5625 = 2.8125
    // units.
    float halfWidth = 5 * 1080.0f / 1920.0f;
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
    // Screen z is the distance along the view from the camera itself, not from the near plane: z =
    // 3 seen from z = -10 reads 13.
    ExpectNear(cam.WorldToScreenPoint({halfWidth, 5, 3}), {1080, 1920, 13});
    ExpectNear(cam.WorldToScreenPoint({-halfWidth, -5, 0}), {0, 0, 10});
    Ray r = cam.ScreenPointToRay(Vector2{1080, 0});
    ExpectNear(r.direction, {0, 0, 1});
    // Pixel (1080, 0) is the lower right corner, and the ray starts on the near plane there.
    ExpectNear(r.origin, {halfWidth, -5, -10 + cam.nearClipPlane});
}

TEST_F(CameraTest, PerspectiveEdgesFollowTheFieldOfView) {
    Camera& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90;  // half height equals the distance
    ExpectNear(cam.WorldToScreenPoint({0, 4, 4}), {540, 1920, 4});
    // The field of view is vertical, so at distance 4 the right edge lies at 4 * 0.5625 = 2.25.
    ExpectNear(cam.WorldToScreenPoint({4 * 0.5625f, 0, 4}), {1080, 960, 4});
    Ray r = cam.ScreenPointToRay(Vector2{540, 1920});
    ExpectNear(r.direction, Vector3{0, 1, 1}.Normalized());
}

TEST_F(CameraTest, WorldScreenRoundTripsAndRaysPassThroughThePoint) {
    struct Case {
        const char* name;
        bool ortho;
        Vector3 position, euler;
    };
    // The map camera looks down at the ground from above, turned towards the map.
    const std::vector<Case> cases = {
        {"ortho looking down", true, {-118, 100, -118}, {35, 45, 0}},
        {"perspective looking down", false, {-118, 100, -118}, {35, 45, 0}},
        {"perspective rolled", false, {3, -2, 7}, {-10, 200, 30}},
    };
    const std::vector<Vector3> points = {{0, 0, 0}, {10, 0, -5}, {-20, 3, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = MakeCamera(c.name, c.position, c.euler);
        cam.orthographic = c.ortho;
        cam.orthographicSize = 20;
        for (Vector3 p : points) {
            Vector3 s = cam.WorldToScreenPoint(p);
            ExpectNear(cam.ScreenToWorldPoint(s), p, 2e-3f);
            Ray ray = cam.ScreenPointToRay(s);
            // The point lies on the ray, ahead of its origin (within single precision over
            // a distance of some 200 units).
            Vector3 toPoint = p - ray.origin;
            float along = Vector3::Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0);
            // Taking away the part along the ray leaves the point's distance from it. The
            // allowance grows with the length: at 200 units it is 0.001 + 0.004 = 0.005.
            EXPECT_NEAR((toPoint - ray.direction * along).Magnitude(), 0, 1e-3f + 2e-5f * along);
            // Orthographic rays are parallel whatever the pixel; perspective ones fan out.
            if (c.ortho) ExpectNear(ray.direction, cam.transform().Forward());
        }
        // The screen centre looks along the camera's forward axis.
        ExpectNear(cam.ScreenPointToRay(Vector2{540, 960}).direction, cam.transform().Forward());
    }
}

TEST_F(CameraTest, ScreenSizeIsASetting) {
    Camera& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam.orthographic = true;
    Screen::SetSize(1920, 1080);
    EXPECT_NEAR(cam.Aspect(), 1920.0f / 1080.0f, 1e-6f);
    ExpectNear(cam.WorldToScreenPoint({0, 0, 1}), {960, 540, 1});
    // A zero width is refused as a whole: the log tells of it and the width stays 1920.
    Screen::SetSize(0, 100);
    EXPECT_TRUE(world.Log().Contains("screen size 0x100 refused"));
    EXPECT_EQ(Screen::Width(), 1920);
    // Puts back the portrait size that the other tests' pixel figures rest on.
    Screen::SetSize(1080, 1920);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& other = MakeCamera("ui", {}, {});
    Camera& main = MakeCamera("main", {}, {});
    main.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    other.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &other);
    // Enabling main again places it behind other, although main was tagged first.
    main.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &other) << "enabled earlier";
    SceneObject::Destroy(&other.gameObject());
    world.Step();
    EXPECT_EQ(Camera::Main(), &main);
    // Among tagged cameras the lowest depth comes first, whenever it was enabled.
    Camera& low = MakeCamera("low", {}, {});
    low.gameObject().SetTag("MainCamera");
    // main keeps its default depth, so -1 and 1 test low on either side of it.
    low.depth = -1;
    EXPECT_EQ(Camera::Main(), &low);
    low.depth = 1;
    EXPECT_EQ(Camera::Main(), &main);
}

TEST_F(CameraTest, RenderCallbacksRunOncePerFramePerCameraByDepth) {
    std::vector<std::string> calls;
    Camera& high = MakeCamera("high", {}, {});
    high.depth = 5;
    Camera& low = MakeCamera("low", {}, {});
    low.depth = -1;
    int before = Camera::AddBeforeRender([&](Camera& c) { calls.push_back("before " + c.name()); });
    int after = Camera::AddAfterRender([&](Camera& c) { calls.push_back("after " + c.name()); });
    world.Step();
    // Both callbacks finish for one camera before the next begins, and depth decides over creation
    // order.
    EXPECT_EQ(calls, (std::vector<std::string>{"before low", "after low", "before high", "after high"}));

    calls.clear();
    low.gameObject().SetActive(false);
    Camera::RemoveRenderCallback(after);
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"before high"}));

    calls.clear();
    // The exception must stay inside its callback: both frames still run, with one log entry for
    // each.
    Camera::AddAfterRender([](Camera&) { throw std::runtime_error("boom"); });
    world.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"before high", "before high"}));
    EXPECT_EQ(world.Log().Count("after-render callback"), 2u);
    // This callback refers to the local calls, so it has to go before the test returns.
    Camera::RemoveRenderCallback(before);
}

}  // namespace
