#pragma once
// A test driver: builds a character from the head and the body that a row of "HotelAIRole"
// names. Its state, target and animation operations are left empty.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class DocumentAsset;
class SceneObject;
class Transform;
}

class TestRoleCtr {
public:
    enum class RoleStateType { Idle = 0, Seek = 1, Arrive = 2, Leave = 3 };

    TestRoleCtr() = default;
    TestRoleCtr(const TestRoleCtr&) = delete;
    TestRoleCtr& operator=(const TestRoleCtr&) = delete;

    engine::Ref<engine::SceneObject> m_selfTf;  // the body's instance, once it has loaded

    void Creator(const std::string& id);
    void CreateBody(const std::string& body, const std::string& head);
    void CreateHead(const std::string& head);
    void ChangeState(RoleStateType state);
    void SetTarget(engine::Transform* target);
    void SetAnimation(const std::string& name);
    void Destroy();

private:
    // Loads the template `name` and hands it to `loaded` while this driver still exists; a
    // template that does not load is logged.
    void LoadPart(const std::string& name, std::function<void(TestRoleCtr&, engine::DocumentAsset&)> loaded);
    // Load callbacks hold this weakly: the driver may be gone when they run.
    std::shared_ptr<TestRoleCtr*> self_ = std::make_shared<TestRoleCtr*>(this);
};
