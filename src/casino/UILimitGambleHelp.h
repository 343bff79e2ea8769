#pragma once
// The rules page of the activity ranking: text only, and a close button.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class UILimitGambleHelp : public engine::Component {
public:
    engine::Ref<engine::Button> closeBtn;

    void Start() override;
    void CloseView();
};
