/*
 * Fills the cost dialog, shows or hides it, and routes its two buttons to CancelOnClick and
 * ConfirmOnClick. The owner sets confirmOnClick, writes the title and cost, and opens the page
 * with SetAction; from then on isAction decides whether a press on confirm counts. The title and
 * cost setters keep a copy of what they write, so the getters answer even when a widget is
 * missing.
 */
#include "hud/CostConfirmationPage.h"

#include <utility>

#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"

ENGINE_COMPONENT(CostConfirmationPage, FIELD(titleText), FIELD(ico), FIELD(costText), FIELD(text0), FIELD(text1),
                 FIELD(confirmTex), FIELD(confirmButton), FIELD(cancelButton), FIELD(contentRt), FIELD(contentDataRt));

void CostConfirmationPage::Start() {
    engine::Ref<CostConfirmationPage> self(this);
    if (engine::Button* b = cancelButton.Get())
        cancelListener_ = b->onClick.AddListener([self] {
            if (CostConfirmationPage* p = self.Get()) p->CancelOnClick();
        });
    if (engine::Button* b = confirmButton.Get())
        confirmListener_ = b->onClick.AddListener([self] {
            if (CostConfirmationPage* p = self.Get()) p->ConfirmOnClick();
        });
    RebuildLayout(false);
}

void CostConfirmationPage::OnDestroy() {
    // -1 stands for a listener that was never bound, so 0 still counts as an id to remove.
    if (engine::Button* b = cancelButton.Get(); b && cancelListener_ >= 0) b->onClick.RemoveListener(cancelListener_);
    if (engine::Button* b = confirmButton.Get(); b && confirmListener_ >= 0) b->onClick.RemoveListener(confirmListener_);
    cancelListener_ = confirmListener_ = -1;
    confirmOnClick = nullptr;
}

void CostConfirmationPage::SetAction(bool isRender, int iType) {
    isAction = isRender;
    type = iType;
    gameObject().SetActive(isRender);
}

void CostConfirmationPage::SetTitleText(const std::string& sName, bool bIsGoto) {
    title_ = sName;
    isGoTo = bIsGoto;
    if (engine::Text* t = titleText.Get()) t->text = sName;
}

void CostConfirmationPage::SetDiamondSumText(const std::string& sSum, const std::string& sText0,
                                             const std::string& sText1, const std::string& goodsName) {
    sum_ = sSum;
    text0_ = sText0;
    text1_ = " " + sText1;
    bool showIcon = true;
    if (sSum.empty()) {
        showIcon = false;
        // goodsName plays no part in this test. The flag is set even when text0 is missing, and
        // later calls skip the block, so the fitter stays off and a cost shown afterwards keeps
        // the same box.
        if (sText1.empty() && !fixedMessage_) {
            fixedMessage_ = true;
            if (engine::Text* t = text0.Get()) {
                // The fitter goes off before the size is written; left on, it would fit the box to
                // its text again at the next layout pass.
                if (auto* fitter = t->gameObject().GetComponent<engine::ContentSizeFitter>()) fitter->SetEnabled(false);
                if (auto* rt = t->gameObject().GetComponent<engine::RectTransform>()) rt->sizeDelta = {600, 169};
            }
        }
    }
    // The name goes into the raw sText1, so this line loses the leading space: "for {0}" with
    // "Bed" gives "for Bed", while "for Bed" without a goodsName gives " for Bed".
    if (!goodsName.empty()) text1_ = ExtensionString::FormatOne(sText1, goodsName);
    if (engine::Text* t = costText.Get()) t->text = sum_;
    if (engine::Text* t = text0.Get()) t->text = text0_;
    if (engine::Text* t = text1.Get()) t->text = text1_;
    if (engine::Image* i = ico.Get()) i->gameObject().SetActive(showIcon);
    // Last, so that the layout measures the new texts and the icon's new visibility.
    RebuildLayout(true);
}

void CostConfirmationPage::SetConfirmTex(const std::string& sContent) {
    if (engine::Text* t = confirmTex.Get()) t->text = sContent;
}

void CostConfirmationPage::SetSingleButtonHint() {
    singleButton_ = true;
    if (engine::Button* b = cancelButton.Get()) b->gameObject().SetActive(false);
}

void CostConfirmationPage::SetDoubleChoicePattern() {
    singleButton_ = false;
    if (engine::Button* b = cancelButton.Get()) b->gameObject().SetActive(true);
}

void CostConfirmationPage::ConfirmOnClick() {
    if (!isAction) return;
    // Hidden first, type and isGoTo kept for the action to read.
    isAction = false;
    gameObject().SetActive(false);
    // Run from a copy, as the action may set a new confirmOnClick or destroy the page, which
    // clears the member. Since isAction is already false, an action that reopens the dialog
    // through SetAction leaves it open.
    std::function<void()> action = confirmOnClick;
    if (action) action();
}

void CostConfirmationPage::RebuildLayout(bool withData) {
    if (engine::RectTransform* rt = contentRt.Get()) engine::Layout::RebuildNow(*rt);
    if (!withData) return;
    if (engine::RectTransform* rt = contentDataRt.Get()) engine::Layout::RebuildNow(*rt);
}
