#include "hud/CostConfirmationPage.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(CostConfirmationPage);

void CostConfirmationPage::SetAction(bool isRender, int iType) {
    isRender_ = isRender;
    type_ = iType;
    gameObject().SetActive(isRender);
}

void CostConfirmationPage::SetTitleText(const std::string& sName, bool bIsGoto) {
    title_ = sName;
    isGoto_ = bIsGoto;
}

void CostConfirmationPage::SetDiamondSumText(const std::string& sSum, const std::string& sText0,
                                             const std::string& sText1, const std::string& goodsName) {
    (void)goodsName;  // formatted into the second line once the dialog's texts exist
    sum_ = sSum;
    text0_ = sText0;
    text1_ = " " + sText1;
}
