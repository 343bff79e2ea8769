// The packer refuses content that names a text key its text tables lack: the label, title or
// toast would show an empty string and only the missing row would tell.
//  - "UILanguage": the keys of the localised text components in templates and scenes.
//  - "Launguage": the names the tables hand to it (the map names of "Scene", the area and
//    staff names of "SceneArea", the facility names of "Model").
// Content that ships no text table (a partial content folder) has nothing to check against.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr char kTables[] = "Excel/ExcelAsset/";
// The language columns the game reads; a text row needs a cell in each its table has.
const char* const kLanguages[] = {"English", "Chinese"};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TableFile(const std::string& name) { return std::string(kTables) + name + ".csv"; }

// A table's header and rows; nothing when it is missing or unreadable (the packer's table
// check reports the unreadable ones).
struct Table {
    bool shipped = false;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    Table(const fs::path& root, const std::string& name) {
        const fs::path file = root / TableFile(name);
        if (!fs::is_regular_file(file)) return;
        std::vector<engine::CsvReader::Record> records;
        int line = 0;
        std::string error;
        if (!engine::CsvReader::Parse(Read(file), records, line, error) || records.empty()) return;
        shipped = true;
        header = records.front().cells;
        for (size_t r = 1; r < records.size(); ++r) rows.push_back(records[r].cells);
    }

    int Column(const std::string& name) const {
        auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : static_cast<int>(it - header.begin());
    }
    std::string Cell(const std::vector<std::string>& row, int column) const {
        return column >= 0 && static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : "";
    }
};

// The first row of each "name" with its language cells, as the game's look-up takes the first.
struct TextTable {
    std::string name;
    bool shipped = false;
    std::vector<std::string> languages;
    std::map<std::string, std::vector<std::string>> cells;  // by key: one cell per language

    TextTable(const fs::path& root, const std::string& table) : name(table) {
        const Table t(root, table);
        shipped = t.shipped;
        const int key = t.Column("name");
        std::vector<int> columns;
        for (const char* language : kLanguages)
            if (const int c = t.Column(language); c >= 0) {
                languages.push_back(language);
                columns.push_back(c);
            }
        for (const auto& row : t.rows) {
            std::vector<std::string> texts;
            for (int c : columns) texts.push_back(t.Cell(row, c));
            cells.emplace(t.Cell(row, key), std::move(texts));
        }
    }

    // Why the key has no text; empty when it has one in every language.
    std::string Lacks(const std::string& key) const {
        auto it = cells.find(key);
        if (it == cells.end()) return "has no row in " + name;
        for (size_t i = 0; i < languages.size(); ++i)
            if (it->second[i].empty()) return "has no " + languages[i] + " text in " + name;
        return "";
    }
};

// Table columns whose cells are keys of "Launguage".
struct NamingColumn {
    const char* table;
    const char* column;
};
const NamingColumn kNamingColumns[] = {
    {"Scene", "name"}, {"SceneArea", "area_id"}, {"SceneArea", "staff_type"}, {"Model", "name"}};

std::string CheckTables(const fs::path& root, const TextTable& texts) {
    for (const NamingColumn& naming : kNamingColumns) {
        const Table t(root, naming.table);
        const int column = t.Column(naming.column);
        if (column < 0) continue;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const std::string key = t.Cell(t.rows[r], column);
            if (key.empty()) continue;
            if (std::string problem = texts.Lacks(key); !problem.empty())
                return TableFile(naming.table) + ": row '" + t.Cell(t.rows[r], 0) + "': " + naming.column + " '" + key +
                       "' " + problem;
        }
    }
    return "";
}

// The key a localised text component of this object asks for; empty when it asks for none
// (it keeps a text set in the template, or is told not to load one).
std::string ComponentKey(const Json& object, const Json& component) {
    const Json fields = component.value("fields", Json::object());
    if (!fields.is_object() || fields.value("isNoProcessing", false)) return "";
    const bool textMode = !fields.contains("curType") || fields["curType"] == 0;
    if (textMode && !fields.value("loadStr", std::string()).empty()) return "";
    const std::string key = fields.value("loadLanguageName", std::string());
    return key.empty() ? object.value("name", std::string()) : key;
}

std::string CheckObject(const Json& object, const TextTable& texts) {
    if (!object.is_object()) return "";
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (const Json& c : *components) {
            if (!c.is_object() || c.value("type", std::string()) != "LoadGameLanguage") continue;
            const std::string key = ComponentKey(object, c);
            if (key.empty()) continue;
            if (std::string problem = texts.Lacks(key); !problem.empty())
                return "object '" + object.value("name", std::string()) + "': text key '" + key + "' " + problem;
        }
    for (const char* list : {"children", "objects"})
        if (auto children = object.find(list); children != object.end() && children->is_array())
            for (const Json& child : *children)
                if (std::string problem = CheckObject(child, texts); !problem.empty()) return problem;
    if (auto r = object.find("root"); r != object.end())
        if (std::string problem = CheckObject(*r, texts); !problem.empty()) return problem;
    return "";
}

std::string CheckDocuments(const fs::path& root, const TextTable& texts) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && (e.path().extension() == ".blueprint" || e.path().extension() == ".scene"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const Json doc = Json::parse(Read(file), nullptr, false);
        if (std::string problem = CheckObject(doc, texts); !problem.empty())
            return fs::relative(file, root).generic_string() + ": " + problem;
    }
    return "";
}

std::string CheckTexts(const std::string& contentDir) {
    const fs::path root(contentDir);
    if (!fs::is_directory(root)) return "";
    if (const TextTable ui(root, "UILanguage"); ui.shipped)
        if (std::string problem = CheckDocuments(root, ui); !problem.empty()) return problem;
    if (const TextTable names(root, "Launguage"); names.shipped)
        if (std::string problem = CheckTables(root, names); !problem.empty()) return problem;
    return "";
}

[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckTexts);

}  // namespace
