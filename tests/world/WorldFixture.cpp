/*
 * Builds the configuration tables and server records that player-state tests run on, and reads
 * back what was sent. Tables gathers rows in a shared ExcelData and Install hands that to
 * ExcelDataHelper. The record functions return JSON shaped like server data, with numbers written
 * as text. The fixture puts a SocketManager into the scene, whose sent requests Sent filters by
 * id.
 */
#include "tests/world/WorldFixture.h"

namespace worldtest {

Tables::Tables() : data_(std::make_shared<ExcelData>()) {}
Tables::Tables(const Tables&) = default;
Tables::Tables(Tables&&) noexcept = default;
Tables& Tables::operator=(const Tables&) = default;
Tables& Tables::operator=(Tables&&) noexcept = default;
Tables::~Tables() = default;

// Finds the table by name and creates it on first use, then appends the row. A repeated id is not
// replaced: both rows stay in the list. Returns itself so that calls can be chained.
Tables& Tables::Row(const std::string& table, const std::string& id, const Cells& cells) {
    TableData* t = nullptr;
    for (auto& existing : data_->DataArray)
        if (existing.filename == table) t = &existing;
    if (!t) {
        data_->DataArray.push_back(TableData{});
        t = &data_->DataArray.back();
        t->filename = table;
    }
    RowData row;
    row.id = id;
    row.fileName = table;
    for (const auto& [k, v] : cells) row.Add(k, v);
    t->rowList.push_back(std::move(row));
    return *this;
}

void Tables::Install() const { Manager::ExcelDataHelper::Instance().SetExcelData(data_); }

// The world member is constructed before this body runs, so the scene object has an engine to live
// in.
PlayerStateTest::PlayerStateTest() {
    socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
}

PlayerStateTest::~PlayerStateTest() = default;

GlobalDataManater& PlayerStateTest::Player() { return GlobalDataManater::Instance(); }

// Field 0 of a request is its id; empty requests are skipped.
std::vector<std::vector<std::string>> PlayerStateTest::Sent(const std::string& id) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : socket->SentRequests())
        if (!r.empty() && r[0] == id) out.push_back(r);
    return out;
}

Json RegionRecord(const std::string& id, int day, int night, int64_t buildFinish, int species) {
    return Json{{"i", id},
                {"s", std::to_string(species)},
                {"dc", std::to_string(day)},
                {"nc", std::to_string(night)},
                {"bt", std::to_string(buildFinish)},
                {"q", "0"}};
}

Json LevelData(std::vector<std::string> levels, Json produce, Json wait) {
    return Json{{"L", levels}, {"P", std::move(produce)}, {"W", std::move(wait)}};
}

Json MapRecord(const std::string& id, Json regions, int64_t leftAt) {
    return Json{{"i", id},
                {"g", "1000"},
                {"s", "0"},
                {"sr", Json::array()},
                {"t", std::to_string(leftAt)},
                {"tf", Json::array()},
                {"A", std::move(regions)},
                {"O", Json{{"R", Json::array()}, {"T", Json::object()}}}};
}

}  // namespace worldtest
