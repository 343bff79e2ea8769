// The packer refuses a map layout that names a model no template set holds: the scene builder
// would skip the item, and the facility would be missing from the map for good.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"
#include "world/MapInfo.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode keeps the bytes as they are on disk, without line-end translation. A file that
// cannot be opened gives an empty text, which the JSON callers then reject as unparsable.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Rel(const fs::path& p, const fs::path& root) { return fs::relative(p, root).generic_string(); }

// The template names of every template set ("itemblueprints…"): the children of its root.
std::set<std::string> TemplateNames(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // The prefix test uses rfind with position 0, so it matches only at the start of the name:
        // "itemblueprints2" passes, "olditemblueprints" does not.
        if (!e.is_regular_file() || e.path().extension() != ".blueprint" ||
            e.path().stem().string().rfind("itemblueprints", 0) != 0)
            continue;
        // With exceptions turned off, broken JSON comes back as a discarded value. That is no
        // object, so the next line skips the file instead of ending the whole walk.
        Json doc = Json::parse(Read(e.path()), nullptr, false);
        if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) continue;
        // value() returns a copy here, and binding it to a const reference keeps that copy alive
        // to the end of the loop body.
        const Json& children = doc["root"].value("children", Json::array());
        if (!children.is_array()) continue;
        for (const Json& child : children)
            if (child.is_object() && child.contains("name") && child["name"].is_string())
                names.insert(child["name"].get<std::string>());
    }
    return names;
}

// Model id to its "model" column, from the table "Model"; empty when the content has none.
std::map<std::string, std::string> ModelTemplates(const fs::path& root) {
    std::map<std::string, std::string> out;
    fs::path table = root / "Excel" / "ExcelAsset" / "Model.csv";
    if (!fs::is_regular_file(table)) return out;
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    if (!engine::CsvReader::Parse(Read(table), records, line, error) || records.empty()) return out;
    const auto& header = records.front().cells;
    // Finds a column by its header text, so the column order of the table is free. The result is
    // signed to allow -1 for a missing column.
    auto column = [&](const char* name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return static_cast<long>(i);
        return -1L;
    };
    const long id = column("id"), model = column("model");
    if (id < 0 || model < 0) return out;
    for (size_t r = 1; r < records.size(); ++r) {
        const auto& cells = records[r].cells;
        // Rows too short for both columns are skipped. With id in column 0 and model in column 3,
        // a row needs at least 4 cells; 3 <= 3 skips a row of three.
        if (static_cast<long>(cells.size()) <= std::max(id, model)) continue;
        // emplace does not overwrite, so the first row wins when an id occurs twice.
        out.emplace(cells[static_cast<size_t>(id)], cells[static_cast<size_t>(model)]);
    }
    return out;
}

// Returns the message for the first bad item found, or an empty text when there is nothing to
// object to. Only files directly in "Json" whose names start with "Map" are looked at, not those
// in subfolders.
std::string CheckLayouts(const std::string& contentDir) {
    const fs::path root(contentDir);
    const fs::path layouts = root / "Json";
    if (!fs::is_directory(layouts)) return "";
    std::map<std::string, std::string> models;
    std::set<std::string> templates;
    bool loaded = false;
    for (const auto& e : fs::directory_iterator(layouts)) {
        const std::string stem = e.path().stem().string();
        if (!e.is_regular_file() || e.path().extension() != ".json" || stem.rfind("Map", 0) != 0) continue;
        // Text that is no layout is left to the game, which logs and skips it.
        auto json = nlohmann::ordered_json::parse(Read(e.path()), nullptr, false);
        if (!json.is_object() || !json.contains("SaveRegionInfo")) continue;
        MapInfo info;
        MapInfo::FromJson(json, info);
        // The table and the template sets are read once, at the first real layout, so content
        // without layouts is spared the recursive walk.
        if (!loaded) {
            models = ModelTemplates(root);
            templates = TemplateNames(root);
            loaded = true;
        }
        if (models.empty()) return "";  // no table to name templates by
        for (const auto& region : info.SaveRegionInfo)
            for (const auto& item : region.MapItemData) {
                const std::string where = Rel(e.path(), root) + ": region '" + region.RegionName + "', item " +
                                          std::to_string(item.ItemID) + " at " + item.StartPosition;
                // The table keys are cell texts, so the number is compared in its plain decimal
                // form: 12 finds "12" but not "012".
                auto it = models.find(std::to_string(item.ModelType));
                if (it == models.end())
                    return where + ": model " + std::to_string(item.ModelType) + " has no row in the table \"Model\"";
                if (!templates.count(it->second))
                    return where + ": model " + std::to_string(item.ModelType) + " names the template '" + it->second +
                           "', which no template set holds";
            }
    }
    return "";
}

// The initializer runs during static initialization and registers the check; the variable exists
// only to trigger that, hence maybe_unused.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckLayouts);

}  // namespace
