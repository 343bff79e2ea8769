#pragma once
// One facility slot row of the area panel: its level, and a click that selects it and hands
// its index to the panel's callback.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/GoodsUpAttribute.h"

class GoodsProperty;

class GoodsAttribute : public engine::Component {
public:
    // The row's slot index.
    int curIndex = 0;
    // Called with the row's index when the row is clicked.
    std::function<void(int)> callBalkAction;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> levelText;
    // Lit while the row is selected.
    engine::Ref<engine::Image> background;
    // The view record of the slot level.
    GoodsUpAttribute goodsUpData;
    engine::Ref<GoodsProperty> goodsProperty;

    void Awake() override;
    // Fills the row: the panel, the atlas, the placed model's level, the slot index and record.
    void SetDataInit(GoodsProperty* panel, std::shared_ptr<engine::SpriteAtlas> atlas, int level, int index,
                     const GoodsUpAttribute& record);
    // The unselected look.
    void SetColorReset();
    // The selected look.
    void SetSelected();
    bool IsSelected() const { return selected_; }
    // Raises the shown level when the row is the selected one.
    void AddCurLevel(int curSelIndex);

private:
    void ShowLevel();

    bool selected_ = false;
    std::shared_ptr<engine::SpriteAtlas> atlas_;
};
