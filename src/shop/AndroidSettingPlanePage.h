#pragma once
// The settings page the main screen's "SettingButton" opens. Its sign-in line always shows the
// player as signed in, its progress line counts the player's ordinary maps, and it hides itself
// while the mail box it opens is showing (the mail box shows it again when it closes).
#include <string>

#include "shop/SettingPlanePage.h"

class AndroidSettingPlanePage : public SettingPlanePage {
public:
    void IsShowLoginBtn() override;
    void SetCurUnlockSceneName() override;
    // The share line stays as the template has it.
    void SetShareLabel() override {}
    void OpenSettingSecondInferface(const std::string& buttonName) override;
};
