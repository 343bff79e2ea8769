/*
 * Fills one card either with a facility's header or with a recipe made at that facility, chosen by
 * the flag given to Init. The small helpers check their reference first, so a card with a part
 * left unbound still fills the rest. In the recipe form the product id read from the recipe row
 * leads to the name, picture and price in the other tables, and the facility's power turns the
 * recipe's work into seconds.
 */
#include "production/ProductItemInformation.h"

#include <optional>
#include <string>

#include "core/ExtensionString.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(ProductItemInformation, FIELD(facilityInformationRt), FIELD(facilityIco), FIELD(facilityName),
                 FIELD(levelTex), FIELD(GenerateForceInformationRt), FIELD(generateForceTex), FIELD(productItemPageRt),
                 FIELD(productIco), FIELD(productName), FIELD(productOutPutItemRt), FIELD(productOutPutTex),
                 FIELD(productionSpeedItemRt), FIELD(productionSpeedTex), FIELD(priceTex));

namespace {

void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* t = ref.Get()) t->text = value;
}

void Rebuild(const engine::Ref<engine::RectTransform>& ref) {
    if (engine::RectTransform* rt = ref.Get()) engine::Layout::RebuildNow(*rt);
}

void Show(const engine::Ref<engine::RectTransform>& ref, bool shown) {
    if (engine::RectTransform* rt = ref.Get()) rt->gameObject().SetActive(shown);
}

void SetIcon(const engine::Ref<engine::Image>& ref, const ServiceUpManage* hud, const std::string& name) {
    engine::Image* image = ref.Get();
    if (!image) return;
    image->sprite = hud && !name.empty() ? hud->GetCurSprite(name) : std::nullopt;
    // The size is taken from the sprite, so this has to follow the assignment above.
    image->SetNativeSize();
}

// A missing column becomes an empty text, so the callers need no null check.
std::string Cell(const RowData& row, const std::string& column) {
    const std::string* v = row.GetValue(column);
    return v ? *v : std::string();
}

}  // namespace

void ProductItemInformation::Start() {
    Rebuild(productOutPutItemRt);
    Rebuild(productionSpeedItemRt);
}

void ProductItemInformation::Init(bool isFacilityPage, const GoodsUpAttribute& facility, const RowData& data) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (isFacilityPage) {
        engine::Log::Info("设施图标：" + facility.goodsIconName);
        SetIcon(facilityIco, hud, facility.goodsIconName + "03");
        SetText(facilityName, facility.goodsName);
        SetText(levelTex, "LV." + std::to_string(facility.level));
        SetText(generateForceTex, std::to_string(facility.productPower) + "/s");
        Rebuild(GenerateForceInformationRt);
        // The header form ends here and leaves the recipe part untouched, so data is not read for
        // a facility card.
        return;
    }
    Show(facilityInformationRt, false);
    Show(productItemPageRt, true);
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string product = Cell(data, "product");
    SetText(productName,
            hud ? hud->GetLanguageMaterialsText(tables.GetValue("MaterialFacade", product, "string"), "") : std::string());
    SetText(productOutPutTex, Cell(data, "count"));
    // Time for one run is work divided by power: need_power 50 at productPower 20 gives 2.5
    // seconds. A power of 0 would divide by zero, so the time then stays 0 and is shown as such.
    float seconds = 0;
    if (facility.productPower == 0)
        engine::Log::Info("ProductItemInformation: the facility " + std::to_string(facility.facilitiesId) +
                          " has no production power for the recipe " + data.id);
    else
        seconds = static_cast<float>(ExtensionString::ToInt(Cell(data, "need_power"))) / static_cast<float>(facility.productPower);
    SetText(productionSpeedTex,
            NumberFormat::Custom(seconds, "0,0.##") + (hud ? hud->GetLanguageContent("secondTex") : std::string()));
    SetText(priceTex, "$" + tables.GetValue("Material", product, "price"));
    SetIcon(productIco, hud, tables.GetValue("MaterialFacade", product, "icon_normal"));
    // The layout is rebuilt last because it has to measure the texts and picture set above.
    Rebuild(productItemPageRt);
}
