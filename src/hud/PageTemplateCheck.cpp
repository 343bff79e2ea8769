// The packer refuses a page template that the game creates by name when its root lacks the
// component the game looks for: the page would be made and thrown away on every tap, or its
// rows left out. Content without the template (a partial content folder) has nothing to check.
#include <filesystem>
#include <string>

#include "core/ContentCheckJson.h"
#include "engine/assets/ContentPacker.h"

namespace {

namespace fs = std::filesystem;

// One rule of the check: the template file and the component that must sit on its root object.
// Both names are spelled out because they often differ, as with "title" and "TitleItem".
struct Needed {
    // The file name without folder or ".blueprint"; the check adds both.
    const char* templateName;
    // The component name looked up on the root. One on a child object does not satisfy the rule,
    // because only the root is handed to the lookup.
    const char* component;
};
// The rows are tried from top to bottom and the first failure ends the check, so their order
// decides which of several bad templates is reported.
constexpr Needed kNeeded[] = {
    {"hiringManagersItem", "HiringManagersItem"},
    {"recruitingManagerPage", "RecruitingManagerPage"},
    {"DispatchPage", "DispatchPage"},
    {"GetCardPage", "GetCardPage"},
    {"BoxParticulars", "BoxParticulars"},
    {"WarehouseInterface", "WarehouseInterface"},
    {"warehouseGoodsItem", "WarehouseGoodsItem"},
    {"warehouseSalesInterface", "WarehouseSalesInterface"},
    {"taskmanagement", "TaskManagement"},
    {"taskMessageItem", "TaskMessageItem"},
    {"taskFinishHint", "TaskFinishHint"},
    {"tutorialmanager", "Dialog"},
    {"accomplishTaskPage", "AccomplishTaskPage"},
    {"roulette", "RouletteController"},
    {"UIMail", "UIMail"},
    {"UIMailGrid", "UIMailGrid"},
    {"UIMailContent", "UIMailContent"},
    {"UiMailSuccessReceive", "UiMailSuccessReceive"},
    {"SpecialShopInterface", "SpecialShopInterface"},
    {"SpecialShopItem", "SpecialShopItem"},
    {"androidSettingPlanePage", "AndroidSettingPlanePage"},
    {"otherSettingPlanePage", "OtherSettingPlanePage"},
    {"UIOpenPoint", "UIOpenPoint"},
    {"UILimitActivityEntrance", "UILimitActivityEntrance"},
    {"UILimitActivityEntranceAwardGrid", "UILimitActivityEntranceAwardGrid"},
    {"UILimitGamble", "UILimitGamble"},
    {"UILimitGambleTaskGrid", "UILimitGambleTaskGrid"},
    {"UILimitGambleTaskInfo", "UILimitGambleTaskInfo"},
    {"UILimitGambleShopGrid", "UILimitGambleShopGrid"},
    {"UILimitGambleRank", "UILimitGambleRank"},
    {"UILimitGambleRankGrid", "UILimitGambleRankGrid"},
    {"UILimitGambleHelp", "UILimitGambleHelp"},
    {"Shop", "Shop"},
    {"title", "TitleItem"},
    {"Aditem", "Aditem"},
    {"diamondBuyingItem", "DiamondBuyingItem"},
    {"BuyBoxItem", "BuyBoxItem"},
    {"VipPurchaseInterface", "VipPurchaseInterface"},
    {"ExchangeAndWithdrawalInterface", "ExchangeAndWithdrawalInterface"},
    {"exchangeItem", "ExchangeItem"},
    {"withdrawalItem", "WithdrawalItem"},
    {"withdrawalRulesHint", "WithdrawalRulesHint"},
};

// Returns the text of the first problem, or an empty string when the content passes. For the row
// "title", a root without the component gives "Blueprints/title.blueprint: the root has no
// TitleItem component, which the game's opener needs".
std::string CheckPageTemplates(const std::string& contentDir) {
    for (const Needed& n : kNeeded) {
        const fs::path file = fs::path(contentDir) / "Blueprints" / (std::string(n.templateName) + ".blueprint");
        if (!fs::exists(file)) continue;
        const std::string where = "Blueprints/" + std::string(n.templateName) + ".blueprint";
        const contentcheck::Json doc = contentcheck::ReadJson(file);
        if (doc.is_null()) return where + ": not a JSON document";
        const contentcheck::Json* root = doc.contains("root") ? &doc["root"] : nullptr;
        // The order of the tests matters: the pointer must be known to be set before it is
        // followed, and the root must be an object before a component is looked up in it.
        if (!root || !root->is_object() || !contentcheck::Component(*root, n.component))
            return where + ": the root has no " + n.component + " component, which the game's opener needs";
    }
    return "";
}

// The check is added while this unit's globals are initialised, so no other code has to call it by
// name. The constant exists just to give that call a place to run.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckPageTemplates);

}  // namespace
