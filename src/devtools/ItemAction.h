#pragma once
// One folder row of the model browser: a folder button naming the folder, a switch button that
// unfolds the row's sub-rows inside its own scroll view, and the thumbnails of the folder's
// models once the folder is chosen.
#include <string>

#include "devtools/FloderCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}

class ItemAction : public engine::Component {
public:
    std::string floderName;
    std::string parentFloderName;
    bool unfold = false;
    engine::Vector2 preferren;
    engine::Ref<engine::SceneObject> switchBtn;
    engine::Ref<engine::Button> floderBtn;
    engine::Ref<engine::Text> floderText;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::SceneObject> blueprintScroll;
    engine::Vector2 blueprintScrollOffset;
    ReceiveSwitchItemBtnCallback btnSwitchCallback;
    ReceiveFloderItemBtnCallback btnFloderCallback;
    BlueprintList blueprintBtnList;

    void Start() override;
    void OnDestroy() override;

    void SetSwitchBtnCallback(ReceiveSwitchItemBtnCallback handler) { btnSwitchCallback = std::move(handler); }
    void SetFloderBtnCallback(ReceiveFloderItemBtnCallback handler) { btnFloderCallback = std::move(handler); }
    void SetFloderName(const std::string& value);
    const std::string& GetFloderName() const { return floderName; }
    void SetParentFloderName(const std::string& value) { parentFloderName = value; }

    void SwitchBtnListener();
    void FloderBtnListener();
    void SetSwitchList(int floderCount);
    void SetSwitchPosition();
    void OnReceiveCreateBlueprintListener(const BlueprintList* blueprints) { CreateBlueprints(blueprints); }
    void CreateBlueprints(const BlueprintList* blueprints);
    void SetModelPositionList(engine::Transform& trans);
    void BlueprintBtnListener(const std::string& name);

private:
    void FindParts();
    engine::Text* SwitchText() const;
    bool started_ = false;
};
