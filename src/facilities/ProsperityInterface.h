#pragma once
// The star reward page: a row per star level of the current map with its one-time reward, the
// claimed ones marked, and the reward's fly-in once the server lists a level as claimed.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class DocumentAsset;
}
class GlobalDataManater;
class StarLevelItem;

class ProsperityInterface : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::RectTransform> itemParent;

    engine::Ref<engine::Button> escButton;
    int nextUnlockLevel = -1;
    int starId = 0;
    std::vector<engine::Ref<StarLevelItem>> curStartLevelItem;
    GlobalDataManater* curGlobalDataManater = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Builds one row per star level of the map from the row template.
    void DataInit(std::shared_ptr<engine::DocumentAsset> starLevelItemPre);

private:
    void ReadGroup();
    bool read_ = false;
    int escListener_ = -1;
};
