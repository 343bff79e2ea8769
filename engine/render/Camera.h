#pragma once
// A camera: projection settings and the conversions between world and screen. Screen points
// are pixels from the bottom left with z the distance in front of the camera along its view
// direction (the object's forward axis). Headless runs draw nothing, but each frame's render
// phase calls the before- and after-render callbacks once per enabled camera, lowest depth
// first. Between the two, the command buffers attached to the camera run, event by event
// in drawing order and in the order they were attached.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"
#include "engine/render/CameraEvent.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class CommandBuffer;

class Camera : public Component {
public:
    Camera() = default;
    // A copy has the settings and target texture, and none of the attached command buffers.
    Camera(const Camera& o);

    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, in world units
    float fieldOfView = 60;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int cullingMask = -1;
    float depth = 0;
    // Where the camera draws; nullptr: the screen.
    std::shared_ptr<RenderTexture> targetTexture;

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

    // Attaching a buffer twice at the same event runs it once.
    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraEvent event);
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent event) const;
    int commandBufferCount() const;

    // What command buffers drew straight to this camera (without a target texture) in its last
    // render; nothing else is drawn headless.
    const std::vector<DrawRecord>& FrameDraws() const { return frameDraws_; }
    void ClearFrameDraws() { frameDraws_.clear(); }
    void AddFrameDraw(DrawRecord draw) { frameDraws_.push_back(std::move(draw)); }
    // Runs the attached command buffers, as each frame's render phase does.
    void RunCommandBuffers();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<CommandBuffer>> buffers_[kCameraEventCount];
    std::vector<DrawRecord> frameDraws_;
};

}  // namespace engine
