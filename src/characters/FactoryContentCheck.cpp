// The packer refuses population rows ("HotelAIFactory") that name what the content lacks: a
// first step, a condition, a role code, a staff kind, the area it works in or a look for it.
// Such a row would spawn nobody, or log on every tick, for as long as the map is open. Vehicle
// rows are read by the vehicle spawner and checked with its rows. A staffed area of a map with
// population rows needs a staff kind and a staff row, or its hired staff never walk.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "characters/Commonmethod.h"
#include "characters/NPCManager.h"
#include "characters/NewNPCBase.h"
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

// The first problem of the staffed areas ("staff_check" 1) of the maps that have population
// rows: a staff type that is no kind, or no staff row for the area.
std::string CheckStaffedAreas(const std::vector<Row>& areas, const std::vector<Row>& factory) {
    std::set<std::string> scenes, staffed;  // staffed: scene + '/' + area
    for (const Row& row : factory) {
        scenes.insert(row.Get("scene_id"));
        if (!row.Get("regionname").empty()) staffed.insert(row.Get("scene_id") + "/" + row.Get("regionname"));
    }
    for (const Row& a : areas) {
        if (a.Get("staff_check") != "1" || !scenes.count(a.Get("scene_id"))) continue;
        const std::string where = "Excel/ExcelAsset/SceneArea.csv: line " + std::to_string(a.line) + " (row " +
                                  a.Get("id") + "): the staffed area " + a.Get("area_id");
        const std::string type = a.Get("staff_type");
        if (type.empty() || Commonmethod::GetInstance().GetNewEmployeeType(type) == NewNPCType::none)
            return where + " has the staff type '" + type + "', which is no staff kind: its hired staff would never walk";
        if (!staffed.count(a.Get("scene_id") + "/" + a.Get("area_id")))
            return where + " has no staff row in " + kFactoryFile + ": its hired staff would never walk";
    }
    return "";
}

// The first problem of a staff row's look: the kind has a "HotelAIRole" row for the age and sex
// of the row's first role (compared as exact text, as the look is chosen).
std::string CheckLook(const std::string& type, const std::string& roles, const std::vector<Row>& looks) {
    const NewNPCType kind = Commonmethod::GetInstance().GetNewEmployeeType(type);
    const char* code = NewNPCBase::LookCode(kind);
    const std::string first = ExtensionString::ToStrArray2(ExtensionString::ToStrArray2(roles, '&').front(), '#').front();
    const std::vector<std::string> ageSex = NPCManager::GetNPCRoleType(first);
    if (!code || ageSex.size() < 2) return "";
    for (const Row& look : looks)
        if (look.Get("model_ident") == code && look.Get("age") == ageSex[0] && look.Get("sex") == ageSex[1]) return "";
    return "no HotelAIRole look (model_ident " + std::string(code) + ") for a " + type + " of age " + ageSex[0] +
           " and sex " + ageSex[1] + ": it would keep the pooled body's look";
}

std::string CheckFactory(const std::string& contentDir) {
    const fs::path root(contentDir);
    const fs::path tables = root / "Excel" / "ExcelAsset";
    if (!fs::is_regular_file(root / kFactoryFile)) return "";
    const std::vector<Row> factory = ReadTable(root / kFactoryFile);
    const std::vector<Row> actions = ReadTable(tables / "HotelAIAction.csv");
    const std::vector<Row> areas = ReadTable(tables / "SceneArea.csv");
    const bool haveLooks = fs::is_regular_file(tables / "HotelAIRole.csv");
    const std::vector<Row> looks = ReadTable(tables / "HotelAIRole.csv");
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

        // A staff row: the kind exists and has a look, and a region's own staff row matches the
        // region's staff type and starts its staff in that region. Other names are keys of
        // special staff.
        if (Commonmethod::GetInstance().GetNewEmployeeType(type) == NewNPCType::none)
            return fail("npc_type '" + type + "' is no staff or manager kind");
        if (haveLooks)
            if (std::string look = CheckLook(type, row.Get("role_type"), looks); !look.empty()) return fail(look);
        const Row* home = nullptr;
        for (const Row& a : areas)
            if (a.Get("scene_id") == row.Get("scene_id") && a.Get("area_id") == region) home = home ? home : &a;
        if (!home) continue;
        if (home->Get("staff_type") != type)
            return fail("the staff type of the area " + region + " is '" + home->Get("staff_type") + "', not '" + type +
                        "'");
        for (const std::string& id : ids)
            if (actionById[id]->Get("area_id") != region)
                return fail("action " + id + " starts the staff of " + region + " in '" +
                            actionById[id]->Get("area_id") + "'");
    }
    return CheckStaffedAreas(areas, factory);
}

[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckFactory);

}  // namespace
