#pragma once
// The reward popup of an activity task point, opened by a long press on the point: the icon, the
// count, and the name and description of what the point pays, in the HUD's language.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UILimitGambleTaskInfo : public engine::Component {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Image> itemImg;
    engine::Ref<engine::Text> itemNameTxt, itemNumTxt, itemInfoTxt;
    // The count's format with the place {0}, read from the template text of itemNumTxt.
    std::string itemNumStr;

    void Start() override;
    // Fills the popup from the HUD's ShowItemInfo.
    void SetItemInfo();
    void CloseView();
};
