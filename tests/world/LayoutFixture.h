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

    engine::SceneObject* CreatRegion(const RegionSaveInfo& r, bool isLock) override {
        regions.emplace_back(r.RegionName, isLock);
        return nullptr;
    }
    engine::SceneObject* CreatItem(const ItemInfo& i, bool, const std::string& region, bool isLock, bool) override {
        items.push_back({i.ItemID, region, isLock});
        if (objectName.empty()) return nullptr;
        float p[3] = {0, 0, 0};
        DataManager::ParseNumbers(i.StartPosition, p, 3);
        auto& object = engine::SceneObject::Create(objectName);
        object.transform().SetPosition({p[0], p[1], p[2]});
        made.push_back(&object);
        return &object;
    }
    void LoadingMapFinish(const std::string& name) override { finished.push_back(name); }
    void UpgradeItem(const ItemInfo& i, const ItemDetails&, bool upgrade, bool) override {
        upgrades.push_back({i.ModelType, i.ItemID, i.ModelLevel, upgrade});
    }
    void ShowRegionColliderAndItem(const std::string& name) override { shown.push_back(name); }
    void ChangeRegionBuildType(const std::string& name, RegionBuildType type) override { looks.emplace_back(name, type); }
};

inline Json Cell(int x, int z, const std::string& name) { return Json{{"x", x}, {"y", 0}, {"z", z}, {"name", name}}; }

inline Json Item(int modelType, int itemId, int listId, int level, const std::string& pos, const std::string& relation = "") {
    return Json{{"ModelType", modelType},   {"ItemID", itemId},   {"ModelKeyID", listId},
                {"ModelLevel", level},      {"StartPosition", pos}, {"StartRotation", "0,0,0,1"},
                {"StartScale", "1,1,1"},    {"RelationID", relation}, {"RegionName", ""}};
}

inline Json Region(const std::string& name, bool look, Json items, Json points = Json::array()) {
    return Json{{"RegionName", name},       {"RegionLevel", 1},   {"AreaMeshData", Json::array({Cell(1, 1, name)})},
                {"MapItemData", items},     {"MovePointData", points}, {"NpcPointData", Json::array()},
                {"Look", look},             {"BeFullOf", false},  {"ShowLevel", 3}};
}

class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() {
        tables.Row("Model", "10", {{"type", "1"}})
            .Row("Model", "11", {{"type", "4"}})
            .Row("SceneAreaItemLvModel", "3011", {{"list_id", "301"}, {"lv", "1"}, {"item_id", "3011"}})
            .Row("SceneAreaItemLvModel", "3012", {{"list_id", "301"}, {"lv", "2"}, {"item_id", "3012"}})
            .Row("SceneAreaItemLvModel", "4011", {{"list_id", "401"}, {"lv", "1"}, {"item_id", "4011"}})
            .Row("SceneAreaItemLvModel", "5011", {{"list_id", "501"}, {"lv", "1"}, {"item_id", "5011"}})
            .Row("SceneAreaItemLvModel", "6011", {{"list_id", "601"}, {"lv", "1"}, {"item_id", "6011"}})
            .Row("SceneAreaItem", "1", {{"list_id", "301"}, {"icon_sort", "5"}})
            .Row("SceneAreaItem", "2", {{"list_id", "401"}, {"icon_sort", "9"}})
            .Row("SceneAreaItem", "3", {{"list_id", "501"}, {"icon_sort", "5"}})
            .Row("SceneAreaItem", "4", {{"list_id", "601"}, {"icon_sort", "5"}});
        tables.Install();
        builder = &engine::SceneObject::Create("ModelManager").AddComponent<RecordingBuilder>();
        ModelManager::Instance = engine::Ref<ModelManager>(builder);
    }

    void Preload(const std::string& key, const std::string& text) {
        DataManager::Instance().ConfigurationBlueprints[key] = std::make_shared<engine::TextAsset>(key, text);
    }

    coretest::CoreWorld world;
    worldtest::Tables tables;
    RecordingBuilder* builder = nullptr;
};

}  // namespace layouttest
