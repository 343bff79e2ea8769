/*
 * Sends a navigation agent to a right-clicked point and draws the computed path as a line. Update
 * turns the click into a world point, ClickedAt computes the path and resets the walking state,
 * and MoveIngToDestination uses that state, one step per call.
 */
#include "devtools/Findpath.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

ENGINE_COMPONENT(Findpath, FIELD(lineSceneNode), FIELD(curSpeed));

void Findpath::Start() {
    _navPlayer = engine::Ref<engine::NavAgent>(gameObject().GetComponent<engine::NavAgent>());
    controller = engine::Ref<engine::CharacterController>(gameObject().GetComponent<engine::CharacterController>());
    _navPath.clear();
}

void Findpath::Update() {
    if (!engine::Input::GetMouseButtonDown(1)) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::MousePosition()));
    if (!hit) return;
    engine::SceneObject* object = hit->object.Get();
    ClickedAt(hit->point, object ? object->Name() : std::string());
}

void Findpath::ClickedAt(engine::Vector3 point, const std::string& objectName) {
    engine::Log::Info("点到的物体:" + objectName);
    engine::NavAgent* agent = _navPlayer.Get();
    if (agent) agent->SetDestination(point);
    // Without an agent the path is still computed, over all areas.
    _navPath = engine::NavMesh::CalculatePath(transform().Position(), point,
                                              agent ? agent->areaMask : engine::NavMesh::kAllAreas);
    // With fewer than two corners there is no direction to take, so the earlier line and walking
    // state stay, although _navPath is already replaced.
    if (_navPath.size() < 2) return;
    if (engine::LineRenderer* line = lineSceneNode.Get()) {
        std::vector<engine::Vector3> points;
        for (const engine::Vector3& c : _navPath) points.push_back(c + engine::Vector3{0, 1, 0});
        line->SetPositions(std::move(points));
    }
    isMove = true;
    moveIndex = 0;
    maxLength = static_cast<int>(_navPath.size());
    curDir = (_navPath[1] - _navPath[0]).Normalized();
    engine::Log::Info("当前的总下标为：" + std::to_string(maxLength));
}

void Findpath::MoveIngToDestination() {
    if (!isMove) return;
    engine::LineRenderer* line = lineSceneNode.Get();
    const int count = line ? line->positionCount() : 0;
    // The line's points lie 1 above the path, and that height counts in the distance: standing at
    // path height, the next corner is reached within about 1.73 horizontally.
    if (moveIndex + 1 < count &&
        engine::Vector3::Distance(transform().Position(), line->GetPosition(moveIndex + 1)) < 2) {
        ++moveIndex;
        if (moveIndex + 1 < count) {
            engine::Vector3 d = line->GetPosition(moveIndex + 1) - line->GetPosition(moveIndex);
            // Height is dropped so that the speed along the ground does not shrink on slopes.
            d.y = 0;
            curDir = d.Normalized();
        } else {
            // With three corners, reaching the last one makes moveIndex 2; no corner follows, so
            // the walk ends without a further move.
            isMove = false;
        }
        engine::Log::Info("当前下标：" + std::to_string(moveIndex));
    }
    if (!isMove) return;
    if (engine::CharacterController* c = controller.Get()) c->SimpleMove(curDir * curSpeed);
}
