#pragma once
// The reusable dialog that asks the player to confirm spending diamonds, or tells them they
// cannot and offers the shop. The owning page fills it, gives it the action to run on confirm
// and hides it again once the server has answered; the dialog itself decides nothing.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class CostConfirmationPage : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> ico;
    engine::Ref<engine::Text> costText;
    // The sentence before the cost (or the whole message without a cost), and what it buys.
    engine::Ref<engine::Text> text0;
    engine::Ref<engine::Text> text1;
    engine::Ref<engine::Text> confirmTex;
    engine::Ref<engine::Button> confirmButton, cancelButton;
    // The layout groups rebuilt after the texts change.
    engine::Ref<engine::RectTransform> contentRt, contentDataRt;

    // Set by the owner; run by the confirm button.
    std::function<void()> confirmOnClick;
    // 0: a cost that changes while the dialog is open; 1: a fixed cost or a plain notice.
    int type = 0;
    bool isAction = false;
    // The "not enough diamonds, go to the shop" variant; the owner's confirm action reads it.
    bool isGoTo = false;

    void Start() override;
    void OnDestroy() override;

    // Stores both and shows or hides the dialog.
    void SetAction(bool isRender, int iType);
    void SetTitleText(const std::string& sName, bool bIsGoto);
    // The cost and the two lines. Without a cost the icon is hidden, and a lone message
    // (no second line either) gets the fixed box 600 x 169 for the rest of the dialog's life.
    // A goodsName is put in the second line's "{0}".
    void SetDiamondSumText(const std::string& sSum, const std::string& sText0, const std::string& sText1,
                           const std::string& goodsName);
    void SetConfirmTex(const std::string& sContent);
    // One button (a notice) or two; the choice stays until the other call.
    void SetSingleButtonHint();
    void SetDoubleChoicePattern();
    // Shown and of type 0: the owner keeps refilling the cost while its countdown runs.
    bool IsContinuousRefresh() const { return isAction && type == 0; }
    void CancelOnClick() { SetAction(false, 0); }
    // Hides the dialog, then runs confirmOnClick once; a press while hidden does nothing, so
    // a second press cannot spend twice.
    void ConfirmOnClick();

    // What the dialog shows, for its owners' checks.
    bool IsRender() const { return isAction; }
    int Type() const { return type; }
    const std::string& Title() const { return title_; }
    const std::string& Text0() const { return text0_; }
    const std::string& Text1() const { return text1_; }
    const std::string& Cost() const { return sum_; }
    bool IsSingleButton() const { return singleButton_; }
    // The lone-message box size is in force.
    bool IsFixedMessageSize() const { return fixedMessage_; }

private:
    void RebuildLayout(bool withData);

    bool singleButton_ = false;
    bool fixedMessage_ = false;
    std::string title_, sum_, text0_, text1_;
    int confirmListener_ = -1, cancelListener_ = -1;
};
