#pragma once
// A test driver: takes one character from its pool every refreshTime seconds, making a new
// copy of its template when the pool is empty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

class TestAIFactory : public engine::Component {
public:
    static inline engine::Ref<TestAIFactory> instance;

    engine::Ref<engine::SceneObject> AIBlueprint;  // set in the scene
    float refreshTime = 3;
    float timeCnt = 0;
    std::vector<engine::Ref<engine::SceneObject>> roleList;  // pooled, inactive

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::SceneObject* Pop();
    void Push(engine::SceneObject& role);
    engine::SceneObject* Create();
};
