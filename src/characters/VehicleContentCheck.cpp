// The packer refuses vehicle rows that name what the content lacks: a vehicle model that is no
// catalogued car, a next row or passenger row that the action table does not hold, a role code
// of a spawner row that no look or vehicle row serves, or a condition of a car row that the
// condition table lacks. In the game such a row would end a vehicle's chain, or make no vehicle,
// without a word. A car row's interval must be a number of ticks above 0 (an empty one would
// draw on every tick) and its rate a whole percentage threshold.
#include <filesystem>
#include <fstream>
#include <map>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace {

namespace fs = std::filesystem;
using Row = std::map<std::string, std::string>;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The rows of a table of the content, by column name; nothing when the file is not there or
// is no table (the packer tells that itself).
std::optional<std::vector<Row>> Table(const fs::path& root, const char* name) {
    const fs::path file = root / "Excel" / "ExcelAsset" / (std::string(name) + ".csv");
    if (!fs::is_regular_file(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    if (!engine::CsvReader::Parse(text.str(), records, line, error) || records.empty()) return std::nullopt;
    std::vector<Row> rows;
    const auto& header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r) {
        Row row;
        for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c) row[header[c]] = records[r].cells[c];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Get(const Row& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? "" : it->second;
}

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string CheckActionRows(const std::vector<Row>& actions, const std::set<std::string>& ids) {
    static const std::set<std::string> kTypes = {"1", "2", "8", "10", "11"};
    for (const Row& row : actions) {
        const std::string id = Get(row, "id");
        if (id.empty() || id[0] != '3') continue;  // 3xxx: the vehicles' rows
        const std::string where = "Excel/ExcelAsset/HotelAIAction.csv: vehicle row " + id;
        if (!kTypes.count(Get(row, "action_type")))
            return where + ": action_type '" + Get(row, "action_type") + "' is no vehicle step";
        // Next-step cells are the action table check's, for every row.
        if (Get(row, "end_type") == "3")
            for (const std::string& kind : Split(Get(row, "stay_time"), '#'))
                if (!IsNumber(kind)) return where + ": stay_time '" + Get(row, "stay_time") + "' holds no event kinds";
        const std::string items = Get(row, "item_animate");
        if (items.empty()) continue;
        for (const std::string& entry : Split(items, '#')) {
            const std::vector<std::string> parts = Split(entry, '_');
            std::string passengerRow;
            if (parts[0] == "2") passengerRow = parts.size() > 2 ? parts[2] : "";
            else if (parts[0] == "17" || parts[0] == "18") passengerRow = parts.size() > 1 ? parts[1] : "";
            else continue;
            if (!ids.count(passengerRow))
                return where + ": item_animate '" + items + "' lets passengers out on no row '" + passengerRow + "'";
        }
    }
    return "";
}

// Whether some row of the role table serves the code (its role_type holds it).
bool Serves(const std::optional<std::vector<Row>>& table, const std::string& code) {
    if (!table) return false;
    for (const Row& row : *table)
        if (Get(row, "role_type").find(code) != std::string::npos) return true;
    return false;
}

std::string CheckVehicles(const std::string& contentDir) {
    const fs::path root(contentDir);
    const auto actions = Table(root, "HotelAIAction");
    const auto vehicles = Table(root, "HotelAIVehicle");
    const auto roles = Table(root, "HotelAIRole");
    const auto catalogue = Table(root, "NewNPCInfos");
    const auto factory = Table(root, "HotelAIFactory");
    const auto conditions = Table(root, "HotelAICondition");

    std::set<std::string> ids;
    if (actions)
        for (const Row& row : *actions) ids.insert(Get(row, "id"));
    if (actions)
        if (std::string problem = CheckActionRows(*actions, ids); !problem.empty()) return problem;

    if (vehicles) {
        std::set<std::string> cars;
        if (catalogue)
            for (const Row& row : *catalogue)
                if (Get(row, "type") == "car") cars.insert(Get(row, "name"));
        for (const Row& row : *vehicles) {
            const std::string where = "Excel/ExcelAsset/HotelAIVehicle.csv: row " + Get(row, "id");
            if (!cars.count(Get(row, "model_name")))
                return where + ": model '" + Get(row, "model_name") + "' is no car of NewNPCInfos";
        }
    }

    if (!factory) return "";
    static const std::set<std::string> kVehicleRows = {"normalcar", "vipcar", "sponsorcar", "taxi", "truck"};
    static const std::set<std::string> kCarRows = {"normalcar", "vipcar", "sponsorcar"};
    std::set<std::string> conditionIds = {"0"};  // "0" always holds
    if (conditions)
        for (const Row& row : *conditions) conditionIds.insert(Get(row, "id"));
    for (const Row& row : *factory) {
        if (!kVehicleRows.count(Get(row, "npc_type"))) continue;
        const std::string where = "Excel/ExcelAsset/HotelAIFactory.csv: row " + Get(row, "id");
        if (!ids.count(Get(row, "action_id"))) return where + ": action_id '" + Get(row, "action_id") + "' names no row";
        for (const std::string& set : Split(Get(row, "role_type"), '#'))
            for (const std::string& member : Split(set, '&'))
                for (const std::string& code : Split(member, '_')) {
                    const bool vehicle = IsNumber(code) && code.size() == 3 && code[0] == '3';
                    if (!IsNumber(code) || !Serves(vehicle ? vehicles : roles, code))
                        return where + ": role code '" + code + "' has no row in " +
                               (vehicle ? "HotelAIVehicle" : "HotelAIRole");
                }
        if (!kCarRows.count(Get(row, "npc_type"))) continue;
        for (const std::string& id : Split(Get(row, "condition_id"), '&'))
            if (!conditionIds.count(id))
                return where + ": condition_id '" + Get(row, "condition_id") + "' names no condition '" + id + "'";
        char* end = nullptr;
        const std::string interval = Get(row, "time_interval");
        const double ticks = std::strtod(interval.c_str(), &end);
        if (interval.empty() || *end != '\0' || !(ticks > 0))
            return where + ": time_interval '" + interval + "' is no number of ticks above 0";
        if (!IsNumber(Get(row, "refresh_rate")))
            return where + ": refresh_rate '" + Get(row, "refresh_rate") + "' is no whole percentage";
    }
    return "";
}

[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckVehicles);

}  // namespace
