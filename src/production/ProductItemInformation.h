#pragma once
// A recipe card of the area panel's product browse page: either the facility header (icon,
// name, level, production power) or one recipe the facility makes (product, output, time per
// run, price).
#include "core/ExcelDataHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/GoodsUpAttribute.h"

class ProductItemInformation : public engine::Component {
public:
    // The facility header.
    engine::Ref<engine::RectTransform> facilityInformationRt;
    engine::Ref<engine::Image> facilityIco;
    engine::Ref<engine::Text> facilityName, levelTex;
    engine::Ref<engine::RectTransform> GenerateForceInformationRt;
    engine::Ref<engine::Text> generateForceTex;
    // The recipe part.
    engine::Ref<engine::RectTransform> productItemPageRt;
    engine::Ref<engine::Image> productIco;
    engine::Ref<engine::Text> productName;
    engine::Ref<engine::RectTransform> productOutPutItemRt;
    engine::Ref<engine::Text> productOutPutTex;
    engine::Ref<engine::RectTransform> productionSpeedItemRt;
    engine::Ref<engine::Text> productionSpeedTex;
    engine::Ref<engine::Text> priceTex;

    void Start() override;

    // The facility header (isFacilityPage) or the card of the recipe `data` made at it.
    void Init(bool isFacilityPage, const GoodsUpAttribute& curGoodsUpAttribute, const RowData& data);
};
