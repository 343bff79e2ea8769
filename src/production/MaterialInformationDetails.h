#pragma once
// The material details popup, a panel inside the page that holds it (the order board, the
// construction page, the special market). For a product it shows the recipe (its inputs, or
// its cash price), the stock and the production time at the producing facility; for any other
// material its description. Its go-to buttons take the player to the producing area, or to
// the order board pointed at the material.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class MaterialInformationDetails : public engine::Component {
public:
    std::string curItemId;
    // The material's "Material" type; 1 is a product.
    int curType = 0;
    // The region of the producing area (products only).
    std::string areaName;
    // The popup sits in the order board; the board sets it when it opens.
    bool isOrderInterface = false;

    // ---- Set in the template ----
    engine::Ref<engine::RectTransform> itemDetailsRt;
    engine::Ref<engine::Image> curIco;
    engine::Ref<engine::Text> curNameTex, describeTex, repertoryValText, speedValText;
    // Two go-to buttons that act alike.
    engine::Ref<engine::Button> productiveBut, buildingBut;
    // 0 the product page, 1 the page of other materials.
    std::vector<engine::Ref<engine::RectTransform>> typePage;
    // On the product page: 0 the cash price (its price text is child 1), 1 the input list (its
    // child i is input position i: icon at child 0, count text at child 1).
    std::vector<engine::Ref<engine::RectTransform>> renderType;

    void Start() override;
    void OnDestroy() override;

    // Fills the popup for the material and shows it.
    void SetData(const std::string& itemId);
    // Hides the panel and both pages.
    void ShadeHidle();
    // The production power of the facility `itemId` among the region's placed items; 1 when
    // none of them is that facility.
    int EstimateFacilityIsUnlock(int itemId, int areaId, const std::string& areaName);
    // Either go-to button.
    void GoToOnClick();

private:
    void FillProduct();
    void SetPage(int shown);
    std::vector<int> listeners_;
};
