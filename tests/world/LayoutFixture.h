#pragma once
// Layout-store tests: configuration tables of a few facility lists, a scene builder that
// records what the store asks of it, and layout records written in JSON.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/SceneObject.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/MapInfo.h"
#include "world/ModelManager.h"

namespace layouttest {

using Json = nlohmann::ordered_json;

// A scene builder that records what the store asks of it.
class RecordingBuilder : public ModelManager {
public:
    RecordingBuilder();
    ~RecordingBuilder() override;
    std::vector<std::pair<std::string, bool>> regions;
    struct Item {
        int itemId;
        std::string region;
        bool isLock;
    };
    std::vector<Item> items;
    std::vector<std::string> finished;
    struct Upgrade {
        int modelType, itemId, level;
        bool upgrade;
    };
    std::vector<Upgrade> upgrades;
    std::vector<std::pair<std::string, RegionBuildType>> looks;
    std::vector<std::string> shown;
    // When set, CreatItem makes a scene object of this name at the entry's layout position.
    std::string objectName;
    std::vector<engine::SceneObject*> made;

    engine::SceneObject* CreatRegion(const RegionSaveInfo& r, bool isLock) override;
    engine::SceneObject* CreatItem(const ItemInfo& i, bool, const std::string& region, bool isLock, bool) override;
    void LoadingMapFinish(const std::string& name) override;
    void UpgradeItem(const ItemInfo& i, const ItemDetails&, bool upgrade, bool) override;
    void ShowRegionColliderAndItem(const std::string& name) override;
    void ChangeRegionBuildType(const std::string& name, RegionBuildType type) override;
};

Json Cell(int x, int z, const std::string& name);

Json Item(int modelType, int itemId, int listId, int level, const std::string& pos, const std::string& relation = "");

Json Region(const std::string& name, bool look, Json items, Json points = Json::array());

class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest();
    ~DataManagerTest() override;

    void Preload(const std::string& key, const std::string& text);

    coretest::CoreWorld world;
    worldtest::Tables tables;
    RecordingBuilder* builder = nullptr;
};

}  // namespace layouttest
