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
    Tables();
    Tables(const Tables&);
    Tables(Tables&&) noexcept;
    Tables& operator=(const Tables&);
    Tables& operator=(Tables&&) noexcept;
    ~Tables();

    Tables& Row(const std::string& table, const std::string& id, const Cells& cells);
    void Install() const;

private:
    std::shared_ptr<ExcelData> data_;
};

using BusRecorder = testsupport::BusRecorder;

class PlayerStateTest : public ::testing::Test {
protected:
    PlayerStateTest();
    ~PlayerStateTest() override;

    GlobalDataManater& Player();

    // The requests sent so far with this id, each as its fields.
    std::vector<std::vector<std::string>> Sent(const std::string& id) const;

    coretest::CoreWorld world;
    SocketManager* socket = nullptr;
};

// A server region record: staff species, day and night staff, build finish stamp.
Json RegionRecord(const std::string& id, int day = 0, int night = 0, int64_t buildFinish = 0, int species = 1);

// Region level data: slot levels, production lines and waiting queue.
Json LevelData(std::vector<std::string> levels = {}, Json produce = Json::array(), Json wait = Json::array());

// A server map record of an ordinary map.
Json MapRecord(const std::string& id, Json regions, int64_t leftAt = 0);

}  // namespace worldtest
