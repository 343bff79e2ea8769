#pragma once
// One mail opened: its title and text, its reward entries and the claim button. Closing a new
// mail tells the server it was read ("7080"); the claim sends "7081".
#include <optional>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shop/MailData.h"

class UiMailSuccessReceive;

class UIMailContent : public engine::Component, public IMsgReceiver {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> comfirmBtn;
    engine::Ref<engine::Text> contentTxt;
    engine::Ref<engine::SceneObject> rewardedImage;
    // The reward list: "Center/AwardScrollView/ViewPort/Content".
    engine::Ref<engine::RectTransform> contentRt;
    MailData mailData;
    // The popup of received rewards, once made.
    engine::Ref<engine::SceneObject> obj;
    engine::Ref<UiMailSuccessReceive> scr;

    void Start() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void SetData(const MailData& data);
    void AddRewardItem(const std::optional<engine::Sprite>& itemSprite, int num);
    void ConfirmView();
    void CloseView();

private:
    void ClaimAnswered();
    int closeListener_ = -1, confirmListener_ = -1;
};
