/*
 * Spawns test characters at a fixed interval and reuses those handed back. Update calls Pop
 * whenever the interval is over; Pop takes the oldest pooled character or, if none is left, has
 * Create copy the template. Push is the way back into the pool.
 */
#include "devtools/TestAIFactory.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(TestAIFactory, FIELD(AIBlueprint), FIELD(refreshTime));

void TestAIFactory::Awake() { instance = engine::Ref<TestAIFactory>(this); }

void TestAIFactory::Start() { roleList.clear(); }

void TestAIFactory::Update() {
    timeCnt += engine::Time::DeltaTime();
    if (timeCnt < refreshTime) return;
    // Starts again from zero, so any overshoot is dropped: with an interval of 2, a count of 2.3
    // does not shorten the next wait.
    timeCnt = 0;
    Pop();
}

engine::SceneObject* TestAIFactory::Pop() {
    // Pooled characters destroyed meanwhile are passed over.
    while (!roleList.empty()) {
        engine::SceneObject* role = roleList.front().Get();
        roleList.erase(roleList.begin());
        if (!role) continue;
        role->SetActive(true);
        return role;
    }
    // The result is null when there is no template, so callers must check it.
    return Create();
}

// Push a character once per use; a second entry would let Pop hand it out twice.
void TestAIFactory::Push(engine::SceneObject& role) {
    role.SetActive(false);
    roleList.emplace_back(role);
}

engine::SceneObject* TestAIFactory::Create() {
    engine::SceneObject* blueprint = AIBlueprint.Get();
    if (!blueprint) {
        engine::Log::Warning("TestAIFactory: no character template, nothing spawned");
        return nullptr;
    }
    engine::SceneObject& role = engine::SceneObject::Instantiate(*blueprint, &transform());
    role.SetActive(true);
    return &role;
}
