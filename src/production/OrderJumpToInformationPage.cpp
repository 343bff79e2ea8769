/*
 * Looks up a product and its recipe in the game tables, shows the product's picture and name, and
 * makes one row per input material. Init gathers stock, need and recipe level for each input and
 * hands them to the row with the window reference its go-to button needs; Start settles the two
 * layout groups. Without a HUD the pictures are empty and the stock reads as 0.
 */
#include "production/OrderJumpToInformationPage.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "production/OrderJumpToPage.h"
#include "production/ProductionInterface.h"

ENGINE_COMPONENT(OrderJumpToInformationPage, FIELD(productionInterface), FIELD(ico), FIELD(productNameTex),
                 FIELD(materialItemsRt), FIELD(layoutRt0), FIELD(layoutRt1));

void OrderJumpToInformationPage::Start() {
    // So that the rows stand in place in the first frame.
    for (const auto& layout : {layoutRt0, layoutRt1})
        if (engine::RectTransform* rect = layout.Get()) engine::Layout::RebuildNow(*rect);
}

void OrderJumpToInformationPage::Init(const std::string& _productId) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    productId = _productId;
    const RowData* facade = tables.GetRow("MaterialFacade", productId);
    if (!facade) engine::Log::Warning("OrderJumpToInformationPage: no MaterialFacade row for " + productId);
    if (engine::Image* image = ico.Get())
        image->sprite = hud ? hud->GetCurSprite(tables.GetValue(facade, "icon_normal")) : std::nullopt;
    if (engine::Text* name = productNameTex.Get())
        name->text = hud ? hud->GetLanguageMaterialsText(tables.GetValue(facade, "string"), "") : std::string();

    const RowData* recipe = tables.GetRow("SceneProductRecipe", "product", productId);
    if (!recipe) engine::Log::Warning("OrderJumpToInformationPage: no SceneProductRecipe row makes " + productId);
    const std::string materialCell = tables.GetValue(recipe, "need_material_list");
    if (materialCell.empty()) return;
    // The two lists belong together by position: with "101#102" and "5#3", input 102 needs 3.
    const std::vector<std::string> materials = ExtensionString::ToStrArray2(materialCell, '#');
    const std::vector<std::string> counts = ExtensionString::ToStrArray2(tables.GetValue(recipe, "need_count_list"), '#');
    engine::Transform* parent = materialItemsRt ? &materialItemsRt->transform() : nullptr;
    for (size_t i = 0; i < materials.size(); ++i) {
        OrderJumpToPage* row = hudpage::Make<OrderJumpToPage>("orderJumpToPage", "OrderJumpToInformationPage", parent);
        if (!row) return;
        const std::string& input = materials[i];
        // This is the level of the recipe that makes the input, not of the page's product; the row
        // picks the tab to jump to by it.
        const int level = ExtensionString::ToInt(tables.GetValue(tables.GetRow("SceneProductRecipe", "product", input), "level"));
        // An input past the end of the count list gets an empty need, which the row reads as 0, so
        // a stock of 0 or more counts as enough.
        const std::string need = i < counts.size() ? counts[i] : std::string();
        if (i >= counts.size())
            engine::Log::Warning("OrderJumpToInformationPage: recipe of " + productId + " lists no count for input " + input);
        const RowData* inputFacade = tables.GetRow("MaterialFacade", input);
        row->Init(hud ? hud->GetCurSprite(tables.GetValue(inputFacade, "icon_normal")) : std::nullopt, input,
                  hud ? hud->GetMaterialSum(input) : std::string("0"), need, level, productionInterface);
    }
}

void OrderJumpToInformationPage::SetActive(bool isActive) { gameObject().SetActive(isActive); }
