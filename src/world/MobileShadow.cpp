/*
 * Awake makes the texture and command buffer and collects the casters, which the other steps then
 * use. OnEnable registers the two render callbacks and attaches the buffer to the main camera;
 * OnDisable undoes both. Before a camera renders, the component is placed from the light and the
 * plane from the component; afterwards the buffer is recorded anew from that same placement.
 */
#include "world/MobileShadow.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

ENGINE_COMPONENT(MobileShadow, FIELD(root), FIELD(plane), FIELD(direction), FIELD(drawingMaterial), FIELD(layers),
                 FIELD(offset), FIELD(size));

using engine::Vector3;

void MobileShadow::Awake() {
    texture = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize, 0);
    // The plane's material is given the texture by name, so the instance id keeps several of these
    // components from sharing one.
    texture->name = "MobileShadow" + std::to_string(InstanceId());
    command = std::make_shared<engine::CommandBuffer>();
    command->name = "MobileShadow";
    camera = engine::Ref<engine::Camera>(engine::Camera::Main());
    casters.clear();
    if (engine::SceneObject* r = root.Get()) {
        // A caster passes when its layer's bit is already in the mask: with layers 768, layer 8
        // gives 256 | 768 = 768 and is kept, layer 10 gives 1792 and is not. Activity is tested at
        // each recording instead, so casters may be switched on and off later.
        for (engine::Renderer* caster : r->GetComponentsInChildren<engine::Renderer>(true))
            if ((layers | (1 << caster->gameObject().Layer())) == layers) casters.emplace_back(caster);
    } else {
        engine::Log::Error("MobileShadow: '" + name() + "' has no root");
    }
    if (engine::Renderer* p = plane.Get()) {
        if (auto m = p->material()) m->SetMainTexture(texture->name);
    } else {
        engine::Log::Error("MobileShadow: '" + name() + "' has no plane");
    }
}

void MobileShadow::OnEnable() {
    // The callbacks hold a Ref rather than a bare pointer, so a call that comes after the
    // component is gone finds null and does nothing.
    engine::Ref<MobileShadow> self(this);
    postRenderId_ = engine::Camera::AddAfterRender([self](engine::Camera& cam) {
        if (MobileShadow* s = self.Get()) s->OnCamPostRender(cam);
    });
    preRenderId_ = engine::Camera::AddBeforeRender([self](engine::Camera& cam) {
        if (MobileShadow* s = self.Get()) s->OnCamPreRender(cam);
    });
    if (engine::Camera* cam = camera.Get()) cam->AddCommandBuffer(engine::CameraEvent::AfterEverything, command);
}

void MobileShadow::OnDisable() {
    engine::Camera::RemoveRenderCallback(postRenderId_);
    engine::Camera::RemoveRenderCallback(preRenderId_);
    postRenderId_ = preRenderId_ = -1;
    if (engine::Camera* cam = camera.Get()) cam->RemoveCommandBuffer(engine::CameraEvent::AfterEverything, command);
}

void MobileShadow::OnCamPreRender(engine::Camera&) {
    // The order matters: the plane's corners are projected from the position and axes set by the
    // first call.
    SetupTransform();
    SetupPlaneTransform();
}

void MobileShadow::OnCamPostRender(engine::Camera&) { SetupCommand(); }

void MobileShadow::SetupTransform() {
    engine::SceneObject* light = direction.Get();
    engine::SceneObject* r = root.Get();
    if (!light || !r) return;
    // The light's roll is dropped, so the square's right edge stays level. With the light pointing
    // straight down, offset 10 and root at (5, 0, 5), the component stands at (5, 10, 5).
    const Vector3 e = light->transform().EulerAngles();
    transform().SetRotation(engine::Quaternion::Euler(e.x, e.y, 0));
    transform().SetPosition(r->transform().Position() - light->transform().Forward() * offset);
}

Vector3 MobileShadow::GetZeroPlaneProjectedVector(Vector3 startPos, Vector3 dir) {
    // Follows dir from startPos to height 0: from (0, 10, 0) along (0.6, -0.8, 0) the distance is
    // 12.5 and the result (7.5, 0.01, 0). The start must lie above the ground, with dir pointing
    // down and dir.y not zero.
    Vector3 p = startPos + dir * std::fabs(startPos.y / dir.y);
    p.y = 0.01f;
    return p;
}

void MobileShadow::SetGlobalScale(engine::Transform& t, Vector3 scale) {
    // With a local scale of one, LossyScale yields the parents' share alone; under a parent scaled
    // by 2, a wanted 6 becomes a local 3.
    t.SetLocalScale(Vector3::One());
    const Vector3 world = t.LossyScale();
    t.SetLocalScale({scale.x / world.x, scale.y / world.y, scale.z / world.z});
}

void MobileShadow::SetupPlaneTransform() {
    engine::Renderer* p = plane.Get();
    engine::SceneObject* light = direction.Get();
    if (!p || !light) return;
    const engine::Transform& self = transform();
    const Vector3 pos = self.Position(), up = self.Up(), right = self.Right(), forward = self.Forward();
    // A light along the ground throws no shadow onto it.
    if (std::fabs(forward.y) < 1e-4f) {
        // This runs before every camera render, so the flag keeps the warning from filling the
        // log.
        if (!warnedFlatLight_) engine::Log::Warning("MobileShadow: the light of '" + name() + "' is level with the ground");
        warnedFlatLight_ = true;
        return;
    }
    // Three corners of the shadow camera's square suffice: c1 to c2 is the width, c1 to c3 the
    // length, and c2 and c3 lie diagonally, so their midpoint is the centre. With size 5 and a
    // light at 45 degrees the plane is 10 wide and about 14.14 long.
    const Vector3 c1 = GetZeroPlaneProjectedVector(pos + up * size + right * size, forward);
    const Vector3 c2 = GetZeroPlaneProjectedVector(pos + up * size - right * size, forward);
    const Vector3 c3 = GetZeroPlaneProjectedVector(pos - up * size + right * size, forward);
    engine::Transform& t = p->transform();
    const Vector3 scale{Vector3::Distance(c1, c2), Vector3::Distance(c1, c3), 1};
    SetGlobalScale(t, scale);
    t.SetLocalScale(scale);
    t.SetPosition((c2 + c3) * 0.5f);
    t.SetRotation(engine::Quaternion::Euler(90, light->transform().EulerAngles().y, 0));
}

void MobileShadow::SetupCommand() {
    if (!command) return;
    // The box spans the same square as the plane's corners, so texture and plane cover the same
    // ground. Casters farther than 100 from the component along the light are cut off, which
    // limits how large offset may be.
    const engine::Matrix4x4 projection = engine::Matrix4x4::Ortho(-size, size, -size, size, 0, 100);
    engine::Matrix4x4 view =
        engine::Matrix4x4::TRS(transform().Position(), transform().Rotation(), Vector3::One()).Inverse();
    // The view looks down its negative z axis.
    for (float& v : view.m[2]) v = -v;
    // The camera keeps this same buffer attached, so without clearing it the draws of earlier
    // frames would pile up.
    command->Clear();
    command->SetRenderTarget(texture);
    command->SetViewProjectionMatrices(view, projection);
    command->ClearRenderTarget(false, true, engine::Color::Clear());
    for (const auto& caster : casters)
        if (engine::Renderer* r = caster.Get(); r && r->gameObject().ActiveInHierarchy())
            command->DrawRenderer(*r, drawingMaterial);
}
