/*
 * Passes a scene name to the running engine's scene manager and returns its answer, or false
 * without an engine.
 */
#include "devtools/TestScene.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(TestScene, FIELD(text));

bool TestScene::LoadScene(const std::string& name) {
    engine::Engine* eng = engine::Engine::Current();
    return eng && eng->Scenes().LoadScene(name);
}
