// The packer refuses a warehouse template whose root lacks the component the game looks for:
// the window would be made and thrown away on every tap of the storehouse, the rows would be
// left out and the sell dialog never shown. Content without the template (a partial content
// folder) has nothing to check.
#include <filesystem>
#include <string>

#include "core/ContentCheckJson.h"
#include "engine/assets/ContentPacker.h"

namespace {

namespace fs = std::filesystem;

struct Needed {
    const char* templateName;
    const char* component;
};
constexpr Needed kNeeded[] = {
    {"WarehouseInterface", "WarehouseInterface"},
    {"warehouseGoodsItem", "WarehouseGoodsItem"},
    {"warehouseSalesInterface", "WarehouseSalesInterface"},
};

std::string CheckWarehouseTemplates(const std::string& contentDir) {
    for (const Needed& n : kNeeded) {
        const fs::path file = fs::path(contentDir) / "Blueprints" / (std::string(n.templateName) + ".blueprint");
        if (!fs::exists(file)) continue;
        const std::string where = "Blueprints/" + std::string(n.templateName) + ".blueprint";
        const contentcheck::Json doc = contentcheck::ReadJson(file);
        if (doc.is_null()) return where + ": not a JSON document";
        const contentcheck::Json* root = doc.contains("root") ? &doc["root"] : nullptr;
        const bool found = root && root->is_object() && contentcheck::Component(*root, n.component);
        if (!found) return where + ": the root has no " + n.component + " component, which the warehouse needs";
    }
    return "";
}

[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckWarehouseTemplates);

}  // namespace
