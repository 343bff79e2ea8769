#pragma once
// A free camera for the editor: the wheel zooms, the right button turns (one pixel one degree,
// the pitch held between two limits), and the axes "Horizontal", "Vertical" and "Lengthways"
// move it along its own level right, forward and up directions.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
}

class CameraAction : public engine::Component {
public:
    float scrollWheel = 0;
    engine::Ref<engine::Camera> mCamera;
    float initialMousePosX = 0;
    float initialMousePosY = 0;
    float initialRotX = 0;
    float initialRotY = 0;
    float minRotateAngle = 10;
    float maxRotateAngle = 89;
    float panSpeed = 5;
    float deltaT = 0;
    engine::Transform* thisT = nullptr;

    void Start() override;
    void Update() override;
    static float ChechAngle(float value);
    // The raw value of an axis: +1, -1 or 0 from its two keys ("Horizontal": D and A,
    // "Vertical": up and down arrows, "Lengthways": E and Q).
    static float AxisRaw(const char* axis);
};
