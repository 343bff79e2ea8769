// The placement editor's save: the grid editor's regions and the models placed under a parent
// written back as a layout file.
#include <charconv>
#include <cmath>
#include <limits>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "devtools/DrawMeshMain.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/Model.h"
#include "world/ModelConfig.h"

namespace {

// A way point of this ModelType is linked to a nearby model in SaveMapItemData; other way points
// skip that search.
constexpr int kBarrierPoint = 900030;

std::string Cell(const std::string& table, const std::string& id, const std::string& column) {
    return Manager::ExcelDataHelper::Instance().GetValue(table, id, column);
}

// std::to_chars writes the shortest text that reads back as the same float and ignores the locale,
// so 0.1f becomes "0.1" with a point. That matters because the callers join numbers with commas.
std::string Number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// Rounds to two decimals, halves away from zero: 1.23456 becomes 123.456, then 123, then 1.23.
std::string Rounded(float v) { return Number(static_cast<float>(std::round(static_cast<double>(v) * 100) / 100)); }

int FunctionType(const Model& m) { return ExtensionString::ToInt(Cell("Model", std::to_string(m.ModelType), "type")); }

// Cuts the name before its first '0', so "QW1_TC_langani01" gives "QW1_TC_langani". Without a '0',
// find returns npos and the whole name is kept.
std::string StemOf(const std::string& name) { return name.substr(0, name.find('0')); }

// The nearest (by local position) of the models within 4 units that the filter accepts;
// false when the search found no collider at all.
bool FindParent(engine::SceneObject& child, const std::function<bool(const engine::SceneObject&, const Model&)>& accepts,
                engine::SceneObject*& found) {
    // Cleared first because the result has three outcomes: false when nothing was hit, true with a
    // null found when no hit was accepted, and true with a model.
    found = nullptr;
    auto hits = engine::Physics::OverlapSphere(child.transform().Position(), 4);
    if (hits.empty()) return false;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& hit : hits) {
        engine::Collider* c = hit.Get();
        // A hit may yield no collider, and the child itself may be among the hits, so both are
        // passed over before the filter is asked.
        if (!c) continue;
        engine::SceneObject& o = c->gameObject();
        const Model* m = o.GetComponent<Model>();
        if (!m || &o == &child || !accepts(o, *m)) continue;
        float d = engine::Vector3::Distance(o.transform().LocalPosition(), child.transform().LocalPosition());
        // The strict comparison keeps the earlier hit when two candidates are equally far away.
        if (d < best) {
            best = d;
            found = &o;
        }
    }
    return true;
}

}  // namespace

// Builds the regions from the grid, sorts each child model into them, then writes the result. Each
// early return comes before mapInfo is touched, so a refused save leaves the layout in memory as
// it was.
bool DataManager::SaveMapItemData(engine::Transform& itemParentTransform, const std::string& mapName) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    if (!DrawMeshMain::Instance()) {
        engine::Log::Error("SaveMapItemData: no grid editor in the scene; nothing written");
        return false;
    }
    DrawMeshMain& grid = *DrawMeshMain::Instance();

    std::vector<RegionSaveInfo> regions;
    for (const MeshData& mesh : grid.meshSaveData.meshDataList) {
        // The "other" region is not taken from the grid, because a fresh one is appended after
        // this loop and has to stay last.
        if (mesh.saveName == "other") continue;
        RegionSaveInfo region;
        region.RegionName = mesh.saveName;
        auto [end, ec] = std::from_chars(mesh.levelId.data(), mesh.levelId.data() + mesh.levelId.size(), region.RegionLevel);
        // The whole text must be consumed: "3" passes, while "3a" stops at the 'a' and an empty
        // text gives an error. Either one abandons the save.
        if (ec != std::errc() || end != mesh.levelId.data() + mesh.levelId.size()) {
            engine::Log::Error("SaveMapItemData: the level '" + mesh.levelId + "' of region '" + mesh.saveName +
                               "' is not a number; nothing written");
            return false;
        }
        region.AreaMeshData = mesh.areaMeshData;
        const RowData* area = tables.GetRow("SceneArea", std::vector<std::string>{"scene_id", mapName, "area_id", mesh.saveName});
        const std::string areaId = area ? tables.GetValue(area, "id") : "";
        // The regions "manager_area" and "storehouse" never get Look, whatever open_type says.
        region.Look = Cell("SceneAreaNumber", areaId, "open_type") == "1" && mesh.saveName != "manager_area" &&
                      mesh.saveName != "storehouse";
        region.ShowLevel = area ? ExtensionString::ToInt(tables.GetValue(area, "show_level")) : 0;
        regions.push_back(std::move(region));
    }
    // This region is given no cells, so a position cannot match it. Models arrive here by naming
    // "other" or through the fallback at the end of the child loop.
    RegionSaveInfo other;
    other.RegionName = "other";
    other.RegionLevel = 1;
    regions.push_back(std::move(other));

    // Only direct children are gathered; models nested deeper are not saved.
    std::vector<engine::SceneObject*> children;
    for (int i = 0; i < itemParentTransform.ChildCount(); ++i)
        children.push_back(&itemParentTransform.GetChild(i)->gameObject());
    for (engine::SceneObject* child : children) {
        const Model* model = child->GetComponent<Model>();
        if (!model) continue;
        const bool wayPoint = child->CompareTag(ModelConfig::EditorTagMovePoint);
        ItemInfo info;
        info.ModelType = model->ModelType;
        info.ItemID = model->ItemID;
        const std::string itemId = std::to_string(model->ItemID);
        // Way points carry their key and level on the component, while items look both up by
        // ItemID in SceneAreaItemLvModel.
        if (wayPoint) {
            info.ModelKeyID = model->ModelKeyID;
            info.ModelLevel = model->ModelLevel;
        } else {
            info.ModelKeyID = ExtensionString::ToInt(Cell("SceneAreaItemLvModel", itemId, "list_id"));
            info.ModelLevel = ExtensionString::ToInt(Cell("SceneAreaItemLvModel", itemId, "lv"));
        }

        const bool piece = !wayPoint && FunctionType(*model) == 5;
        const bool barrier = wayPoint && model->ModelType == kBarrierPoint;
        if (piece || barrier) {
            engine::SceneObject* parent = nullptr;
            // One search serves both cases: a piece (type 5) accepts models of type 4, and a
            // barrier point accepts objects by the stem of their name.
            auto accepts = [piece](const engine::SceneObject& o, const Model& m) {
                return piece ? FunctionType(m) == 4 : StemOf(o.Name()) == "QW1_TC_langani";
            };
            if (!FindParent(*child, accepts, parent)) {
                engine::Log::Error("SaveMapItemData: nothing lies near '" + child->Name() + "'; nothing written");
                return false;
            }
            // When colliders were near but none was accepted, parent is null and the model is
            // still saved, without a relation set here.
            if (parent) {
                // The link is a key made from the parent's local position, so after moving a
                // parent the layout must be saved again for the link to follow.
                info.RelationID = RelationKey(parent->transform().LocalPosition());
                const auto p = child->transform().LocalPosition();
                engine::Log::Info("(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")   " + info.RelationID);
            }
        }

        if (!wayPoint) {
            const std::string listId = Cell("SceneAreaItemLvModel", itemId, "list_id");
            const RowData* next = tables.GetRow("SceneAreaItemLvModel", std::vector<std::string>{
                                                                            "list_id", listId, "lv", std::to_string(info.ModelLevel + 1)});
            // An item with no usable next level is written as its level 1 model with ModelLevel 0.
            // If level 3 is the last, the search for "4" fails and the item is reset; an item at
            // level 2 keeps its values as long as row 3 has a model_id. Without a level 1 row,
            // ModelType becomes 0.
            if (!next || tables.GetValue(next, "model_id").empty()) {
                const RowData* first =
                    tables.GetRow("SceneAreaItemLvModel", std::vector<std::string>{"list_id", listId, "lv", "1"});
                info.ModelType = first ? ExtensionString::ToInt(tables.GetValue(first, "model_id")) : 0;
                info.ModelLevel = 0;
            }
        }
        // Has to follow the block above, which may just have set the level to 0.
        if (info.ItemID == 1030601) info.ModelLevel = 1;

        const auto pos = child->transform().LocalPosition();
        const auto rot = child->transform().LocalRotation();
        info.StartPosition = Rounded(pos.x) + "," + Rounded(pos.y) + "," + Rounded(pos.z);
        info.StartRotation = Number(rot.x) + "," + Number(rot.y) + "," + Number(rot.z) + "," + Number(rot.w);
        // The scale comes from the Model component, not from the transform, and like the rotation
        // it is not rounded.
        info.StartScale = Number(model->StartScale.x) + "," + Number(model->StartScale.y) + "," + Number(model->StartScale.z);
        info.RegionName = model->RegionName;

        bool placed = false;
        for (RegionSaveInfo& region : regions) {
            bool here = false;
            // Without a region name the position decides. The casts drop the fraction, so a model
            // at x 3.9, z 7.2 belongs to the cell with x 3 and z 7; the height is ignored.
            if (info.RegionName.empty()) {
                for (const AreaMeshData& cell : region.AreaMeshData)
                    if (cell.x == static_cast<int>(pos.x) && cell.z == static_cast<int>(pos.z)) here = true;
            } else {
                here = region.RegionName == info.RegionName;
            }
            // The loop does not stop at the first match, so a model whose cell is listed in two
            // regions is written into both.
            if (!here) continue;
            (wayPoint ? region.MovePointData : region.MapItemData).push_back(info);
            placed = true;
        }
        // Relies on "other" being the last region. It also takes models whose RegionName matches
        // no region.
        if (!placed) (wayPoint ? regions.back().MovePointData : regions.back().MapItemData).push_back(info);
    }

    // From here on the layout in memory is replaced, and it stays replaced even if writing the
    // file fails below.
    mapInfo.SaveRegionInfo = std::move(regions);
    mapInfo.MapMeshLength = grid.sceneLength;
    mapInfo.MapMeshWidth = grid.sceneWidth;
    engine::Log::Info(mapInfo.ToJson().dump());
    // For mapName "1" the file name is "Map1". The name check happens inside the call, so a
    // mapName with a slash is refused there.
    if (!FileSystemManager::GetInstance().SerializeObjectToJson(mapInfo, "Map" + mapName)) return false;
    engine::Log::Info("----- " + mapName + " Save Success-----");
    return true;
}
