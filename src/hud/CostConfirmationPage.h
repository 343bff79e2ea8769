#pragma once
// The cost dialog (template "costConfirmationPage"). It comes with the main screen's pages;
// so far it only keeps what its callers set and shows or hides itself.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class CostConfirmationPage : public engine::Component {
public:
    std::function<void()> confirmOnClick;

    void SetAction(bool isRender, int iType);
    void SetTitleText(const std::string& sName, bool bIsGoto);
    void SetDiamondSumText(const std::string& sSum, const std::string& sText0, const std::string& sText1,
                           const std::string& goodsName);
    void SetSingleButtonHint() { singleButton_ = true; }
    void CancelOnClick() { SetAction(false, 0); }

    bool IsRender() const { return isRender_; }
    int Type() const { return type_; }
    const std::string& Title() const { return title_; }
    const std::string& Text0() const { return text0_; }
    bool IsSingleButton() const { return singleButton_; }

private:
    bool isRender_ = false;
    int type_ = 0;
    bool isGoto_ = false;
    bool singleButton_ = false;
    std::string title_, sum_, text0_, text1_;
};
