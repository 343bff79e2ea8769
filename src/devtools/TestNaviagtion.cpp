/*
 * Start looks up the agent once; on a right press, Update casts a ray from the main camera through
 * the mouse and gives the agent the hit point.
 */
#include "devtools/TestNaviagtion.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

ENGINE_COMPONENT(TestNaviagtion);

void TestNaviagtion::Start() { navMeshAgent = engine::Ref<engine::NavAgent>(gameObject().GetComponent<engine::NavAgent>()); }

void TestNaviagtion::Update() {
    if (!engine::Input::GetMouseButtonDown(1)) return;
    engine::Camera* camera = engine::Camera::Main();
    engine::NavAgent* agent = navMeshAgent.Get();
    if (!camera || !agent) return;
    auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::MousePosition()));
    if (!hit) return;
    // The result is logged as the request is made, so it says nothing about arrival.
    const bool reachable = agent->SetDestination(hit->point);
    engine::Log::Info(std::string("isTargetReachable:") + (reachable ? "True" : "False"));
}
