/*
 * Supplies layout tests with hand-made layout records, a small set of configuration tables and a
 * scene builder that takes notes instead of building a map. The fixture's constructor installs the
 * tables, then puts the recording builder in place as the ModelManager instance, so calls made
 * through that instance end up in its lists. Tests preload a layout text, let the store work on it
 * and read those lists afterwards.
 */
#include "tests/world/LayoutFixture.h"

namespace layouttest {

Json Cell(int x, int z, const std::string& name) { return Json{{"x", x}, {"y", 0}, {"z", z}, {"name", name}}; }

// The rotation "0,0,0,1" is the identity quaternion and the scale is 1, so entries differ in place
// but not in pose. Position is passed as text, with its numbers separated by commas.
Json Item(int modelType, int itemId, int listId, int level, const std::string& pos, const std::string& relation) {
    return Json{{"ModelType", modelType},   {"ItemID", itemId},   {"ModelKeyID", listId},
                {"ModelLevel", level},      {"StartPosition", pos}, {"StartRotation", "0,0,0,1"},
                {"StartScale", "1,1,1"},    {"RelationID", relation}, {"RegionName", ""}};
}

// The region's ground is a single cell at (1, 1) carrying the region's own name.
Json Region(const std::string& name, bool look, Json items, Json points) {
    return Json{{"RegionName", name},       {"RegionLevel", 1},   {"AreaMeshData", Json::array({Cell(1, 1, name)})},
                {"MapItemData", items},     {"MovePointData", points}, {"NpcPointData", Json::array()},
                {"Look", look},             {"BeFullOf", false},  {"ShowLevel", 3}};
}

RecordingBuilder::RecordingBuilder() = default;

RecordingBuilder::~RecordingBuilder() = default;

// Notes the name and lock state and returns null: no scene object stands for a region here.
engine::SceneObject* RecordingBuilder::CreatRegion(const RegionSaveInfo& r, bool isLock) {
    regions.emplace_back(r.RegionName, isLock);
    return nullptr;
}

engine::SceneObject* RecordingBuilder::CreatItem(const ItemInfo& i, bool, const std::string& region, bool isLock, bool) {
    items.push_back({i.ItemID, region, isLock});
    // The call is recorded either way; without an object name the caller gets null, and no scene
    // object is made.
    if (objectName.empty()) return nullptr;
    float p[3] = {0, 0, 0};
    DataManager::ParseNumbers(i.StartPosition, p, 3);
    auto& object = engine::SceneObject::Create(objectName);
    object.transform().SetPosition({p[0], p[1], p[2]});
    // These are plain pointers that do not keep the objects alive, so they hold only as long as
    // the scene does.
    made.push_back(&object);
    return &object;
}

void RecordingBuilder::LoadingMapFinish(const std::string& name) { finished.push_back(name); }

void RecordingBuilder::UpgradeItem(const ItemInfo& i, const ItemDetails&, bool upgrade, bool) {
    upgrades.push_back({i.ModelType, i.ItemID, i.ModelLevel, upgrade});
}

void RecordingBuilder::ShowRegionColliderAndItem(const std::string& name) { shown.push_back(name); }

void RecordingBuilder::ChangeRegionBuildType(const std::string& name, RegionBuildType type) { looks.emplace_back(name, type); }

DataManagerTest::DataManagerTest() {
    // List 301 has two levels, 3011 and 3012, which leaves room for an upgrade; the other lists
    // have one. Three lists share sort value 5 and 401 alone has 9, so a sort meets both ties and
    // a difference.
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
    // From here on, code that goes through the instance reaches the recorder.
    ModelManager::Instance = engine::Ref<ModelManager>(builder);
}

DataManagerTest::~DataManagerTest() = default;

// A second text under the same key replaces the first.
void DataManagerTest::Preload(const std::string& key, const std::string& text) {
    DataManager::Instance().ConfigurationBlueprints[key] = std::make_shared<engine::TextAsset>(key, text);
}

}  // namespace layouttest
