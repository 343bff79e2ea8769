#pragma once
// A camera: projection settings and the conversions between world and screen. Screen points
// are pixels from the bottom left with z the distance in front of the camera along its view
// direction (the object's forward axis). Headless runs draw nothing, but each frame's render
// phase calls the before- and after-render callbacks once per enabled camera, lowest depth
// first.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, in world units
    float fieldOfView = 60;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int cullingMask = -1;
    float depth = 0;

    // Screen width over height.
    float Aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray through a screen point, starting on the near plane.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Enabled cameras of active objects, lowest depth first.
    static std::vector<Camera*> AllCameras();

    using RenderCallback = std::function<void(Camera&)>;
    static int AddBeforeRender(RenderCallback callback);
    static int AddAfterRender(RenderCallback callback);
    static void RemoveRenderCallback(int id);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
