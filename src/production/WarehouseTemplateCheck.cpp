// The packer refuses a warehouse template whose root lacks the component the game looks for:
// the window would be made and thrown away on every tap of the storehouse, the rows would be
// left out and the sell dialog never shown. Content without the template (a partial content
// folder) has nothing to check.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        const std::string where = "Blueprints/" + std::string(n.templateName) + ".blueprint";
        if (doc.is_discarded()) return where + ": not a JSON document";
        bool found = false;
        if (doc.contains("root") && doc["root"].contains("components") && doc["root"]["components"].is_array())
            for (const auto& c : doc["root"]["components"])
                found = found || (c.is_object() && c.value("type", "") == n.component);
        if (!found) return where + ": the root has no " + n.component + " component, which the warehouse needs";
    }
    return "";
}

[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckWarehouseTemplates);

}  // namespace
