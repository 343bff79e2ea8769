// The packer refuses behaviour rows whose next-step cells name a condition or a step that the
// tables do not hold: the character would take the leave row, or no row at all, and stand for
// good.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "characters/AIActionTable.h"
#include "core/ExtensionString.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace {

namespace fs = std::filesystem;

constexpr char kActions[] = "Excel/ExcelAsset/HotelAIAction.csv";
constexpr char kConditions[] = "Excel/ExcelAsset/HotelAICondition.csv";

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // A header that is not there gives -1, and Cell turns -1 into an empty text, so a missing
    // column reads as empty cells and needs no test at the places that use it.
    long Column(const std::string& name) const {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return static_cast<long>(i);
        return -1;
    }
    std::string Cell(const std::vector<std::string>& row, long column) const {
        return column >= 0 && static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : "";
    }
};

// False when the file is missing; a file that does not parse is the packer's own error.
bool Read(const fs::path& path, Table& table) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    // The table is filled only after this line, so a failed parse or a file without a header row
    // leaves it empty.
    if (!engine::CsvReader::Parse(text.str(), records, line, error) || records.empty()) return false;
    table.header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r) table.rows.push_back(records[r].cells);
    return true;
}

std::set<std::string> Ids(const Table& table, const char* column) {
    std::set<std::string> ids;
    const long c = table.Column(column);
    for (const auto& row : table.rows) ids.insert(table.Cell(row, c));
    return ids;
}

std::string CheckActions(const std::string& contentDir) {
    const fs::path root(contentDir);
    Table actions, conditions;
    if (!Read(root / kActions, actions)) return "";
    // The result is not looked at. Without the condition table the set of known ids is empty, and
    // every condition other than "0" is refused below.
    Read(root / kConditions, conditions);
    // Both id sets are built before the loop, because a step may name a row that stands further
    // down.
    const std::set<std::string> steps = Ids(actions, "action_id");
    const std::set<std::string> known = Ids(conditions, "id");
    const long id = actions.Column("action_id");
    for (const auto& row : actions.rows) {
        for (int k = 1; k <= 8; ++k) {
            const std::string column = "nextAction" + std::to_string(k);
            const std::string cell = actions.Cell(row, actions.Column(column));
            const std::string where =
                std::string(kActions) + ": row '" + actions.Cell(row, id) + "', " + column + " '" + cell + "'";
            // A cell can hold several alternatives, each with its own step and condition. The
            // first one that fails ends the whole check, so one run tells of one cell.
            for (const auto& alternative : AIActionTable::ParseNextAction(cell)) {
                if (!steps.count(alternative.actionId))
                    return where + ": no row has the action_id '" + alternative.actionId + "'";
                // Conditions are joined with '&': "3&0&7" needs rows for 3 and 7, while "0" passes
                // without a row.
                for (const std::string& condition : ExtensionString::ToStrArray2(alternative.condition, '&'))
                    if (condition != "0" && !known.count(condition))
                        return where + ": the condition '" + condition + "' has no row in \"HotelAICondition\"";
            }
        }
    }
    // An empty text means there is nothing to object to.
    return "";
}

// The variable exists for its initialiser, which hands the check to the packer during static
// initialisation.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckActions);

}  // namespace
