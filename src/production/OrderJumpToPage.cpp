/*
 * Shows one input's stock against its need and offers the way to the recipe tab while the stock
 * falls short. Init decides between the two looks: short rows get a click listener on the go-to
 * button, covered rows hide that button and show the adequate mark. GoToOnClick then works on the
 * window that Init stored.
 */
#include "production/OrderJumpToPage.h"

#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "production/OrderJumpToInformationPage.h"
#include "production/ProductionInterface.h"

ENGINE_COMPONENT(OrderJumpToPage, FIELD(icoImg), FIELD(sumValTest), FIELD(coToButton), FIELD(adequateIcoRt));

void OrderJumpToPage::Init(std::optional<engine::Sprite> icoSprite, const std::string& _productId,
                           const std::string& curSum, const std::string& needSum, int iLevel,
                           engine::Ref<ProductionInterface> window) {
    productId = _productId;
    level = iLevel;
    productionInterface = window;
    if (engine::Image* ico = icoImg.Get()) ico->sprite = icoSprite;
    // Equal counts are enough: stock 5 against need 5 is green, 4 against 5 is red.
    const bool shortOf = ExtensionString::ToInt(curSum) < ExtensionString::ToInt(needSum);
    if (engine::Text* text = sumValTest.Get())
        text->text = std::string(shortOf ? "<color=#c63954>" : "<color=#1de463>") + curSum + "</color>/" + needSum;
    if (shortOf) {
        // The id check keeps a second Init from adding another listener, which would run the jump
        // twice per tap.
        if (engine::Button* button = coToButton.Get(); button && goToListener_ < 0)
            goToListener_ = button->onClick.AddListener([this] { GoToOnClick(); });
        return;
    }
    if (engine::Button* button = coToButton.Get()) button->gameObject().SetActive(false);
    if (engine::RectTransform* mark = adequateIcoRt.Get()) mark->gameObject().SetActive(true);
}

void OrderJumpToPage::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void OrderJumpToPage::GoToOnClick() {
    ProductionInterface* window = productionInterface.Get();
    if (!window) {
        engine::Log::Warning("OrderJumpToPage: the manufacture window of input " + productId + " is gone");
        return;
    }
    // A level other than 1 or 2 leaves the tab as it is; the page is hidden all the same.
    if (level == 1)
        window->SetCurSelectItem(0);
    else if (level == 2)
        window->SetCurSelectItem(1);
    if (OrderJumpToInformationPage* page = window->orderJumpToInformationPage.Get()) page->SetActive(false);
}

void OrderJumpToPage::OnDestroy() {
    if (engine::Button* button = coToButton.Get(); button && goToListener_ >= 0)
        button->onClick.RemoveListener(goToListener_);
    goToListener_ = -1;
}
