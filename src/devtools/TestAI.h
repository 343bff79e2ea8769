#pragma once
// A test driver: walks a marker along shortest paths between the way points under PathNode.
// Way points see each other when no collider (the layer "Point" aside) lies between them;
// each press of A sends the marker to a random other way point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

class TestAI : public engine::Component {
public:
    static constexpr float kBlocked = 10000;
    static constexpr float kSecondsPerUnit = 0.1f;

    engine::Ref<engine::SceneObject> Player;    // set in the scene: the marker
    engine::Ref<engine::SceneObject> PathNode;  // set in the scene: its children are the way points
    std::vector<engine::Ref<engine::SceneObject>> m_pointList;
    int playerPosIndex = 0;

    void Start() override;
    void Update() override;
    // Sends the marker from the way point it stands at to the target, along the shortest
    // path; returns that path (the way points after the start, up to the target).
    std::vector<int> GoTo(int target);

private:
    void Walk(std::vector<int> path);
};
