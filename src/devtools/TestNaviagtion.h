#pragma once
// A test driver: a right click on the ground sends the navigation agent of its own object
// there.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class NavAgent;
}

class TestNaviagtion : public engine::Component {
public:
    engine::Ref<engine::NavAgent> navMeshAgent;

    void Start() override;
    void Update() override;
};
