#pragma once
// A test driver: a right click on the ground sends the navigation agent of its own object
// there and draws the path as a line, one point a corner, raised by 1. MoveIngToDestination
// walks the character controller along that line (nothing calls it by itself).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class CharacterController;
class LineRenderer;
class NavAgent;
}  // namespace engine

class Findpath : public engine::Component {
public:
    engine::Ref<engine::NavAgent> _navPlayer;
    std::vector<engine::Vector3> _navPath;  // the corners of the last path computed
    engine::Ref<engine::LineRenderer> lineSceneNode;  // set in the scene
    engine::Ref<engine::CharacterController> controller;
    int moveIndex = 0;
    int maxLength = 0;
    bool isMove = false;
    float curSpeed = 30;
    engine::Vector3 curDir;

    void Start() override;
    void Update() override;
    // A click at a world point, as a right click that hit there does.
    void ClickedAt(engine::Vector3 point, const std::string& objectName);
    void MoveIngToDestination();
};
