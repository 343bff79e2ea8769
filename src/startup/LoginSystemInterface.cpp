/*
 * Switches the pages of the dialog, turns the two buttons into one yes/no answer and passes that
 * to selectOnClick. loginType picks the sign-in page and also decides what a sign-out request
 * does.
 */
#include "startup/LoginSystemInterface.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(LoginSystemInterface, FIELD(loginItem), FIELD(logBackInItem), FIELD(itemPage), FIELD(noButton),
                 FIELD(yesButton), FIELD(logBackInButton));

// A page number past the list or an unset entry is ignored, so a template may have fewer than
// three pages.
void LoginSystemInterface::ShowPage(size_t page, bool show) {
    if (page < itemPage.size())
        if (engine::RectTransform* r = itemPage[page].Get()) r->gameObject().SetActive(show);
}

void LoginSystemInterface::Start() {
    loginType = Login_Type::LoginGooglePlay;
    ShowPage(1, true);
    engine::Log::Info("这里是安卓设备^_^");
    // The listener ids are kept for OnDestroy; a missing button leaves its id at -1.
    if (engine::Button* b = noButton.Get()) noListener_ = b->onClick.AddListener([this] { NoOrYesOnClick(false); });
    if (engine::Button* b = yesButton.Get()) yesListener_ = b->onClick.AddListener([this] { NoOrYesOnClick(true); });
    gameObject().SetActive(false);
}

void LoginSystemInterface::NoOrYesOnClick(bool isYes) {
    gameObject().SetActive(false);
    // The owner may destroy or reopen the dialog from its callback: take it first.
    auto callback = selectOnClick;
    if (callback) callback(isYes);
    for (size_t i = 0; i < itemPage.size(); ++i) ShowPage(i, false);
}

void LoginSystemInterface::SetItemInterfaceOpen(bool isLogin) {
    if (isLogin) {
        gameObject().SetActive(true);
        ShowPage(loginType == Login_Type::LoginGooglePlay ? 1 : 0, true);
        return;
    }
    // For GameCenter a sign-out request only hides page 0 and opens nothing. For GooglePlay it
    // opens the dialog with page 2 in place of page 1.
    if (loginType == Login_Type::LoginGameCenter) {
        ShowPage(0, false);
        return;
    }
    gameObject().SetActive(true);
    ShowPage(1, false);
    ShowPage(2, true);
}

void LoginSystemInterface::IsLoginSystemInterfaceActive(bool isActive) { gameObject().SetActive(isActive); }

void LoginSystemInterface::OnDestroy() {
    // The listeners capture this, so they must not outlive the dialog.
    if (engine::Button* b = noButton.Get(); b && noListener_ >= 0) b->onClick.RemoveListener(noListener_);
    if (engine::Button* b = yesButton.Get(); b && yesListener_ >= 0) b->onClick.RemoveListener(yesListener_);
    selectOnClick = nullptr;
}
