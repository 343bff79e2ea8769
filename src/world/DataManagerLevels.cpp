// The layout store's run-time operations on the current map: level changes, related pieces
// with their seats, interaction points, region unlock and the server's facility levels.
#include <charconv>
#include <cmath>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/Model.h"
#include "world/ModelManager.h"
#include "world/RegionData.h"

namespace {

// Must equal the constant of the same name in DataManager.cpp, which takes it off the same layout
// entries.
constexpr int kWayPointBase = 900000;
// The ModelKeyID of points made while the map runs; points read by LoadMapItemData keep the key
// saved in their entry.
constexpr int kMadePointKey = 2001;

// to_chars writes the shortest text that reads back as the same float, so nothing is lost when the
// text built by Join is parsed again.
std::string Number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string Join(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        if (!out.empty()) out += ',';
        out += Number(v);
    }
    return out;
}

// The name of a scene node up to its first '0', as models are named after their stems.
std::string Stem(const std::string& name) { return name.substr(0, name.find('0')); }

// The scene name decides the seat: "QW1_G_gaojiaodeng01" is cut to its stem and gives a bar chair,
// and a name matching neither stem counts as a table chair.
NPCPointType SeatType(const std::string& pieceName) {
    const std::string stem = Stem(pieceName);
    if (stem == "QW1_G_gaojiaodeng") return NPCPointType::BarChairPoint;
    if (stem == "QW2_K_diannaoyi") return NPCPointType::ComputerChairPoint;
    return NPCPointType::TableChairPoint;
}

const RowData* LevelRow(int listId, const std::string& level) {
    return Manager::ExcelDataHelper::Instance().GetRow(
        "SceneAreaItemLvModel", std::vector<std::string>{"list_id", std::to_string(listId), "lv", level});
}

std::string LevelCell(const RowData* row, const char* column) {
    return row ? Manager::ExcelDataHelper::Instance().GetValue(row, column) : std::string();
}

}  // namespace

// Measures between first positions only and ignores the point's type, so making the same point
// twice leaves one entry. The caller must have taken the map shift off already, as the listed
// points have it off.
bool DataManager::AddMovePoint(const std::shared_ptr<ItemDetails>& point) {
    ItemDetailsList* list = MapDetails->MovePointDetails.get(point->RegionName);
    if (!list) {
        engine::Log::Error("DataManager: region '" + point->RegionName + "' has no way-point list");
        return false;
    }
    if (point->StartPosition.empty()) return false;
    for (const auto& existing : *list)
        if (existing && !existing->StartPosition.empty() &&
            engine::Vector3::Distance(existing->StartPosition.front(), point->StartPosition.front()) <= 0.1f)
            return false;
    list->push_back(point);
    return true;
}

std::string DataManager::GetModelUpgradeID(const std::shared_ptr<ItemDetails>& itemDetails, bool upgrade,
                                           int addLevel, bool doAnim) {
    if (!itemDetails) return "";
    const RowData* row = LevelRow(itemDetails->ModelKeyID, std::to_string(itemDetails->ModelLevel + addLevel));
    if (!row) {
        // With no row for the wanted level the builder is still called, with an empty item id, and
        // upgrade is forced to false so the record stays.
        ModelUpgrade(itemDetails, "", false, doAnim, addLevel);
        return "";
    }
    std::string itemId = LevelCell(row, "item_id");
    // The last two parameters stand in the other order in ModelUpgrade, addLevel after doAnim. int
    // and bool convert into each other, so a swap here would still compile.
    ModelUpgrade(itemDetails, itemId, upgrade, doAnim, addLevel);
    return itemId;
}

// Writes the record back into the text form of a layout entry for the builder, then puts a new
// record in the old one's slot.
void DataManager::ModelUpgrade(const std::shared_ptr<ItemDetails>& itemDetails, const std::string& itemID,
                               bool upgrade, bool doAnim, int addLevel) {
    const ItemDetails& old = *itemDetails;
    std::string modelId = Manager::ExcelDataHelper::Instance().GetValue("SceneAreaItemLvModel", itemID, "model_id");
    ItemInfo info;
    info.ModelType = ExtensionString::ToInt(modelId);
    info.ItemID = ExtensionString::ToInt(itemID);
    info.ModelLevel = old.ModelLevel + addLevel;
    if (!old.StartPosition.empty()) {
        const auto& p = old.StartPosition.front();
        info.StartPosition = Join({p.x, p.y, p.z});
    }
    info.StartRotation = Join({old.StartRotation.x, old.StartRotation.y, old.StartRotation.z, old.StartRotation.w});
    info.StartScale = Join({old.StartScale.x, old.StartScale.y, old.StartScale.z});
    info.RegionName = old.RegionName;
    if (ModelManager* builder = ModelManager::Instance.Get()) builder->UpgradeItem(info, old, upgrade, doAnim);
    if (!upgrade || old.FunctionType == 5) return;

    ItemDetailsList* list = MapDetails->MapItemDetails.get(old.RegionName);
    if (!list) {
        engine::Log::Error("DataManager: region '" + old.RegionName + "' has no facility list");
        return;
    }
    // Matched by pointer, since an item id does not tell two facilities of the same kind apart. A
    // caller holding a record that an earlier level change replaced matches nothing and ends at
    // the warning below, after the scene has been told.
    for (auto& slot : *list) {
        if (slot != itemDetails) continue;
        // A new record, not an edit in place, so holders of the old one see no change. A field not
        // copied here takes its default, so one that facilities start to use must be added.
        auto next = std::make_shared<ItemDetails>();
        next->ModelType = info.ModelType;
        next->ItemID = info.ItemID;
        next->ModelKeyID = old.ModelKeyID;
        next->FullCount = old.FullCount;
        next->StartPosition = old.StartPosition;
        next->StartRotation = old.StartRotation;
        next->StartScale = old.StartScale;
        next->RegionName = old.RegionName;
        next->FunctionType = old.FunctionType;
        next->ModelLevel = info.ModelLevel;
        slot = std::move(next);
        return;
    }
    engine::Log::Warning("DataManager: the facility changed level is no longer in region '" + old.RegionName + "'");
}

// Pieces carry the RelationKey of their parent's first position as RelationID. They are found by
// it in the raw mapInfo, brought to the parent's level and created by the builder; with
// addMovePoint, their seats and the saved way points of the same key follow.
void DataManager::GetRelationItem(const ItemInfo& itemInfo, bool addMovePoint, bool isLock, bool doAnim) {
    float p[3];
    size_t bar = itemInfo.StartPosition.find('|');
    if (!ParseNumbers(itemInfo.StartPosition.substr(0, bar), p, 3)) {
        engine::Log::Error("DataManager: parent " + std::to_string(itemInfo.ItemID) + " has no position '" +
                           itemInfo.StartPosition + "'");
        return;
    }
    const std::string key = RelationKey({p[0], p[1], p[2]});
    const engine::Vector3 shift = ModelManager::GetMapShiftPos();
    ModelManager* builder = ModelManager::Instance.Get();

    for (RegionSaveInfo& region : mapInfo.SaveRegionInfo) {
        if (region.RegionName != itemInfo.RegionName) continue;
        for (ItemInfo& entry : region.MapItemData) {
            if (entry.RelationID != key) continue;
            // The change is written into mapInfo, so a later call at the same level skips the
            // lookup. A parent at level 3 asks the piece's own list for "lv" 3 and falls back to
            // level 1 when no model is found; level 0 uses the level 1 model but stays 0.
            if (entry.ModelLevel != itemInfo.ModelLevel) {
                entry.ModelLevel = itemInfo.ModelLevel;
                const std::string level = itemInfo.ModelLevel == 0 ? "1" : std::to_string(itemInfo.ModelLevel);
                std::string model = LevelCell(LevelRow(entry.ModelKeyID, level), "model_id");
                if (model.empty()) model = LevelCell(LevelRow(entry.ModelKeyID, "1"), "model_id");
                entry.ModelType = ExtensionString::ToInt(model);
            }
            engine::SceneObject* piece =
                builder ? builder->CreatItem(entry, doAnim, region.RegionName, false, addMovePoint) : nullptr;
            // Hidden after creation, since the builder gets false where LoadMapItemData passes the
            // region's lock. The seat of a hidden piece is still added below.
            if (piece && isLock) piece->SetActive(false);
            if (!addMovePoint || !piece) continue;
            if (!doAnim)
                if (Model* model = piece->GetComponent<Model>()) model->UpgradeItemEff(true);
            auto seat = std::make_shared<ItemDetails>();
            seat->ModelType = static_cast<int>(SeatType(piece->Name()));
            seat->ModelKeyID = kMadePointKey;
            seat->StartPosition.push_back(piece->transform().Position() - shift);
            seat->StartRotation = piece->transform().Rotation();
            // Editor files may leave an entry's region empty; the entry lies in this region.
            seat->RegionName = entry.RegionName.empty() ? region.RegionName : entry.RegionName;
            seat->RelationID = entry.RelationID;
            AddMovePoint(seat);
        }
        if (!addMovePoint) continue;
        // LoadMapItemData reads these entries too; AddMovePoint drops one that still has a listed
        // point within 0.1, so only absent ones are added. Of several positions just the first is
        // used.
        for (const ItemInfo& entry : region.MovePointData) {
            if (entry.RelationID != key) continue;
            float q[3];
            if (!ParseNumbers(entry.StartPosition.substr(0, entry.StartPosition.find('|')), q, 3)) {
                engine::Log::Error("DataManager: region '" + region.RegionName + "', way point of type " +
                                   std::to_string(entry.ModelType) + ": StartPosition '" + entry.StartPosition +
                                   "' is not x,y,z, skipped");
                continue;
            }
            auto point = std::make_shared<ItemDetails>();
            point->ModelType = entry.ModelType - kWayPointBase;
            point->ModelKeyID = kMadePointKey;
            point->StartPosition.push_back(engine::Vector3(q[0], q[1], q[2]) - shift);
            float r[4];
            if (ParseNumbers(entry.StartRotation, r, 4)) point->StartRotation = {r[0], r[1], r[2], r[3]};
            point->RegionName = entry.RegionName.empty() ? region.RegionName : entry.RegionName;
            point->ZoneAndFloor = GetPointZoneAndFloor(point->StartPosition.front());
            point->RelationID = key;
            engine::Log::Info(region.RegionName + "  " + key + "Add New Move Point     Type = 5   " + key);
            AddMovePoint(point);
        }
    }
}

// Places the point at the model's saved position less the map shift less shiftPos: x 10 with a map
// shift of 4 and a shiftPos of 1 gives 5. The item's region name must be filled in, since
// AddMovePoint refuses an unknown region.
void DataManager::CreatPoint(const ItemInfo& itemInfo, NPCPointType pointType, int, const engine::Vector3& shiftPos,
                             const engine::Vector3& shiftRot) {
    float p[3];
    if (!ParseNumbers(itemInfo.StartPosition.substr(0, itemInfo.StartPosition.find('|')), p, 3)) {
        engine::Log::Error("DataManager: model " + std::to_string(itemInfo.ItemID) + " has no position '" +
                           itemInfo.StartPosition + "'");
        return;
    }
    const engine::Vector3 layout(p[0], p[1], p[2]);
    auto point = std::make_shared<ItemDetails>();
    point->ModelType = static_cast<int>(pointType);
    point->ModelKeyID = kMadePointKey;
    point->StartPosition.push_back(layout - ModelManager::GetMapShiftPos() - shiftPos);
    float q[4];
    engine::Quaternion rotation;
    if (ParseNumbers(itemInfo.StartRotation, q, 4)) rotation = {q[0], q[1], q[2], q[3]};
    point->StartRotation = engine::Quaternion::Euler(rotation.EulerAngles() - shiftRot);
    point->RegionName = itemInfo.RegionName;
    point->ZoneAndFloor = GetPointZoneAndFloor(point->StartPosition.front());
    point->RelationID = RelationKey(layout);
    AddMovePoint(point);
}

// While the server reports build time left, a locked region is only shown as building and stays
// locked, so the call returns false and a later one has to finish the unlock. A region already
// open just has its facility levels checked.
bool DataManager::UnlockRegion(const std::string& regionName) {
    engine::Log::Info("UnlockRegion");
    bool moved = false;
    ModelManager* builder = ModelManager::Instance.Get();
    auto map = GlobalDataManater::Instance().GetCurMapData();
    for (const auto& region : map->RegionDatas) {
        if (!region || region->RegionName != regionName) continue;
        const bool building = region->SurplusBuildTime > 0;
        engine::Log::Info("UnlockRegion:" + regionName + ",waitBuildTime:" + (building ? "True" : "False"));
        // Runs before the move below, so a region unlocked by this call is not checked twice. The
        // list is copied, so changes to it during the loop cannot disturb the iteration.
        if (!building)
            for (const auto& open : std::vector(MapDetails->UnlockRegionInfo))
                if (open && open->RegionName == regionName) CheckRegionDateByServer(regionName);
        auto& locked = MapDetails->LockRegionInfo;
        for (auto it = locked.begin(); it != locked.end(); ++it) {
            if (!*it || (*it)->RegionName != regionName) continue;
            if (building) {
                if (builder) builder->ChangeRegionBuildType(regionName, RegionBuildType::Building);
                break;
            }
            engine::Log::Info("UnlockRegion:22");
            if (builder) builder->ShowRegionColliderAndItem(regionName);
            // Keeps the record before erase removes its element. erase also invalidates the
            // iterator, so the loop has to be left by the break below.
            auto info = *it;
            locked.erase(it);
            MapDetails->UnlockRegionInfo.push_back(std::move(info));
            if (builder) builder->ChangeRegionBuildType(regionName, RegionBuildType::Null);
            CheckRegionDateByServer(regionName);
            moved = true;
            break;
        }
        engine::Log::Info("UnlockRegion:33");
    }
    return moved;
}

// A facility's server id is the region id times 100 plus its index in the sorted list: in region
// 3, id 302 is index 2. A different sort order would send levels to the wrong facilities.
void DataManager::CheckRegionDateByServer(const std::string& regionName) {
    auto map = GlobalDataManater::Instance().GetCurMapData();
    for (const auto& region : map->RegionDatas) {
        if (!region || region->RegionName != regionName) continue;
        const int base = ExtensionString::ToInt(region->RegionId) * 100;
        for (const ItemData& item : region->ItemDatas) {
            // Looked up afresh: a level change replaces the record in the list.
            ItemDetailsList* list = MapDetails->MapItemDetails.get(regionName);
            if (!list) {
                engine::Log::Error("DataManager: region '" + regionName + "' has no facility list");
                return;
            }
            const long index = static_cast<long>(ExtensionString::ToInt(item.Id)) - base;
            if (index < 0 || index >= static_cast<long>(list->size())) continue;
            std::shared_ptr<ItemDetails> facility = (*list)[static_cast<size_t>(index)];
            // Levels only go up, and in one step: level 1 against the server's 3 gives addLevel 2.
            // A server level at or below the local one changes nothing.
            if (facility && facility->ModelLevel < item.Level)
                GetModelUpgradeID(facility, true, item.Level - facility->ModelLevel, true);
        }
    }
}

std::string DataManager::GetModelName(const std::string& key) const {
    return Manager::ExcelDataHelper::Instance().GetValue("Model", key, "name");
}
