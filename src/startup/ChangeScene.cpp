#include "startup/ChangeScene.h"

#include <algorithm>

#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(ChangeScene, FIELD(loadingText), FIELD(speed));

namespace {

using Brindle::Asset::AssetManager;

// The scene's progress stops at 0.9 until it is allowed to replace this one. The load reaches
// that mark in float steps that may land a hair below it, hence the margin.
constexpr float kLoadReady = 0.9f - 1e-4f;
// Without a scene load the display climbs no further than this.
constexpr float kMostBeforeLoad = 0.89f;

}  // namespace

std::string ChangeScene::PercentText(float value) {
    return "(" + std::to_string(static_cast<int>(value * 100)) + "%)";
}

void ChangeScene::Start() {
    auto& player = GlobalDataManater::Instance();
    const std::string mapId = player.CurMapId();
    if (engine::Transform* image = transform().Find("Image_" + mapId)) image->gameObject().SetActive(true);
    const std::string& prev = player.PrevMapId;
    if (!prev.empty()) {
        auto& assets = AssetManager::Instance();
        assets.UnloadBundle(GameConfigs::AssetRoot() + engine::AsciiLower("/Level" + prev + "/Level" + prev));
        assets.UnloadBundle(GameConfigs::AssetRoot() + engine::AsciiLower("/Level" + prev + "/itemblueprints" + prev));
    }
    engine::Ref<ChangeScene> self(this);
    AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
        GameConfigs::GetLevelBlueprintPath("itemblueprints" + mapId), [self](std::shared_ptr<engine::DocumentAsset>) {
            if (ChangeScene* c = self.Get()) c->LoadSceneAsset();
        });
}

void ChangeScene::LoadSceneAsset() {
    engine::Log::Info("LoadSceneAsset updateMap");
    const std::string sceneName = "Level" + GlobalDataManater::Instance().CurMapId();
    engine::Ref<ChangeScene> self(this);
    AssetManager::Instance().LoadBundleAsync<engine::Bundle>(
        GameConfigs::GetScenePath(sceneName), [self, sceneName](std::shared_ptr<engine::Bundle> bundle) {
            ChangeScene* c = self.Get();
            if (!c) return;
            std::vector<std::string> scenes = bundle ? bundle->ScenePaths() : std::vector<std::string>{};
            if (scenes.empty()) {
                // Nothing to open: the percentage stays on screen.
                engine::Log::Error("ChangeScene: the scene bundle of " + sceneName + " holds no scene");
                return;
            }
            c->StartRoutine(c->OpenScene(scenes.front()));
        });
}

engine::Routine ChangeScene::OpenScene(std::string scenePath) {
    co_yield engine::NextFrame{};
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) co_return;
    operation = eng->Scenes().LoadSceneAsync(scenePath);
    if (operation) operation->allowSceneActivation = false;
}

void ChangeScene::Show(float value) {
    if (engine::Text* text = loadingText.Get()) text->text = PercentText(value);
}

void ChangeScene::Update() {
    targetValue += speed * engine::Time::DeltaTime();
    if (!operation) {
        targetValue = std::min(targetValue, kMostBeforeLoad);
        Show(targetValue);
        return;
    }
    const float progress = operation->Progress();
    if (targetValue < progress) Show(progress >= kLoadReady ? 1.0f : progress);
    // The load waits at its ready mark for the permission; it is given there, whatever the
    // display shows, so a display that ran ahead of the load cannot hold the switch forever.
    if (progress >= kLoadReady) operation->allowSceneActivation = true;
}
