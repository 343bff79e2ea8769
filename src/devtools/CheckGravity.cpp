/*
 * Gives the object a heavy kinematic body, then does nothing per frame until other code clears
 * isKinematic.
 */
#include "devtools/CheckGravity.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

ENGINE_COMPONENT(CheckGravity);

void CheckGravity::Start() {
    auto& body = gameObject().GetOrAddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.mass = 500;
    body.constraints = engine::Rigidbody::FreezeRotation;
}

void CheckGravity::Update() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic) return;
    time += engine::Time::DeltaTime();
    const engine::Vector3 local = transform().LocalPosition();
    nowY = local.y;
    transform().SetLocalPosition({lastPos.x, local.y, lastPos.z});
    // Moving does not reset the time, so after a three-second fall the first frame with an
    // unchanged height already ends it.
    if (nowY != lastY) {
        lastY = nowY;
    } else if (time > 1) {
        time = 0;
        body->isKinematic = true;
    }
}
