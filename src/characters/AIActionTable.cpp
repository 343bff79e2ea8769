/*
 * Turns the text cells of the behaviour tables into rows, ids, numbers and enums. Row look-ups go
 * through the shared table helper, while the cell parsers split on '#', '&' and '_' and keep no
 * state. ParseNextAction and Holds belong together: the first cuts a cell into alternatives, the
 * second tests one of them through a callback, so this code needs no knowledge of how a condition
 * is evaluated.
 */
#include "characters/AIActionTable.h"

#include "core/ExtensionString.h"
#include "engine/core/Random.h"

namespace {

// Accepts an optional leading minus and then digits only; an empty text, a lone "-", "+5" and " 5"
// are all refused.
bool IsWhole(const std::string& text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

}  // namespace

const RowData* AIActionTable::GetActionRow(const std::string& actionId) {
    if (actionId.empty()) return nullptr;
    // The "action_id" column is searched first; the row id is only the fallback.
    if (const RowData* row = Tables().GetRow(ActionTable, "action_id", actionId)) return row;
    return Tables().GetRow(ActionTable, actionId);
}

const RowData* AIActionTable::GetPropRow(const std::string& propId) {
    if (propId.empty()) return nullptr;
    return Tables().GetRow(PropTable, "id", propId);
}

std::vector<AIActionTable::NextAlternative> AIActionTable::ParseNextAction(const std::string& cell) {
    std::vector<NextAlternative> out;
    if (cell.empty()) return out;
    // For example, "3&7_120_9#0_130" gives {"3&7", "120"} and {"0", "130"}: the first '_' ends the
    // condition, and the "_9" is dropped.
    for (const std::string& part : ExtensionString::ToStrArray2(cell, '#')) {
        const size_t underscore = part.find('_');
        if (underscore == std::string::npos) continue;
        NextAlternative alternative;
        alternative.condition = part.substr(0, underscore);
        // Only the second part names the step; a third part is not part of the format.
        alternative.actionId = ExtensionString::ToStrArray2(part.substr(underscore + 1), '_').front();
        out.push_back(std::move(alternative));
    }
    return out;
}

bool AIActionTable::Holds(const NextAlternative& alternative,
                          const std::function<bool(const std::string&)>& conditionHolds) {
    for (const std::string& id : ExtensionString::ToStrArray2(alternative.condition, '&')) {
        if (id == "0") continue;
        // An empty part, as in "3&&7", makes the alternative fail, and without a callback only "0"
        // parts can hold.
        if (id.empty() || !conditionHolds || !conditionHolds(id)) return false;
    }
    return true;
}

std::vector<int> AIActionTable::PointTypes(const std::string& cell) {
    std::vector<int> out;
    // One '&' anywhere makes it the separator for the whole cell, so "1&2_3" yields just 1: "2_3"
    // is not a whole number and is dropped.
    const char sep = cell.find('&') != std::string::npos ? '&' : '_';
    for (const std::string& part : ExtensionString::ToStrArray2(cell, sep))
        if (IsWhole(part)) out.push_back(ExtensionString::ToInt(part));
    return out;
}

int AIActionTable::PickPointType(const std::string& cell) {
    const std::vector<int> types = PointTypes(cell);
    if (types.empty()) return 0;
    if (types.size() == 1) return types.front();
    // The upper bound is the size itself, so this index relies on Range leaving its upper bound
    // out.
    return types[engine::Random::Range(0, static_cast<int>(types.size()))];
}

// Without a '#', find returns npos and substr then takes the whole cell.
std::string AIActionTable::BeforeHash(const std::string& cell) { return cell.substr(0, cell.find('#')); }

int AIActionTable::StaySeconds(const std::string& cell) { return ExtensionString::ToInt(BeforeHash(cell)); }

AIActionTable::AwaitedEvent AIActionTable::ParseAwaitedEvent(const std::string& cell) {
    AwaitedEvent event;
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(cell, '#');
    event.kind = ExtensionString::ToInt(parts.front());
    // The second part counts only after kind 0: "0#2" gives alarm 2, while "5#2" gives kind 5 and
    // no alarm.
    if (event.kind == 0 && parts.size() > 1) {
        const int alarm = ExtensionString::ToInt(parts[1]);
        if (alarm == 1 || alarm == 2) event.alarm = alarm;
    }
    return event;
}

float AIActionTable::Seconds(const std::string& cell) { return ExtensionString::ToFloat(BeforeHash(cell)); }

std::optional<RegionEarnType> AIActionTable::CircleEarnType(const std::string& circleType) {
    if (circleType == "1") return RegionEarnType::Immediate;
    if (circleType == "2") return RegionEarnType::None;
    return std::nullopt;
}

AIActionTable::Company AIActionTable::ParseCompany(const std::string& cell) {
    Company company;
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(cell, '#');
    if (parts.front() == "0") company.type = CompanyType::startCompany;
    else if (parts.front() == "1") company.type = CompanyType::endCompany;
    // Read independently of the first part, so "7#2" gives type none but still waits for the
    // group.
    company.waitForGroup = parts.size() > 1 && parts[1] == "2";
    return company;
}

bool AIActionTable::Fits(const std::string& rowAge, const std::string& rowSex, const std::string& age,
                         const std::string& sex) {
    return (rowAge == age || rowAge == "2") && (rowSex == sex || rowSex == "2");
}

std::vector<const RowData*> AIActionTable::PropsFor(const std::string& propIdCell, const std::string& age,
                                                    const std::string& sex) {
    std::vector<const RowData*> out;
    if (propIdCell.empty()) return out;
    const std::vector<std::string> ids = ExtensionString::ToStrArray2(propIdCell, '#');
    for (const std::string& id : ids) {
        const RowData* row = GetPropRow(id);
        if (!row) continue;
        // A cell with a single id skips the age and sex test, so that prop is returned for any
        // character.
        if (ids.size() > 1 &&
            !Fits(Tables().GetValue(row, "age"), Tables().GetValue(row, "sex"), age, sex))
            continue;
        out.push_back(row);
    }
    return out;
}
