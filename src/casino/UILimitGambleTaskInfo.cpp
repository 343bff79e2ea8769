/*
 * Fills and closes the reward popup. Start hooks up the close button, saves the count's format and
 * calls SetItemInfo, which reads the row left in the HUD's ShowItemInfo. That row must be set
 * before the popup starts, since nothing here reads it again later.
 */
#include "casino/UILimitGambleTaskInfo.h"

#include "casino/ActivitySprites.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(UILimitGambleTaskInfo, FIELD(closeBtn), FIELD(itemImg), FIELD(itemNameTxt), FIELD(itemNumTxt),
                 FIELD(itemInfoTxt));

void UILimitGambleTaskInfo::Start() {
    engine::Ref<UILimitGambleTaskInfo> self(this);
    if (engine::Button* b = closeBtn.Get())
        b->onClick.AddListener([self] {
            if (UILimitGambleTaskInfo* p = self.Get()) p->CloseView();
        });
    // Must run before SetItemInfo, which overwrites this text with the formatted count.
    if (engine::Text* t = itemNumTxt.Get()) itemNumStr = t->text;
    SetItemInfo();
}

void UILimitGambleTaskInfo::CloseView() { engine::SceneObject::Destroy(&gameObject()); }

// The count is written before the icon is looked up, so an early exit on a missing icon leaves the
// name and description as the template has them.
void UILimitGambleTaskInfo::SetItemInfo() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    const RowData* row = hud ? hud->ShowItemInfo : nullptr;
    if (!row) {
        engine::Log::Error("Error! ServiceUpManage.instance.ShowItemInfo is null");
        return;
    }
    auto& tables = Manager::ExcelDataHelper::Instance();
    auto cell = [&](const char* column) { return tables.GetValue(row, column); };
    auto setNum = [&](const std::string& n) {
        if (engine::Text* t = itemNumTxt.Get()) t->text = ExtensionString::FormatOne(itemNumStr, n);
    };
    std::string spriteName;
    // The first column with a positive number wins, in the order zuan, box, general, card; later
    // ones are not looked at.
    if (ExtensionString::ToInt(cell("zuan")) > 0) {
        setNum(cell("zuan"));
        spriteName = "hddc_icon_02_zuanshi";
    } else if (ExtensionString::ToInt(cell("box")) > 0) {
        setNum("1");
        spriteName = cell("box_picture");
    } else if (ExtensionString::ToInt(cell("general")) > 0) {
        setNum("1");
        spriteName = tables.GetValue("GeneralManager", cell("general"), "manager_icon");
    } else if (const std::string card = cell("card"); card.find('#') != std::string::npos) {
        // The count is the second '#' part: "12#5#3" gives "5#3", then "5". A count of 0 leaves
        // the sprite name empty and ends in the error below.
        std::string count = card.substr(card.find('#') + 1);
        if (const size_t next = count.find('#'); next != std::string::npos) count.resize(next);
        setNum(count);
        if (ExtensionString::ToInt(count) > 0) spriteName = "hddc_icon_02_kapai";
    }
    if (spriteName.empty()) {
        engine::Log::Error("Error! curSpriteName is null");
        return;
    }
    if (!ActivitySprites::Set(itemImg.Get(), spriteName)) {
        engine::Log::Error("Error! current Sprite Not Exist in Atlas");
        return;
    }
    // Names and descriptions are the 9th to 12th cells: Chinese first, then English.
    const auto& values = row->ValueList();
    auto at = [&](size_t i) { return i < values.size() ? values[i] : std::string(); };
    size_t first = 0;
    if (hud->UseLanguage() == "Chinese") {
        first = 8;
    } else if (hud->UseLanguage() == "English") {
        first = 10;
    } else {
        // Any other language keeps the template's name and description.
        return;
    }
    if (engine::Text* t = itemNameTxt.Get()) t->text = at(first);
    if (engine::Text* t = itemInfoTxt.Get()) t->text = at(first + 1);
}
