/*
 * Keeps the list of enabled cameras and runs their per-frame render work, and converts between
 * world and screen positions. In the render phase each active camera, lowest depth first, gets its
 * before-render callbacks, then its command buffers, then its after-render callbacks. Cameras join
 * the shared registry in OnEnable and leave it in OnDisable; the render callbacks live there too
 * and run for every camera rendered, while command buffers belong to one camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/FrameHook.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Screen.h"

namespace engine {

ENGINE_COMPONENT(Camera, FIELD(orthographic), FIELD(orthographicSize), FIELD(fieldOfView), FIELD(nearClipPlane),
                 FIELD(farClipPlane), FIELD(cullingMask), FIELD(depth));

namespace {

struct Callback {
    int id;
    bool before;
    Camera::RenderCallback fn;
};

struct Registry {
    std::vector<Ref<Camera>> cameras;  // in the order they were enabled
    std::vector<Callback> callbacks;
    int nextId = 1;
    FrameHook hook;

    Registry();
    void Render();
};

Registry& Get() {
    static Registry r;
    return r;
}

Registry::Registry()
    : hook(FramePhase::Render, [this] { Render(); }, [this] {
          // Cameras and callbacks of an engine that is gone.
          cameras.clear();
          callbacks.clear();
      }) {}

void Registry::Render() {
    for (Camera* cam : Camera::AllCameras()) {
        // Callbacks and buffers may destroy the camera, so this reference is tested before each
        // further use of cam.
        Ref<Camera> alive(cam);
        for (bool before : {true, false}) {
            if (!before && alive) Engine::Guard("command buffers", cam, [&] { cam->RunCommandBuffers(); });
            // The copy is made anew for each pass: a callback removed during a pass still runs in
            // it, and one added waits for the next pass.
            auto list = callbacks;  // a callback may add or remove callbacks
            for (auto& cb : list) {
                if (cb.before != before || !cb.fn || !alive) continue;
                Engine::Guard(before ? "before-render callback" : "after-render callback", cam, [&] { cb.fn(*cam); });
            }
        }
    }
}

int Add(bool before, Camera::RenderCallback cb) {
    Registry& r = Get();
    r.hook.Ensure();
    r.callbacks.push_back({r.nextId, before, std::move(cb)});
    // Ids start at 1 and keep counting after the lists are cleared, so an old id does not hit a
    // newer callback.
    return r.nextId++;
}

}  // namespace

// Attached command buffers are not carried over, so a copied camera starts without them. The
// fields are listed by hand; a new one that copies should keep must be added here.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      cullingMask(o.cullingMask),
      depth(o.depth),
      targetTexture(o.targetTexture) {}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

// Turns the point into camera space, then divides by half the view's size at that depth. With a 90
// degree field of view and depth 10, half the height is 10, so a local y of 5 lands at three
// quarters of the screen height. The returned z is the depth along the view, not a pixel value.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // Keeps a point in the camera's own plane from dividing by zero. Behind the camera z is
        // negative, which mirrors x and y, so callers should check the sign of the returned z.
        float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
        halfH = z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    }
    halfW = halfH * Aspect();
    float nx = local.x / halfW, ny = local.y / halfH;
    return {(nx + 1) * 0.5f * Screen::Width(), (ny + 1) * 0.5f * Screen::Height(), local.z};
}

// Reverses WorldToScreenPoint, with screen.z as the depth in front of the camera. In perspective a
// depth of 0 gives the camera's position for every pixel.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& t = transform();
    float nx = screen.x / Screen::Width() * 2 - 1, ny = screen.y / Screen::Height() * 2 - 1;
    float halfH = orthographic ? orthographicSize : screen.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float halfW = halfH * Aspect();
    return t.Position() + t.Rotation() * Vector3{nx * halfW, ny * halfH, screen.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 start = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(start, transform().Forward());
    // Perspective rays fan out from the camera's position but begin on the near plane, so
    // nearClipPlane must be above 0: at 0 both points coincide and no direction is left.
    return Ray(start, start - transform().Position());
}

Camera* Camera::Main() {
    // The first tagged one of AllCameras(), found without building and sorting that list: HUD
    // markers ask for it once each per frame.
    Camera* best = nullptr;
    for (const Ref<Camera>& ref : Get().cameras) {
        Camera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || !c->gameObject().CompareTag("MainCamera")) continue;
        // Strictly less, so that among equal depths the camera enabled first wins, as the stable
        // sort in AllCameras has it.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::AllCameras() {
    Registry& r = Get();
    // Dead references go first, because the loop below uses each one without a test.
    std::erase_if(r.cameras, [](const Ref<Camera>& c) { return !c; });
    std::vector<Camera*> out;
    for (auto& c : r.cameras)
        if (c->IsActiveAndEnabled()) out.push_back(c.Get());
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::AddBeforeRender(RenderCallback callback) { return Add(true, std::move(callback)); }
int Camera::AddAfterRender(RenderCallback callback) { return Add(false, std::move(callback)); }

void Camera::RemoveRenderCallback(int id) {
    auto& cbs = Get().callbacks;
    std::erase_if(cbs, [id](const Callback& c) { return c.id == id; });
}

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    int e = static_cast<int>(event);
    if (!buffer || e < 0 || e >= kCameraEventCount) return;
    auto& list = buffers_[e];
    // A buffer is held once per event, but the same one may be attached to several events.
    if (std::find(list.begin(), list.end(), buffer) == list.end()) list.push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
    int e = static_cast<int>(event);
    if (e < 0 || e >= kCameraEventCount) return;
    std::erase(buffers_[e], buffer);
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
    int e = static_cast<int>(event);
    if (e >= 0 && e < kCameraEventCount) buffers_[e].clear();
}

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent event) const {
    int e = static_cast<int>(event);
    if (e < 0 || e >= kCameraEventCount) return {};
    return buffers_[e];
}

int Camera::commandBufferCount() const {
    size_t n = 0;
    for (auto& list : buffers_) n += list.size();
    return static_cast<int>(n);
}

void Camera::RunCommandBuffers() {
    // Emptied once per run, before the first buffer, so that draws of the previous run do not pile
    // up.
    frameDraws_.clear();
    // Buffers run in rising order of event value, and within one event in the order they were
    // attached.
    for (auto& list : buffers_) {
        auto copy = list;  // a buffer that runs keeps its place even if detached meanwhile
        for (auto& b : copy) b->Execute(*this);
    }
}

void Camera::OnEnable() {
    Registry& r = Get();
    r.hook.Ensure();
    // Goes to the end of the list, so a camera that is disabled and enabled again comes after
    // others of equal depth.
    r.cameras.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Get().cameras, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

}  // namespace engine
