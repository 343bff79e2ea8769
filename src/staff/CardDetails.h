#pragma once
// The special-staff card detail popup: the card as a large card face with as many effect rows
// as its quality allows, and a level-raise button. Closing only hides it, so the tile that made
// it can show it again.
#include <optional>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "staff/CardData.h"

class SpecialCard;

class CardDetails : public engine::Component {
public:
    engine::Ref<SpecialCard> curSpecialCard;
    engine::Ref<SpecialCard> smallCard;
    std::optional<RowData> curRowData;
    std::vector<engine::Ref<engine::RectTransform>> attributeRt;
    // Per effect row: its second child, and that child's third child.
    std::vector<engine::Ref<engine::RectTransform>> effectRt, addEffectRt;
    engine::Ref<engine::RectTransform> AutomaticIndentationRt;
    engine::Ref<engine::Button> levelUpButton;
    engine::Ref<engine::Button> escButton;
    engine::Ref<engine::Text> curLevel;

    const std::optional<RowData>& CurRowData() const { return curRowData; }

    void Start() override;
    void OnDestroy() override;

    void Init(const RowData& rowData, SpecialCard* cardScr);
    void LevelUpOnClick();
    void EscOnClick();
    void LevelUpReturn(const ::CardData& data);
    void SetAttributeOpen(int iIndex);

private:
    int escListener_ = -1, levelListener_ = -1;
};
