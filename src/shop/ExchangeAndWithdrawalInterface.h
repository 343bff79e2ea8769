#pragma once
// The exchange page: an exchange tab whose tiles only ask for a confirmation, a withdrawal tab
// that only selects an amount, and a diamond tab with the pack tiles, where a gold pack is
// bought with diamonds ("7040").
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class DiamondBuyingItem;
class ExchangeItem;
class WithdrawalItem;
class WithdrawalRulesHint;

class ExchangeAndWithdrawalInterface : public engine::Component {
public:
    static constexpr const char* BuyGoldRequest = "7040";
    static constexpr int kExchangeTiles = 9;
    static constexpr int kWithdrawalTiles = 6;

    int curSelItemIndex = 2;
    int lastItemIndex = 1;
    int lastSelectIndex = 0;
    engine::Ref<WithdrawalItem> withdrawalItem;
    std::array<float, 3> activateOffVal{-400, -148, 154};
    bool isHintRender = false;
    engine::Vector2 startPos, initPos;
    bool isJiangTouTs = true;
    engine::Ref<WithdrawalRulesHint> rulesHintScr;

    // The three tabs: exchange, withdrawal, diamonds; their objects are named "ExchangeItem",
    // "WithdrawalItem" and "DiamondBuyingItem".
    std::vector<engine::Ref<engine::Button>> tabButtons;
    std::vector<engine::Ref<engine::Image>> buttonImage;
    std::vector<engine::Ref<engine::RectTransform>> curButtonText, icoRtTf, itemPage, contentTf;
    // Named "EscItem" and "HelpIco".
    engine::Ref<engine::Button> escButton, helpButton, withdrawalButton, yesButton, noButton;
    engine::Ref<engine::RectTransform> exchangePage, giftsDescribeBg;
    std::vector<engine::Ref<engine::Button>> optionButtons;
    std::vector<engine::Ref<engine::RectTransform>> noActivateItem, activateItem;
    engine::Ref<engine::RectTransform> sceleIco;
    std::vector<engine::Ref<engine::Image>> bgImage;
    engine::Ref<engine::RectTransform> goldRow, diamondRow;
    engine::Ref<engine::Text> goldText, diamondText;
    engine::Ref<engine::RectTransform> jiantouRt;
    engine::Ref<engine::ScrollRect> diamondScroll;
    engine::Ref<engine::RectTransform> rectTransRt;

    // Fills the three lists.
    void Innit();
    void OnClickButton(const std::string& sName);
    void OptionButtonOnClick(int iIndex);
    void SetSelectIndexActivate(int iSelectIndex);
    void BgActivate(int iSelectIndex);
    void EnterInit();
    void ExchangeOnClick(ExchangeItem& item);
    void YesOrNoExchange(int index);
    void OpenOrCloseExchangePage(bool isOpen);
    void ExchangeHintAction(engine::Vector2 pos);
    void GiftsDescribeHidden();
    void SelectWithdrawalItemsIndex(int iIndex);
    void WithdrawalButtonOnCkick();
    void HelpItemInit();
    void EscInterface();
    void DiamondBuyOnClick(DiamondBuyingItem& item);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::SceneObject* Make(const char* templateName, int list);
    engine::Tween arrowTween_;
};
