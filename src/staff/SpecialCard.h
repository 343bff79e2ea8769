#pragma once
// One card of the special-staff page: name, level and fragment progress. It is also the large
// card face inside the special-staff card detail popup.
#include <optional>
#include <string>

#include "core/ExcelDataHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "staff/CardData.h"

class SpecialCard : public engine::Component {
public:
    engine::Ref<engine::Text> nameTex, levelTex, collectProgressTex;
    engine::Ref<engine::Image> roleIco;
    engine::Ref<engine::Button> roleIcoButton;

    // The card front row of the card, copied.
    std::optional<RowData> curRowData;
    std::string cardId;
    std::optional<::CardData> cardData;
    // The detail popup this tile made; shown again on a later tap.
    engine::Ref<engine::SceneObject> cardDetailsGb;

    void Start() override;
    void OnDestroy() override;

    void Init(const RowData& rowData, bool isRayCastTarget);
    void LevelUpReturn(const ::CardData& data);
    void CardDetailsOnClick();

private:
    // The fragments and the need of the card's level, when the fragment map holds its item.
    void ShowProgress();

    int listener_ = -1;
};
