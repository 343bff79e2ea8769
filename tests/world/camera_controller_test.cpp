// The map camera: its frame of positions by zoom, drag with coasting, pinch, the look-ats at
// regions, facilities and points, the return to the remembered size, following, the tutorial
// lock and the audio listener.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/world/SceneBuilderFixture.h"
#include "world/CameraController.h"

namespace {

using buildertest::Json;
using engine::InputInjector;
using engine::Vector2;
using engine::Vector3;

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A layout region with two neighbouring cells, (10, 20) and (11, 20). The look-at tests need a
// region that has a centre, and assert that it is not zero.
Json Region(const std::string& name, Json items) {
    Json r = layouttest::Region(name, false, std::move(items));
    r["AreaMeshData"] = Json::array({layouttest::Cell(10, 20, "r"), layouttest::Cell(11, 20, "r")});
    return r;
}

// Adds a camera and pointer helpers to the builder scene. Tests that don't call BuildMap run the
// camera without a ModelManager.
class CameraTest : public buildertest::SceneBuilderTest {
protected:
    // The expected numbers rest on this screen: a pixel is worth 2 * size / 1080 world units, and
    // the frame's margin uses the ratio 1920 / 1080.
    CameraTest() { engine::Screen::SetSize(1920, 1080); }
    ~CameraTest() override {
        // Both values are global and would carry over into the next test, also when an assertion
        // ends a test early.
        Tutorial::TutorialManager::IsTutorial = false;
        engine::Time::SetTimeScale(1);
    }

    // A camera looking down along the default offset, orthographic at `size`, over the map
    // square (0, 0, 0) to (200, 0, 200).
    CameraController& MakeCamera(Vector3 position = {-40, 100, -40}, float size = 20) {
        // Holds back the components' wake-up until this function returns, so the controller wakes
        // with the camera's size, its position and both map corners already set. Tests rely on
        // this when they read the remembered size straight after the call.
        engine::Engine::DeferAwake defer;
        auto& o = engine::SceneObject::Create("Main Camera");
        o.transform().SetPosition(position);
        o.transform().SetRotation(engine::Quaternion::LookRotation({118, -100, 118}));
        auto& cam = o.AddComponent<engine::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = size;
        auto& c = o.AddComponent<CameraController>();
        c.LBCornerPos = {0, 0, 0};
        c.RTCornerPos = {200, 0, 200};
        return c;
    }
    static engine::Camera& Cam(CameraController& c) { return *c.GetComponent<engine::Camera>(); }
    static Vector3 Pos(CameraController& c) { return c.transform().Position(); }

    // Builds a map with the region "room_1" (one lavatory, facility 300) and "ski_resort".
    void BuildMap() {
        // Facility 300 belongs to region id 3, which the base fixture's SceneArea row maps to
        // room_1. The tables are installed again after the row is added.
        tables.Row("SceneAreaFacility", "300", {{"regionId", "3"}});
        tables.Install();
        Layout(Json::array({Region("room_1", Json::array({layouttest::Item(100, 1000, 99, 1, "20,0,40")})),
                            Region("ski_resort", Json::array())}));
        Builder();
        world.Step(2);
    }

    // Presses, waits a frame, moves and waits another, so the camera sees the press and the
    // movement in separate frames. The pointer stays down; the caller releases it.
    void Drag(Vector2 from, Vector2 to) {
        InputInjector::PointerDown(from);
        world.Step();
        InputInjector::PointerMove(to);
        world.Step();
    }
};

TEST_F(CameraTest, FrameOfPositionsNarrowsAsTheCameraZoomsOut) {
    CameraController& c = MakeCamera();
    EXPECT_EQ(CameraController::Instance.Get(), &c);
    EXPECT_EQ(c.gameObject().Tag(), "MainCamera");
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 30);
    EXPECT_FLOAT_EQ(c.m_cameraOriginSize, 20);

    // The margin is half of (view height * 1.95 + view width), divided by 1.414. At size 20 that
    // is (78 + 71.11) / 2 / 1.414 = 52.73, so the low edge is 52.73 - 118 = -65.27 and the high
    // edge 200 - 52.73 - 118 = 29.27. A larger size gives a wider margin and a narrower frame.
    const struct {
        float size, low, high;
    } cases[] = {{20, -65.27f, 29.27f}, {30, -38.91f, 2.91f}, {10, -91.64f, 55.64f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.size);
        c.UpdateCameraSize(k.size, false);
        EXPECT_FLOAT_EQ(Cam(c).orthographicSize, k.size);
        EXPECT_NEAR(c.m_Left, k.low, 0.01f);
        EXPECT_NEAR(c.m_Back, k.low, 0.01f);
        EXPECT_NEAR(c.m_Right, k.high, 0.01f);
        EXPECT_NEAR(c.m_Front, k.high, 0.01f);
        EXPECT_FLOAT_EQ(c.m_screenToCameraRate, 2 * k.size / 1080);
    }

    // With the frame check a camera outside is put back on its edge.
    c.m_bMove = true;
    // Outside on two axes: x is beyond the right edge of 29.27 and z is below the back edge of
    // -65.27. Both are clamped, the height stays, and a move in progress is ended.
    c.transform().SetPosition({100, 100, -200});
    c.UpdateCameraSize(20, true);
    ExpectNear(Pos(c), {c.m_Right, 100, c.m_Back});
    EXPECT_FALSE(c.m_bMove);
}

// The size overshoots its limit by 2 and then returns: asking for 35 goes to 32 and settles at 30,
// asking for 5 goes to 8 and settles at 10. The camera starts at the limit itself.
TEST_F(CameraTest, SizesOutsideTheLimitsBounceBackAndTheFrameIsThatOfTheLimit) {
    const struct {
        float asked, peak, limit;
    } cases[] = {{35, 32, 30}, {5, 8, 10}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.asked);
        CameraController& c = MakeCamera({-40, 100, -40}, k.limit);
        c.UpdateCameraSize(k.asked, false);
        // The view height is that of the limit at once, before the bounce has played, so the frame
        // never follows the overshoot.
        EXPECT_NEAR(c.m_cameraViewHeight, 2 * k.limit, 1e-4f);
        // Millisecond frames, to see the turn at 0.2 s.
        float nearest = 1e9f;
        // 410 frames of a millisecond cover the way out and back. The smallest distance to the
        // peak is kept, because the peak is reached just for a moment.
        for (int f = 0; f < 410; ++f) {
            world.Engine().Step(0.001);
            nearest = std::min(nearest, std::fabs(Cam(c).orthographicSize - k.peak));
        }
        EXPECT_LT(nearest, 0.02f);
        EXPECT_FLOAT_EQ(Cam(c).orthographicSize, k.limit);
        engine::SceneObject::Destroy(&c.gameObject());
        // Destroy takes effect with the next frame, so the old camera is gone before the second
        // case makes its own.
        world.Step();
    }
}

TEST_F(CameraTest, DragOfMoreThanThreePixelsMovesTheCameraAndCoastsAfterRelease) {
    CameraController& c = MakeCamera();
    const Vector3 start = Pos(c);

    // The threshold compares squared distances: 3 pixels give 9, which is not enough, while the
    // later drag of (4, 3) gives 16 + 9 = 25.
    Drag({500, 500}, {503, 500});  // 9 square pixels: still a tap
    world.Step(5);
    EXPECT_FALSE(c.m_bMove);
    EXPECT_EQ(Pos(c), start);
    InputInjector::PointerUp({503, 500});
    world.Step();

    Drag({500, 500}, {504, 503});
    EXPECT_TRUE(c.m_bMove);
    const float rate = 40.0f / 1080;
    // The camera moves against the pointer, so the map seems to stick to the finger. At size 20 a
    // pixel is 40 / 1080 = 0.037 units; 4 pixels across give -0.148 along the right direction, and
    // 3 pixels up give -0.217 along the forward one, where 1.95 makes up for the tilted view.
    const Vector3 target = start + c.m_dragRightDir * (-4 * rate) + c.m_dragForwardDir * (-rate * 1.95f * 3);
    ExpectNear(c.m_dragTargetPos, target);
    // Each frame's step of 0.1 s starts afresh, so the camera closes in on the target.
    world.Step(2);
    EXPECT_GT(Vector3::Distance(Pos(c), start), 0.5f * Vector3::Distance(target, start));
    world.Step(30);
    ExpectNear(Pos(c), target);

    // A quick flick coasts on in its direction for half a second, then stops.
    InputInjector::PointerMove({520, 515});
    world.Step();
    // Taken before the release, so the coast can later be measured from the point where the drag
    // alone would have ended.
    const Vector3 flick = c.m_dragTargetPos;
    InputInjector::PointerUp({520, 515});
    world.Step();
    EXPECT_FALSE(c.m_touchDown);
    EXPECT_GT(c.speed, 0);
    // The coast lasts half a second; one frame of it has run.
    EXPECT_NEAR(c.speed, c.accel / 2 - c.accel * static_cast<float>(world.FrameTime()), 1e-3f);
    world.Step(16);
    EXPECT_FALSE(c.m_bMove);
    const Vector3 rest = Pos(c);
    // Direction of the last drag step. The camera has to come to rest further along it than the
    // drag target, and on the same line.
    const Vector3 way = (flick - target).Normalized();
    EXPECT_GT(Vector3::Dot(rest - flick, way), 0.1f) << "coasted beyond the drag";
    EXPECT_NEAR((rest - target).Normalized().x, way.x, 0.01f);
    world.Step(3);
    EXPECT_EQ(Pos(c), rest);
}

TEST_F(CameraTest, DragStopsAtTheFrameAndAPressOverTheInterfaceDoesNotDrag) {
    CameraController& c = MakeCamera();
    // 3500 pixels ask for 3500 * 40 / 1080, about 130 units, along the right direction, far more
    // than the frame allows. The x axis ends on the right edge and z has to stay within its own
    // limits.
    Drag({500, 500}, {-3000, 500});  // far to the left: the camera goes right
    world.Step(40);
    EXPECT_NEAR(Pos(c).x, c.m_Right, 1e-3f);
    EXPECT_GE(Pos(c).z, c.m_Back);
    EXPECT_LE(Pos(c).z, c.m_Front);
    InputInjector::PointerUp({-3000, 500});
    world.Step(20);

    auto& canvas = engine::SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& panel = engine::SceneObject::Create("Panel", &canvas.transform());
    panel.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
    panel.AddComponent<engine::Image>();
    world.Step();
    const Vector3 before = Pos(c);
    InputInjector::PointerMove({960, 540});
    world.Step();
    // The press lands on the panel in the middle of the screen and the pointer then leaves it for
    // (1200, 700). Where the press began decides, so the camera stays still although the drag ends
    // off the panel.
    Drag({960, 540}, {1200, 700});
    world.Step(5);
    EXPECT_FALSE(c.m_touchDown);
    EXPECT_EQ(Pos(c), before);
}

// Guards against a drag that still uses the scale and frame of the size before a scripted zoom.
// The right edge is about 50.4 at size 12 and 8.2 at size 28, while the starting size of 20 would
// give 29.3.
TEST_F(CameraTest, AfterAScriptedZoomADragFollowsTheNewSizeAndStaysInItsFrame) {
    for (float size : {12.0f, 28.0f}) {
        SCOPED_TRACE(size);
        CameraController& c = MakeCamera();
        c.SetTargetPos({100, 0, 100}, size, {}, false);
        // The scripted move takes a second. Both asserts below make sure it is over, since the
        // drag is to start from a resting camera.
        world.Seconds(1.1);
        ASSERT_FLOAT_EQ(Cam(c).orthographicSize, size);
        ASSERT_FALSE(c.m_movingToTarget);
        const Vector3 start = Pos(c);

        Drag({500, 500}, {504, 503});
        const float rate = 2 * size / 1080;
        ExpectNear(c.m_dragTargetPos, start + c.m_dragRightDir * (-4 * rate) + c.m_dragForwardDir * (-rate * 1.95f * 3));
        const float margin = (2 * size * 1.95f + 2 * size * 1920 / 1080) * 0.5f / 1.414f;
        EXPECT_NEAR(c.m_Left, margin - 118, 1e-3f);
        EXPECT_NEAR(c.m_Right, 200 - margin - 118, 1e-3f);
        EXPECT_NEAR(c.m_Front, 200 - margin - 118, 1e-3f);

        InputInjector::PointerMove({-30000, 500});  // far to the left: the camera goes right
        world.Step(40);
        EXPECT_NEAR(Pos(c).x, 200 - margin - 118, 1e-3f) << "held at the frame of the size it shows";
        InputInjector::PointerUp({-30000, 500});
        world.Step(20);
        // Removed at once, without waiting for a frame, so the next size starts with a camera of
        // its own.
        engine::SceneObject::DestroyImmediate(&c.gameObject());
    }
}

TEST_F(CameraTest, PinchZoomsByTheChangeOfTheSquaredFingerDistance) {
    CameraController& c = MakeCamera();
    InputInjector::TouchBegin(0, {500, 500});
    InputInjector::TouchBegin(1, {690, 500});
    world.Step();  // both fingers down, none moved
    // The zero vector stands for "no pinch remembered".
    EXPECT_EQ(c.m_vFingerPoint1, Vector3{});
    InputInjector::TouchMove(1, {700, 500});
    world.Step();  // the first pinch frame only remembers the fingers
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 20);
    EXPECT_EQ(c.m_vFingerPoint2, (Vector3{700, 500, 0}));

    InputInjector::TouchMove(1, {500 + std::sqrt(50000.0f), 500});
    world.Step();
    // The finger distance grows from 200 to the root of 50000, so its square grows from 40000 to
    // 50000. That change of 10000 times 0.1 and 0.01 gives 10 size units per second, scaled by the
    // frame's time.
    const float expected = 20 - 10000 * 0.1f * 0.01f * static_cast<float>(world.FrameTime());
    EXPECT_NEAR(Cam(c).orthographicSize, expected, 1e-3f);  // spreading zooms in
    EXPECT_NEAR(c.m_cameraViewHeight, 2 * expected, 1e-3f);
    EXPECT_FALSE(c.m_touchDown) << "the first finger's press is no drag";

    // A wide spread stops at the smallest size, without the bounce.
    InputInjector::TouchMove(1, {5000, 500});
    world.Step();
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 10);
    // Enough frames for a bounce to show, had the pinch started one as UpdateCameraSize does for
    // sizes past the limit.
    world.Step(13);
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 10);

    // Fingers that hold still change nothing; lifting one forgets the pinch.
    world.Step();
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 10);
    InputInjector::TouchEnd(1, {5000, 500});
    world.Step();
    world.Step();
    // Forgotten points make the next pinch start by remembering its fingers again, so it can't
    // jump by the distance to an old pair.
    EXPECT_EQ(c.m_vFingerPoint1, Vector3{});
}

TEST_F(CameraTest, WhileTheTutorialRunsDragAndPinchDoNothingButScriptedMovesWork) {
    // Set before the camera wakes: with the tutorial running, index 0 would open the camera on the
    // first step's view.
    GlobalDataManater::Instance().TutorialIndex = 3;
    CameraController& c = MakeCamera();
    Tutorial::TutorialManager::IsTutorial = true;
    const Vector3 start = Pos(c);
    Drag({500, 500}, {700, 700});
    world.Step(5);
    EXPECT_EQ(Pos(c), start);
    InputInjector::PointerUp({700, 700});
    InputInjector::TouchBegin(0, {500, 500});
    InputInjector::TouchBegin(1, {600, 500});
    world.Step();
    InputInjector::TouchMove(1, {900, 500});
    world.Step();
    // The second movement is the one that counts, since a pinch's first frame just remembers the
    // fingers. The squared distance goes from 160000 to 1000000 here, which would zoom visibly if
    // the lock failed.
    InputInjector::TouchMove(1, {1500, 500});
    world.Step();
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 20);
    InputInjector::TouchEnd(0, {500, 500});
    InputInjector::TouchEnd(1, {1500, 500});

    int done = 0;
    // Scripted moves go past the lock, and the callback runs exactly once, on arrival.
    c.SetTargetPos({10, 0, 10}, 30, [&] { ++done; }, false);
    world.Seconds(1.1);
    EXPECT_EQ(done, 1);
    ExpectNear(Pos(c), Vector3{10, 0, 10} + c.offset);
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 30);
}

TEST_F(CameraTest, TheTutorialsFirstStepOpensOnItsOwnView) {
    // Both tutorial values have to be in place before MakeCamera, because the view is chosen while
    // the controller wakes. It then replaces the position and size given to MakeCamera.
    Tutorial::TutorialManager::IsTutorial = true;
    GlobalDataManater::Instance().TutorialIndex = 0;
    CameraController& c = MakeCamera();
    EXPECT_EQ(Pos(c), (Vector3{-3, 100, -361}));
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 56);
}

TEST_F(CameraTest, LookRegionFramesTheOutlineBoxAndTwoLookAtsReturnToTheFirstSize) {
    BuildMap();
    CameraController& c = MakeCamera();
    ModelManager& b = *ModelManager::Instance;
    // A box of known size, so the framed size below doesn't depend on the cells of the layout.
    b.GetRegionColliderByName("room_1")->GetComponent<engine::BoxCollider>()->size = {30, 1, 10};
    const Vector3 centre = b.GetRegionCentreByName("room_1");
    ASSERT_NE(centre, Vector3{});

    int done = 0;
    c.LookRegion("room_1", true, [&] { ++done; }, {0, 0, 0}, 20);
    EXPECT_TRUE(c.m_movingToTarget);
    EXPECT_TRUE(c.isOpen);
    engine::Time::SetTimeScale(0);  // the look-at runs on unscaled time
    // The look-at lasts one second: at 0.9 s it is still under way, and 0.2 s later it has arrived
    // and called back.
    world.Seconds(0.9);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(c.m_movingToTarget);
    world.Seconds(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c.m_movingToTarget);
    EXPECT_NEAR(Cam(c).orthographicSize, 15.12f, 0.01f);
    // With the UI open the camera is moved aside on x and z; the shift is about 0.7 of the framed
    // size, 0.7 * 15.12 = 10.58.
    const float shift = -10.58f;
    ExpectNear(Pos(c), centre + c.centerOffset + Vector3{shift, 0, shift}, 0.01f);
    engine::Time::SetTimeScale(1);

    // A region without its outline box keeps the caller's size and gets no shift without UI.
    auto* skiBox = b.GetRegionColliderByName("ski_resort")->GetComponent<engine::BoxCollider>();
    engine::SceneObject::Destroy(skiBox);
    // The box is removed with the next frame, so the look-at must not start before it.
    world.Step();
    c.LookRegion("ski_resort", false, [&] { ++done; }, {1, 0, 2}, 25);
    world.Seconds(1.1);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 25);
    ExpectNear(Pos(c), b.GetRegionCentreByName("ski_resort") + Vector3{1, 0, 2} + c.centerOffset);

    // The return goes to the size before the first look-at; the position stays.
    const Vector3 here = Pos(c);
    // The second look-at started from 15.12, yet the return goes to 20: a look-at that follows
    // another does not overwrite the remembered size.
    c.ResetPos();
    EXPECT_FALSE(c.isOpen);
    world.Seconds(0.6);
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 20);
    EXPECT_EQ(Pos(c), here);

    // A region without a centre leaves the camera and skips the callback.
    c.LookRegion("nowhere", true, [&] { ++done; });
    EXPECT_FALSE(c.m_movingToTarget);
    world.Seconds(1.1);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Pos(c), here);
    EXPECT_FALSE(c.isOpen);
}

TEST_F(CameraTest, LookModelFramesTheFacilityRenderersButNotItsParticles) {
    BuildMap();
    CameraController& c = MakeCamera();
    engine::SceneObject* model = ModelManager::Instance->GetModelBySceneAreaFacilityID(300);
    ASSERT_TRUE(model);
    auto& body = model->AddComponent<engine::Renderer>();
    // The lid lies inside the body's box: on x it spans 0.5 to 1.5 within -3 to 3. The joint
    // bounds therefore equal the body's, and their centre is the expected one. The smoke at (50,
    // 0, 50) would pull the centre far away if it were counted.
    body.localBounds = {{0, 0.5f, 0}, {6, 1, 4}};
    auto& lid = engine::SceneObject::Create("Lid", &model->transform());
    lid.AddComponent<engine::Renderer>().localBounds = {{1, 0.5f, 0}, {1, 1, 1}};
    auto& smoke = engine::SceneObject::Create("Smoke", &model->transform());
    smoke.transform().SetLocalPosition({50, 0, 50});
    smoke.AddComponent<engine::ParticleSystem>();
    smoke.AddComponent<engine::Renderer>();
    const Vector3 centre = body.bounds().center;

    // Cleared so that the test can see the look-at store the current size of 20 again.
    c.m_cameraOriginSize = 0;
    int done = 0;
    c.LookModel(300, true, [&] { ++done; });
    EXPECT_TRUE(c.m_movingToTarget);
    world.Step();  // the framing waits a frame, then lets input move the camera again
    EXPECT_FALSE(c.m_movingToTarget);
    EXPECT_FLOAT_EQ(c.m_cameraOriginSize, 20);
    world.Seconds(0.55);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(Cam(c).orthographicSize, 11.22f, 0.01f);
    // The shift is half the framed size here, 11.22 / 2 = 5.61.
    ExpectNear(Pos(c), centre + c.centerOffset + Vector3{-5.61f, 0, -5.61f}, 0.01f);

    // No model for the id: nothing moves and the callback does not run.
    const Vector3 here = Pos(c);
    c.LookModel(399, false, [&] { ++done; });
    world.Seconds(0.6);
    EXPECT_FALSE(c.m_movingToTarget);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Pos(c), here);
}

TEST_F(CameraTest, FollowingFliesToTheTargetThenTracksItUntilATapWhenAsked) {
    CameraController& c = MakeCamera();
    auto& car = engine::SceneObject::Create("Car");
    car.transform().SetPosition({30, 0, 60});
    // The second argument asks for a press to end the following. The flight to the car counts as a
    // scripted move, and tracking begins when it is over; it also brings the size from 20 to 15.
    c.SetFollow(engine::Ref<engine::SceneObject>(car), true);
    EXPECT_TRUE(c.IsFollowing());
    EXPECT_TRUE(c.m_movingToTarget);
    world.Seconds(1.1);
    EXPECT_FALSE(c.m_movingToTarget);
    EXPECT_FLOAT_EQ(Cam(c).orthographicSize, 15);
    ExpectNear(Pos(c), Vector3{30, 0, 60} + c.centerOffset, 0.05f);

    car.transform().SetPosition({40, 0, 60});
    // Tracking closes in on the car gradually, so it gets a few seconds before the position is
    // compared.
    world.Seconds(3);
    ExpectNear(Pos(c), Vector3{40, 0, 60} + c.centerOffset, 0.05f);

    // A press stops following; the camera stays where it was.
    InputInjector::PointerDown({100, 100});
    world.Step();
    EXPECT_FALSE(c.IsFollowing());
    EXPECT_FALSE(c.ClickToStopFolow);
    InputInjector::PointerUp({100, 100});
    world.Step();
    const Vector3 here = Pos(c);
    car.transform().SetPosition({80, 0, 90});
    world.Seconds(1);
    EXPECT_EQ(Pos(c), here);

    // Without clickStop a press keeps following; no target stops it.
    c.SetFollow(engine::Ref<engine::SceneObject>(car), false);
    // Following again starts with a new flight, which is waited out so that the press falls into
    // the tracking.
    world.Seconds(1.1);
    InputInjector::PointerDown({100, 100});
    world.Step();
    EXPECT_TRUE(c.IsFollowing());
    // An empty reference is the way to stop following from code.
    c.SetFollow({});
    EXPECT_FALSE(c.IsFollowing());
}

TEST_F(CameraTest, AudioListenerSitsOnTheGroundAtTheScreenCentreTwiceASecondWhileMoving) {
    // The wall is given layer 20, and this name is what marks that layer as one to look through.
    ASSERT_TRUE(engine::Layers::Define(20, "AirWall"));
    CameraController& c = MakeCamera();
    auto& listener = engine::SceneObject::Create("audioListener", &c.transform());
    listener.transform().SetLocalPosition({});
    auto& ground = engine::SceneObject::Create("Ground");
    // Two units thick with its centre at y = -1, so the top face lies at y = 0, the height
    // expected of the listener. A ray stopped by the wall would end near y = 50 instead.
    ground.AddComponent<engine::BoxCollider>().size = {1000, 2, 1000};
    ground.transform().SetPosition({0, -1, 0});
    // An air wall across the view is looked through.
    auto& wall = engine::SceneObject::Create("Wall");
    wall.SetLayer(20);
    wall.AddComponent<engine::BoxCollider>().size = {1000, 1, 1000};
    wall.transform().SetPosition({0, 50, 0});

    auto& car = engine::SceneObject::Create("Car");
    car.transform().SetPosition({-40, 0, -40});
    // Following keeps the camera in motion without any input, and the listener is placed just
    // while the camera moves.
    c.SetFollow(engine::Ref<engine::SceneObject>(car));
    world.Seconds(1.0);  // a scripted move places nothing
    EXPECT_EQ(listener.transform().LocalPosition(), Vector3{});
    // Longer than the half second between two placements, so at least one has happened once the
    // flight is over.
    world.Seconds(0.6);
    const Vector3 at = listener.transform().Position();
    EXPECT_NEAR(at.y, 0, 1e-3f);
    const Vector3 along = (at - Pos(c)).Normalized();
    // The listener has to lie on the ray from the camera through the screen centre, not just
    // somewhere on the ground.
    ExpectNear(along, c.transform().Forward(), 1e-3f);
}

}  // namespace
