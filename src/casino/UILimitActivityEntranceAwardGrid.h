#pragma once
// One reward cell of the activity's entrance page: the reward's icon and the kind's total.
#include <optional>
#include <string>

#include "core/ExcelDataHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UILimitActivityEntranceAwardGrid : public engine::Component {
public:
    // ---- Set in the template ----
    engine::Ref<engine::Image> itemImg;
    engine::Ref<engine::Text> itemNum;

    // ---- State ----
    std::optional<RowData> itemData;  // the entry's representative task row
    int GridID = 0;  // 1-based position in the list
    int itemTotal = 0;  // the number shown, set by the page before InitGridData

    void InitGridData(int gridID, const RowData& itemExcelData);
    // The icon of the row's reward; empty (with an error line) when none can be named.
    std::string GetCurTaskAwardSpriteName(const RowData* row) const;
    void SetAwardImg(const std::string& spriteName);
    void SetItemNum();
};
