/*
 * Fills in the steps the shared settings page leaves to its variant: the sign-in line, the
 * progress line, the share line and two more routed buttons. The base Start drives all of it: it
 * sets serviceUpManage, collects ExtraRouterButtons, calls BeforeLines, and then calls the
 * overrides one after another. Texts come through the HUD, so a line whose HUD or text widget is
 * absent keeps what it has.
 */
#include "shop/OtherSettingPlanePage.h"

#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/UiTextKeys.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "shop/LoginSystemInterface.h"

ENGINE_COMPONENT(OtherSettingPlanePage, FIELD(playerNameTxt), FIELD(PlayerHeadImg), FIELD(curUnlockSceneNameTxt),
                 FIELD(changeHeadBtn), FIELD(platformLoginBtn), FIELD(gouImg), FIELD(shareBtn), FIELD(mailBtn),
                 FIELD(protocolBtn), FIELD(privavyBtn), FIELD(musicButton), FIELD(soundButton), FIELD(closeButton),
                 FIELD(musicImg), FIELD(soundImg), FIELD(ShareLabel), FIELD(FirstShareDiamonNum));

namespace {
// Written after a successful platform sign-in.
constexpr char kSignedInKey[] = "LoginSdk";
}  // namespace

// Start runs this once serviceUpManage is set and before any line is filled. The dialog gets this
// page's transform.
void OtherSettingPlanePage::BeforeLines() {
    if (ServiceUpManage* hud = serviceUpManage.Get())
        curLoginSystem = engine::Ref<LoginSystemInterface>(hud->LoginSystemInterfaceInit(&transform()));
}

void OtherSettingPlanePage::IsShowLoginBtn() {
    const bool signedIn = engine::Prefs::HasKey(kSignedInKey);
    if (engine::Image* tick = gouImg.Get()) tick->gameObject().SetActive(signedIn);
    if (engine::Button* login = platformLoginBtn.Get()) login->gameObject().SetActive(!signedIn);
}

// ProgressMapId yields a text key, which is turned into the map's name in the current language and
// put into the format InitLabel saved. An empty key was already logged there, so it returns
// quietly here.
void OtherSettingPlanePage::SetCurUnlockSceneName() {
    const std::string key = ProgressMapId();
    ServiceUpManage* hud = serviceUpManage.Get();
    if (key.empty() || !hud) return;
    const std::string sceneName = hud->GetLanguageMaterialsText(key, "");
    if (sceneName.empty()) {
        engine::Log::Error("Error! sceneName is null");
        return;
    }
    if (engine::Text* t = curUnlockSceneNameTxt.Get()) t->text = ExtensionString::FormatOne(curUnlockSceneStr, sceneName);
}

void OtherSettingPlanePage::SetShareLabel() {
    engine::Text* t = ShareLabel.Get();
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!t || !hud) return;
    // The same test as in SetShareTagActive: with 0 shares the line names the reward, otherwise it
    // is a plain text.
    if (GlobalDataManater::Instance().ShareTimes != 0)
        t->text = hud->GetLanguageContent(UiTextKeys::ShareLabel2);
    else
        t->text = ExtensionString::FormatOne(hud->GetLanguageContent(UiTextKeys::ShareLabel1), FirstShareDiamonds());
}
