/*
 * Steers a camera from mouse and keys once per frame, in a fixed order: zoom, turn, pan. A
 * right-button press stores the mouse position and the camera's angles, and while the button is
 * held each frame computes the angles afresh from that start instead of adding up small steps.
 * Panning comes last, so it already follows the yaw set in the same frame.
 */
#include "devtools/CameraAction.h"

#include <cstring>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

ENGINE_COMPONENT(CameraAction, FIELD(minRotateAngle), FIELD(maxRotateAngle), FIELD(panSpeed));

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

void CameraAction::Start() {
    if (!mCamera) mCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    thisT = &transform();
}

// Maps an angle above 180 to its negative twin, so 350 becomes -10 and pitch can be compared with
// the signed limits.
float CameraAction::ChechAngle(float value) { return value > 180 ? value - 360 : value; }

float CameraAction::AxisRaw(const char* axis) {
    struct Keys {
        const char* name;
        KeyCode plus, minus;
    };
    static const Keys axes[] = {{"Horizontal", KeyCode::D, KeyCode::A},
                                {"Vertical", KeyCode::UpArrow, KeyCode::DownArrow},
                                {"Lengthways", KeyCode::E, KeyCode::Q}};
    for (const Keys& k : axes)
        if (std::strcmp(k.name, axis) == 0) return (Input::GetKey(k.plus) ? 1.f : 0.f) - (Input::GetKey(k.minus) ? 1.f : 0.f);
    // An unknown axis name counts as no input.
    return 0;
}

void CameraAction::Update() {
    if (!thisT) thisT = &transform();
    engine::Camera* camera = mCamera.Get();
    // Zoom.
    scrollWheel = Input::MouseScrollDelta().y;
    if (camera && scrollWheel != 0 && !engine::EventSystem::IsPointerOverUI()) {
        if (camera->orthographic) camera->orthographicSize += -5 * scrollWheel;
        else camera->fieldOfView += -5 * scrollWheel;
    }
    // Turn.
    const Vector3 mouse = Input::MousePosition();
    if (Input::GetMouseButtonDown(1)) {
        initialMousePosX = mouse.x;
        initialMousePosY = mouse.y;
        const Vector3 euler = thisT->EulerAngles();
        // The names follow the mouse axes: X holds the yaw, Y the pitch.
        initialRotX = euler.y;
        initialRotY = ChechAngle(euler.x);
    }
    if (Input::GetMouseButton(1)) {
        float pitch = initialRotY + (initialMousePosY - mouse.y) - 0.1f * initialRotY / engine::Screen::Height();
        const float yaw = initialRotX + (mouse.x - initialMousePosX) + 0.1f * initialRotX / engine::Screen::Width();
        // Past a limit the stored start shifts by the overshoot, so the pitch answers as soon as
        // the mouse turns back. With a limit of 89 and a pitch of 95 the start drops by 6.
        if (pitch > maxRotateAngle) {
            initialRotY -= pitch - maxRotateAngle;
            pitch = maxRotateAngle;
        } else if (pitch < minRotateAngle) {
            initialRotY += minRotateAngle - pitch;
            pitch = minRotateAngle;
        }
        thisT->SetEulerAngles({pitch, yaw, 0});
    }
    // Pan.
    const float scale = engine::Time::TimeScale();
    const float dt = engine::Time::DeltaTime();
    // A scale of 2 with a step of 0.04 gives 0.02. Below 1, a paused 0 included, a fixed step
    // keeps the camera movable.
    deltaT = scale == 1 ? dt : scale > 1 ? dt / scale : 0.015f;
    const engine::Quaternion level = engine::Quaternion::Euler({0, thisT->EulerAngles().y, 0});
    const std::pair<const char*, Vector3> axes[] = {
        {"Horizontal", Vector3::Right()}, {"Vertical", Vector3::Forward()}, {"Lengthways", Vector3::Up()}};
    for (const auto& [axis, direction] : axes) {
        const float value = AxisRaw(axis);
        if (value == 0) continue;
        // The level direction in the camera's own frame, moved along in that frame.
        const Vector3 world = level * direction;
        // The inverse rotation followed by the local rotation leaves the step in the parent's
        // space, where LocalPosition is measured.
        const Vector3 own = thisT->Rotation().Inverse() * world;
        thisT->SetLocalPosition(thisT->LocalPosition() + thisT->LocalRotation() * (own * (panSpeed * deltaT * value)));
    }
}
