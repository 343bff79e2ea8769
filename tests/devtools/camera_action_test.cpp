// The editor's free camera: the angle fold, the wheel zoom, turning with the pitch held between
// its limits, and moving along the level axes with the frame time as the time scale gives it.
#include <gtest/gtest.h>

#include "devtools/CameraAction.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/core/CoreWorld.h"

namespace {

using engine::InputInjector;

// Builds one orthographic camera pitched 30 degrees down with the camera action on the same
// object. Each test then injects input, steps the world and reads the camera or the transform
// back.
class FreeCameraTest : public ::testing::Test {
protected:
    FreeCameraTest() {
        engine::Screen::SetSize(800, 600);
        // Lives until the constructor ends, so the tag, the angles and the projection are all
        // written while it is in force.
        engine::Engine::DeferAwake defer;
        auto& o = engine::SceneObject::Create("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetEulerAngles({30, 0, 0});
        camera = &o.AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 20;
        free = &o.AddComponent<CameraAction>();
    }
    ~FreeCameraTest() override {
        // Injected input and the time scale are static state that outlives the fixture, so a test
        // that stops early must not leave a held button or a changed pace to the next one.
        InputInjector::Reset();
        engine::Time::SetTimeScale(1);
    }
    // Declared first, so the world exists before the constructor body creates objects in it and
    // goes only after the destructor body has run.
    coretest::CoreWorld world;
    engine::Camera* camera = nullptr;
    CameraAction* free = nullptr;
};

TEST(FreeCameraAngles, FoldAbove180) {
    // The fold starts strictly above 180: 180 stays as it is, while 181 becomes 181 - 360 = -179.
    const std::pair<float, float> cases[] = {{0, 0}, {180, 180}, {181, -179}, {350, -10}, {90, 90}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(CameraAction::ChechAngle(in), out) << in;
}

TEST_F(FreeCameraTest, TheWheelZoomsByFiveTimesItsAxis) {
    world.Step();
    InputInjector::Scroll({0, 2});
    world.Step();
    // The zoom subtracts five times the wheel: 20 - 5 * 2 = 10. In perspective below, the same
    // rule acts on the field of view: 60 - 5 * (-1) = 65.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
    camera->orthographic = false;
    camera->fieldOfView = 60;
    InputInjector::Scroll({0, -1});
    world.Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 65);
}

TEST_F(FreeCameraTest, TheRightButtonTurnsOneDegreePerPixelWithinThePitchLimits) {
    world.Step();
    struct Case {
        float dx, dy, pitch;
    };
    // A pixel of vertical travel is a degree of pitch; the limits are 10 and 89.
    for (const Case& c : {Case{40, -20, 50}, Case{0, 100, 10}, Case{0, -100, 89}}) {
        SCOPED_TRACE(c.dy);
        // Each case starts from the same angles, or the turn of the case before would add to it.
        free->transform().SetEulerAngles({30, 0, 0});
        InputInjector::PointerMove({400, 300});
        InputInjector::PointerDown({400, 300}, 1);
        // The press gets a step of its own, so the travel is measured from (400, 300).
        world.Step();
        InputInjector::PointerMove({400 + c.dx, 300 + c.dy});
        world.Step();
        InputInjector::PointerUp({400 + c.dx, 300 + c.dy}, 1);
        world.Step();
        const engine::Vector3 e = free->transform().EulerAngles();
        EXPECT_NEAR(CameraAction::ChechAngle(e.x), c.pitch, 0.05f);
        EXPECT_NEAR(CameraAction::ChechAngle(e.y), c.dx, 0.05f);
    }
}

TEST_F(FreeCameraTest, TheAxesMoveAlongTheLevelDirectionsAtTheTimeScalesPace) {
    world.Step();
    struct Case {
        float timeScale;
        float step;  // the frame's time step
    };
    const float frame = 1.f / 32;
    // The step does not simply follow the scale: at 2 it is still the whole frame, 0.03125, and at
    // 0.5 it is 0.015, not the half frame of 0.015625.
    for (const Case& c : {Case{1, frame}, Case{2, frame}, Case{0.5f, 0.015f}}) {
        SCOPED_TRACE(c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        free->transform().SetPosition({0, 10, 0});
        InputInjector::KeyDown(engine::KeyCode::D);
        world.Step();
        // The release is picked up by the step at the end of the loop, so the next case starts
        // with the key up.
        InputInjector::KeyUp(engine::KeyCode::D);
        EXPECT_FLOAT_EQ(free->deltaT, c.step);
        // The speed is 5 units a second, so a step of 0.03125 moves the camera 0.15625 along x.
        const engine::Vector3 p = free->transform().Position();
        // Right stays level although the camera looks down.
        EXPECT_NEAR(p.x, 5 * c.step, 1e-4f);
        EXPECT_NEAR(p.y, 10, 1e-4f);
        EXPECT_NEAR(p.z, 0, 1e-4f);
        world.Step();
    }
}

}  // namespace
