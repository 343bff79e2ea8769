/*
 * Turns a map's saved layout into the MapDetails record while driving the scene builder through
 * the same entries. Each preload completion files its asset in ConfigurationBlueprints and raises
 * a counter. LoadMapItemData then fills mapInfo, walks its regions, reads the entries' text
 * through ParseNumbers, sorts the facilities and reports the end to the builder. mapInfo stays as
 * the raw form and MapDetails as the parsed one; the run-time level and unlock methods work on
 * both. Way points are stored with the map shift taken off, facilities without.
 */
#include "world/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "startup/assets/AssetManager.h"
#include "world/FileSystemManager.h"
#include "world/ModelManager.h"

namespace {

// Rises by one with each store constructed; a load completion carrying an older number is dropped.
int g_generation = 0;

// A way point's saved ModelType is this base plus its point type: 900003 is stored as type 3, the
// same numbering CreatPoint writes from NPCPointType.
constexpr int kWayPointBase = 900000;

std::string Cell(const std::string& table, const std::string& id, const std::string& column) {
    return Manager::ExcelDataHelper::Instance().GetValue(table, id, column);
}

std::string Describe(const ItemInfo& item) {
    return "item " + std::to_string(item.ItemID) + " (model " + std::to_string(item.ModelType) + ")";
}

// Positions ('|'-joined "x,y,z", each less the shift), rotation and scale of an entry. False
// when a position is not three numbers; a rotation or scale that does not parse keeps the
// identity, with a warning.
bool ReadPlacement(const ItemInfo& entry, const engine::Vector3& shift, ItemDetails& out, const std::string& where) {
    // One pass for each part: "1,2,3|4,5,6" gives two positions. An empty StartPosition or a
    // trailing '|' leaves an empty part, so the whole entry is refused. True therefore means at
    // least one position, which LoadMapItemData relies on when it takes front().
    size_t start = 0;
    while (true) {
        size_t bar = entry.StartPosition.find('|', start);
        std::string part = entry.StartPosition.substr(start, bar == std::string::npos ? bar : bar - start);
        float p[3];
        if (!DataManager::ParseNumbers(part, p, 3)) {
            engine::Log::Error(where + ": StartPosition '" + entry.StartPosition + "' is not x,y,z, skipped");
            return false;
        }
        out.StartPosition.push_back(engine::Vector3(p[0], p[1], p[2]) - shift);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    float q[4];
    if (DataManager::ParseNumbers(entry.StartRotation, q, 4)) out.StartRotation = {q[0], q[1], q[2], q[3]};
    else if (!entry.StartRotation.empty())
        engine::Log::Warning(where + ": StartRotation '" + entry.StartRotation + "' is not x,y,z,w");
    float s[3];
    if (DataManager::ParseNumbers(entry.StartScale, s, 3)) out.StartScale = {s[0], s[1], s[2]};
    else if (!entry.StartScale.empty())
        engine::Log::Warning(where + ": StartScale '" + entry.StartScale + "' is not x,y,z");
    return true;
}

}  // namespace

DataManager::DataManager() : generation_(++g_generation) {}

void DataManager::InitConfiguration() { LoadModelBlueprint(); }

void DataManager::LoadModelBlueprint() {
    auto& assets = Brindle::Asset::AssetManager::Instance();
    const int generation = generation_;
    // Every completion counts, found or not, so the launcher's bar reaches its end; a missing
    // asset leaves its key out and says so.
    auto complete = [generation](const std::string& key, std::shared_ptr<engine::Asset> asset, bool blueprint) {
        // Tested before the store is touched, so a late load from an earlier store neither writes
        // its asset nor raises the new store's count.
        if (generation != g_generation) return;
        DataManager& self = Instance();
        if (asset) self.ConfigurationBlueprints[key] = std::move(asset);
        else engine::Log::Error("DataManager: preload '" + key + "' found nothing");
        ++self.NowLoadCount;
        if (blueprint)
            engine::Log::Info("Load " + key + " Success >>>>>>>>> Count " + std::to_string(self.NowLoadCount) + "/" +
                              std::to_string(self.AllLoadCount));
    };
    // Asset name, then the key it is stored under. These 4 and the 6 maps below add up to
    // AllLoadCount, 10, so a change to either list needs that number changed too.
    const std::pair<const char*, const char*> blueprints[] = {
        {"itemblueprints0", "itemblueprints0"}, {"tips", "tips"}, {"EFF_wupinyanwu", "yanwu"}, {"tandong", "tandong"}};
    for (const auto& [name, key] : blueprints) {
        std::string k = key;
        assets.LoadAssetAsync<engine::DocumentAsset>(GameConfigs::GetUIPath(name),
                                                      [complete, k](std::shared_ptr<engine::DocumentAsset> doc) {
                                                          complete(k, std::move(doc), true);
                                                      });
    }
    for (const char* name : {"Map1", "Map2", "Map3", "Map4", "Map5", "Map101"}) {
        std::string n = name;
        assets.LoadBundleAsync<engine::Bundle>(GameConfigs::GetJsonPath(name),
                                               [complete, n](std::shared_ptr<engine::Bundle> bundle) {
                                                   std::shared_ptr<engine::TextAsset> text;
                                                   if (bundle) text = bundle->LoadAsset<engine::TextAsset>(n);
                                                   complete(n, std::move(text), false);
                                               });
    }
}

// Cuts at commas and trims spaces, so "1, 2,3" passes for a count of 3, while "1,2", "1,2,3,4" and
// "1,2," fail. On false, out may already hold the numbers read before the bad part.
bool DataManager::ParseNumbers(const std::string& text, float* out, size_t count) {
    size_t n = 0;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (n == count || part.empty()) return false;
        float value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Text left over after the number, as in "12a", is refused, and so are "inf" and "nan",
        // which from_chars itself accepts.
        if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return false;
        out[n++] = value;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return n == count;
}

// Expects a position with the map shift already taken off. The bounds are strict: x 120, y 4 gives
// [2, 1].
std::vector<int> DataManager::GetPointZoneAndFloor(const engine::Vector3& position) {
    return {position.x > 100 ? 2 : 1, position.y > 4 ? 2 : 1};
}

// Works on unshifted layout coordinates, since the result is compared with the RelationID text
// saved in the layout: (12.7, -0.6, -3.2) gives "120-3". Changing the format would cut pieces off
// from their parents.
std::string DataManager::RelationKey(const engine::Vector3& position) {
    auto part = [](float v) {
        // Integer part cut towards zero; a part of -0.6 is "0", not "-0".
        double t = std::trunc(static_cast<double>(v));
        if (t == 0) return std::string("0");
        std::ostringstream s;
        // Keeps the digit grouping of a global locale out of the key: 1234 must not become
        // "1,234".
        s.imbue(std::locale::classic());
        s << static_cast<long long>(t);
        return s.str();
    };
    return part(position.x) + part(position.y) + part(position.z);
}

// Goes through two tables: the item id gives the list_id, and the row with that list_id gives
// icon_sort. Without such a row the key is 0.
int DataManager::IconSort(const ItemDetails& item) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    std::string listId = Cell("SceneAreaItemLvModel", std::to_string(item.ItemID), "list_id");
    const RowData* row = tables.GetRow("SceneAreaItem", "list_id", listId);
    return row ? ExtensionString::ToInt(tables.GetValue(row, "icon_sort")) : 0;
}

// Looks up each key once before sorting, so the comparison does no table reads. Keys 3, 7, 3 for
// A, B, C give B, A, C. Null entries take key 0 and stay in the list, so its length does not
// change.
ItemDetailsList& DataManager::SortMapItem(ItemDetailsList& mapItem) const {
    std::vector<std::pair<int, std::shared_ptr<ItemDetails>>> keyed;
    keyed.reserve(mapItem.size());
    for (auto& item : mapItem) keyed.emplace_back(item ? IconSort(*item) : 0, item);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) mapItem[i] = std::move(keyed[i].second);
    return mapItem;
}

std::shared_ptr<::MapDetails> DataManager::LoadMapItemData(const std::string& mapName, bool isExportExcel) {
    ModelManager* builder = ModelManager::Instance.Get();
    if (mapName.empty()) {
        // The placement editor's open-file dialog does not exist here: as if cancelled.
        if (builder) builder->LoadingMapFinish("");
        return MapDetails;
    }
    engine::Log::Info("打开的文件路径：" + mapName);

    auto details = std::make_shared<::MapDetails>();
    MapDetails = details;
    mapInfo = FileSystemManager::GetInstance().GetMapData(mapName);

    const bool buildRegions = !isExportExcel;
    const engine::Vector3 shift = ModelManager::GetMapShiftPos();
    auto& tables = Manager::ExcelDataHelper::Instance();
    std::vector<std::shared_ptr<RegionInfo>> locked, unlocked;

    for (const RegionSaveInfo& region : mapInfo.SaveRegionInfo) {
        const std::string& name = region.RegionName;
        const std::string where = "layout " + mapName + ", region '" + name + "'";
        // The first region of a name wins. Both maps are keyed by name, so a second one would
        // overwrite lists already built.
        if (details->MapItemDetails.contains(name) || details->MovePointDetails.contains(name)) {
            engine::Log::Error(where + ": a second region of that name, skipped");
            continue;
        }
        // "other" collects what matched no region and has no cells by design.
        if (region.AreaMeshData.empty() && name != "other") {
            engine::Log::Error(where + ": no grid cells, skipped");
            continue;
        }
        auto info = std::make_shared<RegionInfo>();
        info->RegionName = name;
        info->RegionLevel = region.RegionLevel;
        info->Look = region.Look;
        info->BeFullOf = region.BeFullOf;
        info->ShowLevel = region.ShowLevel;
        (region.Look ? locked : unlocked).push_back(info);

        if (buildRegions && builder) builder->CreatRegion(region, region.Look);

        ItemDetailsList points;
        for (const ItemInfo& entry : region.MovePointData) {
            auto point = std::make_shared<ItemDetails>();
            point->ModelType = entry.ModelType - kWayPointBase;
            point->ModelKeyID = entry.ModelKeyID;
            point->ModelLevel = entry.ModelLevel;
            point->RelationID = entry.RelationID;
            // Editor files may leave it empty; the point lies in this region.
            point->RegionName = entry.RegionName.empty() ? name : entry.RegionName;
            if (!ReadPlacement(entry, shift, *point, where + ", way point of type " + std::to_string(entry.ModelType)))
                continue;
            point->ZoneAndFloor = GetPointZoneAndFloor(point->StartPosition.front());
            points.push_back(std::move(point));
        }
        // Stored before the facilities are created, because AddMovePoint refuses a point whose
        // region has no list yet.
        details->MovePointDetails[name] = std::move(points);

        ItemDetailsList facilities;
        for (const ItemInfo& entry : region.MapItemData) {
            if (!entry.RelationID.empty()) continue;  // a piece: its parent creates it
            auto item = std::make_shared<ItemDetails>();
            item->ModelType = entry.ModelType;
            item->ItemID = entry.ItemID;
            item->ModelKeyID = entry.ModelKeyID;
            item->FunctionType = ExtensionString::ToInt(Cell("Model", std::to_string(entry.ModelType), "type"));
            if (entry.ModelLevel != 0) {
                item->ModelLevel = entry.ModelLevel;
            } else {
                // A level 0 entry takes the item id of its list's level 1 row, which gives
                // IconSort an id to look up. Its record is kept, but no model is created for it
                // below.
                const RowData* first = tables.GetRow(
                    "SceneAreaItemLvModel", std::vector<std::string>{"list_id", std::to_string(entry.ModelKeyID), "lv", "1"});
                item->ItemID = first ? ExtensionString::ToInt(tables.GetValue(first, "item_id")) : 0;
            }
            // Facilities stay in layout coordinates: a placed model shifts itself.
            if (!ReadPlacement(entry, engine::Vector3{}, *item, where + ", " + Describe(entry))) continue;
            item->RegionName = name;
            facilities.push_back(item);
            if (entry.ModelLevel != 0 && builder) builder->CreatItem(entry, true, name, region.Look, true);
        }
        // Sorted before it is stored, because CheckRegionDateByServer finds a facility by its
        // index here. Level changes later replace a record in its own slot and so keep the order.
        details->MapItemDetails[name] = std::move(SortMapItem(facilities));
    }

    // Handed over only after the loop, so builder calls made during it do not find the regions
    // here yet, but before LoadingMapFinish announces the layout.
    details->LockRegionInfo = std::move(locked);
    details->UnlockRegionInfo = std::move(unlocked);
    if (builder) builder->LoadingMapFinish(mapName);
    return details;
}

int CompareItemDetailsByModelType::Compare(const ItemDetails& x, const ItemDetails&) const {
    if (x.FunctionType == 2) return 1;
    if (x.FunctionType == 4) return -1;
    return 0;
}
