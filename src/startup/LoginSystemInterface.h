#pragma once
// A yes/no dialog about the platform account; its owner receives the answer through
// selectOnClick. Pages: 0 the GameCenter sign-in question, 1 the GooglePlay one, 2 sign-out.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class LoginSystemInterface : public engine::Component {
public:
    enum class Login_Type { LoginGameCenter = 0, LoginGooglePlay = 1 };

    engine::Ref<engine::RectTransform> loginItem;
    engine::Ref<engine::RectTransform> logBackInItem;
    std::vector<engine::Ref<engine::RectTransform>> itemPage;
    engine::Ref<engine::Button> noButton;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> logBackInButton;
    std::function<void(bool)> selectOnClick;
    Login_Type loginType = Login_Type::LoginGooglePlay;

    void Start() override;
    void OnDestroy() override;

    void NoOrYesOnClick(bool isYes);
    void SetItemInterfaceOpen(bool isLogin);
    void IsLoginSystemInterfaceActive(bool isActive);

private:
    void ShowPage(size_t page, bool show);
    int noListener_ = -1;
    int yesListener_ = -1;
};
