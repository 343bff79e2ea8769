#pragma once
// The settings page of the other phone platform: the same page with the terms and privacy
// buttons, the sign-in line read from the preference store, the latest map's name as the
// progress line, and a share line of its own. It stays while the mail box is open.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "shop/SettingPlanePage.h"

class LoginSystemInterface;

class OtherSettingPlanePage : public SettingPlanePage {
public:
    // Set on the template.
    engine::Ref<engine::Button> protocolBtn, privavyBtn;
    // The sign-in confirmation dialog, made hidden inside the page when it starts.
    engine::Ref<LoginSystemInterface> curLoginSystem;

    void IsShowLoginBtn() override;
    void SetCurUnlockSceneName() override;
    void SetShareLabel() override;

protected:
    std::vector<engine::Ref<engine::Button>> ExtraRouterButtons() override { return {protocolBtn, privavyBtn}; }
    void BeforeLines() override;
};
