#pragma once
// An amount tile of the withdrawal tab: a press selects it; the first tile selects itself
// when the tab is first shown.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class WithdrawalItem : public engine::Component {
public:
    int index = 0;
    engine::Ref<engine::Text> valueText, goldValText;
    engine::Ref<engine::RectTransform> selectIco;
    engine::Ref<engine::Button> ownButton;
    std::function<void(int)> selectAction;

    void SetValueText(const std::string& val);
    void SetGoldValText(const std::string& val);
    // Shows the mark and tells the page.
    void Select();

    void Awake() override;
    void Start() override;
};
