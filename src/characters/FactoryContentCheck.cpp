// The packer refuses population rows ("HotelAIFactory") that name what the content lacks: a
// first step, a condition, a role code, a staff kind or the area it works in. Such a row would
// spawn nobody, or log on every tick, for as long as the map is open. Vehicle rows are read by
// the vehicle spawner and checked with its rows.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "characters/Commonmethod.h"
#include "core/ExtensionString.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace {

namespace fs = std::filesystem;

constexpr char kFactoryFile[] = "Excel/ExcelAsset/HotelAIFactory.csv";

struct Row {
    int line = 0;
    std::map<std::string, std::string> cells;
    std::string Get(const std::string& column) const {
        auto it = cells.find(column);
        return it == cells.end() ? std::string() : it->second;
    }
};

// The rows of a table, or nothing when the file is missing or malformed (the packer's table
// check reports a malformed one).
std::vector<Row> ReadTable(const fs::path& file) {
    std::vector<Row> rows;
    std::ifstream in(file, std::ios::binary);
    if (!in) return rows;
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    if (!engine::CsvReader::Parse(text.str(), records, line, error) || records.empty()) return rows;
    const auto& header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r) {
        Row row;
        row.line = records[r].line;
        for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c)
            row.cells[header[c]] = records[r].cells[c];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::set<std::string> Column(const std::vector<Row>& rows, const char* column) {
    std::set<std::string> out;
    for (const Row& r : rows) out.insert(r.Get(column));
    return out;
}

bool IsVehicleKind(const std::string& type) {
    return type == "normalcar" || type == "vipcar" || type == "sponsorcar" || type == "taxi" || type == "truck";
}

bool IsGeneralPersonKind(const std::string& type) {
    return type == "tourist" || type == "waiter" || type == "cleaner" || type == "chef" || type == "bartender" ||
           type == "skicoach" || type == "manager";
}

bool IsRoleCode(const std::string& code) {
    static const std::set<std::string> kCodes = {"101", "102", "103", "104", "105", "106", "202", "203",
                                                 "204", "205", "206", "207", "301", "302", "303", "304"};
    return kCodes.count(code) > 0;
}

// The first problem of a "role_type" cell: one to three members, each of known codes.
std::string CheckRoles(const std::string& cell) {
    const auto members = ExtensionString::ToStrArray2(cell, '&');
    if (cell.empty() || members.size() > 3) return "role_type '" + cell + "' must name one to three members";
    for (const std::string& member : members)
        for (const std::string& code : ExtensionString::ToStrArray2(member, '#'))
            if (!IsRoleCode(code)) return "role_type '" + cell + "' holds the unknown role code '" + code + "'";
    return "";
}

// The action ids of an "action_id" cell: the whole cell, or the ids of a staged list.
std::vector<std::string> ActionIds(const std::string& cell, std::string& problem) {
    if (cell.find('#') == std::string::npos) return {cell};
    std::vector<std::string> ids;
    for (const std::string& part : ExtensionString::ToStrArray2(cell, '#')) {
        const auto idCount = ExtensionString::ToStrArray2(part, '_');
        if (idCount.size() != 2 || ExtensionString::ToInt(idCount[1]) <= 0) {
            problem = "action_id '" + cell + "': the stage '" + part + "' is not an action id and a staff count";
            return {};
        }
        ids.push_back(idCount[0]);
    }
    return ids;
}

std::string CheckFactory(const std::string& contentDir) {
    const fs::path root(contentDir);
    const fs::path tables = root / "Excel" / "ExcelAsset";
    if (!fs::is_regular_file(root / kFactoryFile)) return "";
    const std::vector<Row> factory = ReadTable(root / kFactoryFile);
    const std::vector<Row> actions = ReadTable(tables / "HotelAIAction.csv");
    const std::vector<Row> areas = ReadTable(tables / "SceneArea.csv");
    std::map<std::string, const Row*> actionById;
    for (const Row& r : actions) actionById.emplace(r.Get("action_id"), &r);
    const std::set<std::string> conditions = Column(ReadTable(tables / "HotelAICondition.csv"), "id");

    for (const Row& row : factory) {
        const std::string type = row.Get("npc_type");
        const std::string region = row.Get("regionname");
        const std::string group = row.Get("group_type");
        auto fail = [&](const std::string& reason) {
            return std::string(kFactoryFile) + ": line " + std::to_string(row.line) + " (row " + row.Get("id") +
                   "): " + reason;
        };
        if (IsVehicleKind(type) && region.empty()) continue;
        if (row.Get("scene_id").empty()) return fail("no scene_id");
        if (std::string roles = CheckRoles(row.Get("role_type")); !roles.empty()) return fail(roles);

        std::string problem;
        const std::vector<std::string> ids = ActionIds(row.Get("action_id"), problem);
        if (!problem.empty()) return fail(problem);
        for (const std::string& id : ids)
            if (!actionById.count(id)) return fail("action_id '" + id + "' names no row of HotelAIAction");

        // General rows draw one of their '&' ids; the other rows are checked with the cell whole.
        const std::string condition = row.Get("condition_id");
        const bool general = group != "1" && group != "2" && region.empty();
        if (condition.empty() && !general) return fail("no condition_id");
        for (const std::string& id : general ? ExtensionString::ToStrArray2(condition, '&')
                                             : std::vector<std::string>{condition})
            if (!condition.empty() && !conditions.count(id))
                return fail("condition_id '" + id + "' names no row of HotelAICondition");

        const std::string interval = row.Get("time_interval");
        if (group == "1") {
            // Read as a whole number: "2.5" would read 0 and spawn on every tick.
            if (interval != std::to_string(ExtensionString::ToInt(interval)) || ExtensionString::ToInt(interval) < 0)
                return fail("time_interval '" + interval + "' of a resident row is no whole number of seconds");
            // Rolls run from 0 to 99: a threshold outside that range is a typing error.
            const std::string rate = row.Get("refresh_rate");
            const int value = ExtensionString::ToInt(rate);
            if (rate != std::to_string(value) || value < 0 || value > 100)
                return fail("refresh_rate '" + rate + "' is not a whole percentage");
        } else if (general) {
            if (!IsGeneralPersonKind(type)) return fail("npc_type '" + type + "' is spawned by nobody");
            if (type == "tourist" && !(ExtensionString::ToFloat(interval) > 0))
                return fail("time_interval '" + interval + "' of a tourist row is no number of seconds above 0");
        }
        if (region.empty()) continue;

        // A staff row: the kind exists, and a region's own staff row matches the region's staff
        // type and starts its staff in that region. Other names are keys of special staff.
        if (Commonmethod::GetInstance().GetNewEmployeeType(type) == NewNPCType::none)
            return fail("npc_type '" + type + "' is no staff or manager kind");
        bool isArea = false;
        for (const Row& a : areas)
            if (a.Get("scene_id") == row.Get("scene_id") && a.Get("area_id") == region) isArea = true;
        if (!isArea) continue;
        const Row* home = nullptr;
        for (const Row& a : areas)
            if (a.Get("staff_type") == type) {
                home = &a;
                break;
            }
        if (!home || home->Get("area_id") != region)
            return fail("the first SceneArea row of staff type '" + type + "' is not the area " + region);
        for (const std::string& id : ids)
            if (actionById[id]->Get("area_id") != region)
                return fail("action " + id + " starts the staff of " + region + " in '" +
                            actionById[id]->Get("area_id") + "'");
    }
    return "";
}

[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckFactory);

}  // namespace
