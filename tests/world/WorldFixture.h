#pragma once
// Shared set-up of the player-state tests: a running engine (virtual clocks, preferences in
// memory), configuration tables built by the test, a fresh player state, a request
// collector in place of the connection, and a recorder of bus messages.
#include <gtest/gtest.h>

#include <any>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneObject.h"
#include "startup/net/SocketManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "support/BusRecorder.h"
#include "tests/core/CoreWorld.h"

namespace worldtest {

using Json = nlohmann::ordered_json;
using Cells = std::vector<std::pair<std::string, std::string>>;

// Configuration tables written row by row.
class Tables {
public:
    Tables() : data_(std::make_shared<ExcelData>()) {}

    Tables& Row(const std::string& table, const std::string& id, const Cells& cells) {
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
    void Install() const { Manager::ExcelDataHelper::Instance().SetExcelData(data_); }

private:
    std::shared_ptr<ExcelData> data_;
};

using BusRecorder = testsupport::BusRecorder;

class PlayerStateTest : public ::testing::Test {
protected:
    PlayerStateTest() { socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>(); }

    GlobalDataManater& Player() { return GlobalDataManater::Instance(); }

    // The requests sent so far with this id, each as its fields.
    std::vector<std::vector<std::string>> Sent(const std::string& id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : socket->SentRequests())
            if (!r.empty() && r[0] == id) out.push_back(r);
        return out;
    }

    coretest::CoreWorld world;
    SocketManager* socket = nullptr;
};

// A server region record: staff species, day and night staff, build finish stamp.
inline Json RegionRecord(const std::string& id, int day = 0, int night = 0, int64_t buildFinish = 0, int species = 1) {
    return Json{{"i", id},
                {"s", std::to_string(species)},
                {"dc", std::to_string(day)},
                {"nc", std::to_string(night)},
                {"bt", std::to_string(buildFinish)},
                {"q", "0"}};
}

// Region level data: slot levels, production lines and waiting queue.
inline Json LevelData(std::vector<std::string> levels = {}, Json produce = Json::array(), Json wait = Json::array()) {
    return Json{{"L", levels}, {"P", std::move(produce)}, {"W", std::move(wait)}};
}

// A server map record of an ordinary map.
inline Json MapRecord(const std::string& id, Json regions, int64_t leftAt = 0) {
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
