/*
 * Fills one reward cell with an icon and a number. InitGridData is the entry: it stores the row,
 * picks a sprite name from the row's first paying column, looks that sprite up in the HUD's
 * atlases and writes itemTotal to the label. The number does not come from the row, so itemTotal
 * has to be set before InitGridData is called. A failed icon lookup is logged and leaves the
 * picture as it was, and the number is still written.
 */
#include "casino/UILimitActivityEntranceAwardGrid.h"

#include <string>

#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(UILimitActivityEntranceAwardGrid, FIELD(itemImg), FIELD(itemNum));

namespace {

std::string CellOf(const RowData* row, const char* column) {
    const std::string* cell = row ? row->GetValue(column) : nullptr;
    return cell ? *cell : std::string();
}

}  // namespace

void UILimitActivityEntranceAwardGrid::InitGridData(int gridID, const RowData& itemExcelData) {
    GridID = gridID;
    // Stored before the next call, which reads the sprite name from this member.
    itemData = itemExcelData;
    SetAwardImg(GetCurTaskAwardSpriteName(&*itemData));
    SetItemNum();
}

std::string UILimitActivityEntranceAwardGrid::GetCurTaskAwardSpriteName(const RowData* row) const {
    if (!row) {
        engine::Log::Error("Error! rowdata is null");
        return {};
    }
    if (ExtensionString::ToInt(CellOf(row, "zuan")) >= 1) return "hddc_icon_02_zuanshi";
    if (ExtensionString::ToInt(CellOf(row, "box")) >= 1) return "hddc_icon_02_zuhelibao";
    if (ExtensionString::ToInt(CellOf(row, "general")) >= 1) {
        const std::string icon =
            Manager::ExcelDataHelper::Instance().GetValue("GeneralManager", CellOf(row, "general"), "manager_icon");
        // An empty icon name falls through to the error below; the card column is not tried, since
        // it belongs to the branch for rows without a general.
        if (!icon.empty()) return icon;
    } else {
        const std::string card = CellOf(row, "card");
        const size_t hash = card.find('#');
        if (hash != std::string::npos) {
            const size_t end = card.find('#', hash + 1);
            const std::string count =
                card.substr(hash + 1, end == std::string::npos ? std::string::npos : end - hash - 1);
            // The count sits between the first '#' and the next one or the end, so "12#3" counts
            // as 3 and gets the card icon, while "12#0" ends in the error below.
            if (ExtensionString::ToInt(count) >= 1) return "hddc_icon_02_kapai";
        }
    }
    engine::Log::Error("Error! Current Task Null Award");
    return {};
}

void UILimitActivityEntranceAwardGrid::SetAwardImg(const std::string& spriteName) {
    if (spriteName.empty()) {
        engine::Log::Error("Error! spriteName is null");
        return;
    }
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    std::optional<engine::Sprite> sprite;
    // The activity's own atlas goes first here, the reverse of the order RefreshGoBtnImg uses, so
    // a name found in both atlases takes its picture from activityAtlas.
    if (hud && hud->activityAtlas) sprite = hud->activityAtlas->GetSprite(spriteName);
    if (!sprite && hud && hud->CurSpAtlas) sprite = hud->CurSpAtlas->GetSprite(spriteName);
    if (!sprite) {
        engine::Log::Error("Error! current Sprite Not Exist in Atlas");
        return;
    }
    if (engine::Image* image = itemImg.Get()) image->sprite = std::move(sprite);
}

void UILimitActivityEntranceAwardGrid::SetItemNum() {
    if (engine::Text* t = itemNum.Get()) t->text = itemTotal <= 0 ? "0" : std::to_string(itemTotal);
}
