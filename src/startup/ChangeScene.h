#pragma once
// The component of the intermediate scene "ChangeScene": unloads the previous map's level
// bundles, loads the current map's level templates and scene bundle, shows a percentage and
// opens the map's scene, which replaces this one.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

class ChangeScene : public engine::Component {
public:
    engine::Ref<engine::Text> loadingText;
    float targetValue = 0;
    float speed = 0.15f;
    std::shared_ptr<engine::SceneLoadOperation> operation;

    void Start() override;
    void Update() override;

    // "(42%)": the percentage text of a value from 0 to 1.
    static std::string PercentText(float value);

private:
    void LoadSceneAsset();
    engine::Routine OpenScene(std::string scenePath);
    void Show(float value);
};
