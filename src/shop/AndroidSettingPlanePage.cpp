/*
 * Overrides parts of the shared settings page: the sign-in line, the progress line and what
 * happens to the page when a second page opens. The base class decides when these overrides are
 * called.
 */
#include "shop/AndroidSettingPlanePage.h"

#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(AndroidSettingPlanePage, FIELD(playerNameTxt), FIELD(PlayerHeadImg), FIELD(curUnlockSceneNameTxt),
                 FIELD(changeHeadBtn), FIELD(platformLoginBtn), FIELD(gouImg), FIELD(shareBtn), FIELD(mailBtn),
                 FIELD(musicButton), FIELD(soundButton), FIELD(closeButton), FIELD(musicImg), FIELD(soundImg),
                 FIELD(ShareLabel), FIELD(FirstShareDiamonNum));

void AndroidSettingPlanePage::IsShowLoginBtn() {
    if (engine::Image* tick = gouImg.Get()) tick->gameObject().SetActive(true);
    if (engine::Button* login = platformLoginBtn.Get()) login->gameObject().SetActive(false);
}

void AndroidSettingPlanePage::SetCurUnlockSceneName() {
    // Without a progress map the line keeps the text it had.
    if (ProgressMapId().empty()) return;
    if (engine::Text* t = curUnlockSceneNameTxt.Get())
        t->text = ExtensionString::FormatOne(curUnlockSceneStr, std::to_string(GlobalDataManater::Instance().CurMapNum()));
}

void AndroidSettingPlanePage::OpenSettingSecondInferface(const std::string& buttonName) {
    // The base opens the requested page first and only then does this one hide, and only for
    // "MailBtn"; for other buttons it stays active.
    SettingPlanePage::OpenSettingSecondInferface(buttonName);
    if (buttonName == "MailBtn") gameObject().SetActive(false);
}
