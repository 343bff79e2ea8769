/*
 * Turns the way-point records of the open regions into invisible scene objects under one parent,
 * then answers searches among them by region and type. AddMovePathPoints has to run before the
 * searches find anything, and again after a region opens or gains records. It fills a per-region
 * list and one flat list from the same points. Searches read a point's state from its PointRecord,
 * so a held point drops out of the free ones as soon as its flag is set. The lists hold references
 * and the parent owns the objects, so both are dropped together when the parent goes.
 */
#include "characters/PointManager.h"

#include <limits>

#include "characters/PointParentGuard.h"
#include "characters/PointRecord.h"
#include "core/Define.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "world/DataManager.h"
#include "world/MapDetails.h"
#include "engine/core/ProcessState.h"

namespace {

// Null when the object is gone or carries no record, so the searches pass over such points instead
// of failing.
PointRecord* RecordOf(const engine::Ref<engine::SceneObject>& point) {
    engine::SceneObject* o = point.Get();
    return o ? o->GetComponent<PointRecord>() : nullptr;
}

// Needs the upper bound of Range to be exclusive: three candidates give an index from 0 to 2. An
// empty list must return before the draw, as there is no index to draw.
engine::SceneObject* Draw(const std::vector<engine::SceneObject*>& candidates) {
    if (candidates.empty()) return nullptr;
    return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

}  // namespace

// Safe to repeat: madeRecords remembers how far each region got, so a second call with an
// unchanged layout makes nothing.
const PointManager::PointList& PointManager::AddMovePathPoints() {
    if (!movePointParent) {
        // Points hang below their parent: with it gone, so are they.
        Forget();
        auto& parent = engine::SceneObject::Create(Define::ParentName::point_parent);
        // Points are placed in the parent's local space, so the parent has to stand where the
        // equipment parent does before they are added. Without that object it stays at its default
        // position.
        if (engine::SceneObject* equip = engine::SceneObject::Find("EquipParent"))
            parent.transform().SetPosition(equip->transform().Position());
        parent.AddComponent<PointParentGuard>();
        movePointParent = engine::Ref<engine::SceneObject>(parent);
    }
    // The layout is kept from the first successful call until Forget. With no layout yet, the list
    // comes back as it is and a later call tries again.
    if (!mapDetails) mapDetails = DataManager::Instance().MapDetails;
    if (!mapDetails) return pathPointsList;
    engine::SceneObject& parent = *movePointParent;
    const int layer = engine::Layers::NameToLayer(Define::LayerName::point);

    // Walks a copy, so a change to the unlock list during the loop cannot invalidate the
    // iteration.
    for (const auto& region : std::vector(mapDetails->UnlockRegionInfo)) {
        if (!region) continue;
        const std::string& name = region->RegionName;
        const ItemDetailsList* records = mapDetails->MovePointDetails.get(name);
        if (!records) continue;
        PointList& list = movePointsTransformList[name];
        size_t& made = madeRecords[name];
        // Starts behind the records already made: with 3 made and 5 in the layout, only indexes 3
        // and 4 get points. This relies on new records being appended, as one inserted earlier
        // would shift the others.
        for (size_t j = made; j < records->size(); ++j) {
            const auto& record = (*records)[j];
            if (!record) continue;
            for (size_t k = 0; k < record->StartPosition.size(); ++k) {
                // The name joins region, record index and position index: the first position of
                // record 2 in "Lobby" becomes "Lobby20".
                auto& point = engine::SceneObject::Create(name + std::to_string(j) + std::to_string(k),
                                                          &parent.transform());
                // An unknown layer name gives a negative index, which falls back to layer 0.
                point.SetLayer(layer >= 0 ? layer : 0);
                // Invisible: the sphere is only there to be found by ray casts.
                point.AddComponent<engine::Renderer>().SetEnabled(false);
                point.AddComponent<engine::SphereCollider>();
                engine::Vector3 p = record->StartPosition[k];
                // Lifts the point above its recorded position: a y of 1.0 becomes 1.7.
                p.y += hightOffset;
                point.transform().SetLocalPosition(p);
                point.transform().SetLocalRotation(record->StartRotation);
                auto& info = point.AddComponent<PointRecord>();
                info.regionName = name;
                info.modelType = record->ModelType;
                info.pointType = record->ModelType;
                info.relationID = record->RelationID;
                // Read before the point is appended, so the id equals its index in pathPointsList;
                // the first point gets 0.
                info.pathId = static_cast<int>(pathPointsList.size());
                list.emplace_back(point);
                pathPointsList.emplace_back(point);
            }
        }
        // Null records count as made too, so they are not looked at again on later calls.
        made = records->size();
    }
    return pathPointsList;
}

// Choosing and marking happen in one call, so with mark true the next caller no longer gets this
// point. The caller has to clear useing to give it back.
engine::SceneObject* PointManager::GetMovePointTran(const std::string& regionName, int pointType, bool mark,
                                                    bool rand) {
    if (regionName.empty()) return nullptr;
    const PointList* list = movePointsTransformList.get(regionName);
    if (!list) return nullptr;
    std::vector<engine::SceneObject*> free;
    for (const auto& point : *list) {
        PointRecord* r = RecordOf(point);
        if (r && r->pointType == pointType && !r->useing) free.push_back(point.Get());
        // Without the draw the first free point is enough, so the list then holds at most one
        // entry.
        if (!rand && !free.empty()) break;
    }
    engine::SceneObject* chosen = rand ? Draw(free) : (free.empty() ? nullptr : free.front());
    // The record is there, since only points with one were collected.
    if (chosen) chosen->GetComponent<PointRecord>()->useing = mark;
    return chosen;
}

// Reserves nothing: two calls in a row may return the same point.
engine::SceneObject* PointManager::GetMovePointTran(const std::string& regionName, int pointType) {
    const PointList* list = movePointsTransformList.get(regionName);
    if (!list) return nullptr;
    std::vector<engine::SceneObject*> free;
    for (const auto& point : *list)
        if (PointRecord* r = RecordOf(point); r && r->pointType == pointType && !r->useing) free.push_back(point.Get());
    return Draw(free);
}

// No value means an unknown region and an empty list means no point of the type; both end as
// nullptr.
engine::SceneObject* PointManager::GetMovePointTranWhetherOrNotUse(const std::string& regionName, int pointType) {
    auto all = GetAllMovePointTran(regionName, pointType);
    return all ? Draw(*all) : nullptr;
}

std::optional<std::vector<engine::SceneObject*>> PointManager::GetAllMovePointTran(const std::string& regionName,
                                                                                   int pointType) {
    if (regionName.empty()) return std::nullopt;
    const PointList* list = movePointsTransformList.get(regionName);
    if (!list) return std::nullopt;
    std::vector<engine::SceneObject*> out;
    for (const auto& point : *list)
        if (PointRecord* r = RecordOf(point); r && r->pointType == pointType) out.push_back(point.Get());
    return out;
}

int PointManager::GetOccupiedPointNum(const std::string& regionName, int pointType) {
    const PointList* list = movePointsTransformList.get(regionName);
    if (!list) return 0;
    int n = 0;
    for (const auto& point : *list)
        if (PointRecord* r = RecordOf(point); r && r->pointType == pointType && r->useing) ++n;
    return n;
}

const PointManager::PointList* PointManager::GetRoomTransformMovePoints(const std::string& regionName) {
    return movePointsTransformList.get(regionName);
}

// The start point is a candidate too: if it has the wanted type and is not ruled out by unUsed,
// its distance of 0 wins unless a later point lies at the same place. A null point gives nullptr,
// and one without a record or a known region is returned itself.
engine::SceneObject* PointManager::GetNearPointByPointType(engine::SceneObject* point, int pointType, bool unUsed) {
    if (!point) return nullptr;
    const PointRecord* own = point->GetComponent<PointRecord>();
    const PointList* list = own ? GetRoomTransformMovePoints(own->regionName) : nullptr;
    if (!list) return point;
    const engine::Vector3 from = point->transform().Position();
    float best = std::numeric_limits<float>::max();
    engine::SceneObject* nearest = point;
    for (const auto& candidate : *list) {
        const PointRecord* r = RecordOf(candidate);
        if (!r || r->pointType != pointType || (unUsed && r->useing)) continue;
        const float d = engine::Vector3::Distance(candidate->transform().Position(), from);
        // Equality lets the later point win: distances 5, 3 and 3 choose the third.
        if (d <= best) {
            best = d;
            nearest = candidate.Get();
        }
    }
    return nearest;
}

const InsertionOrderedMap<std::string, PointManager::PointList>& PointManager::GetMovePointsTransList() {
    return movePointsTransformList;
}

// The registry is moved out before clearing, so OnDispose can still reach the points. Clearing the
// counts with the lists matters: counts left behind would keep the points from being made again.
InsertionOrderedMap<std::string, PointManager::PointList> PointManager::Forget() {
    mapDetails.reset();
    movePointParent.Reset();
    auto registry = std::move(movePointsTransformList);
    movePointsTransformList.clear();
    pathPointsList.clear();
    madeRecords.clear();
    return registry;
}

void PointManager::OnDispose() {
    // Taken first: destroying the parent reports back here.
    engine::Ref<engine::SceneObject> parent = movePointParent;
    // The parent reference is already reset here, so the report from the destroyed parent matches
    // nothing and does not empty the registry a second time.
    const auto registry = Forget();
    // Without a running engine only the registry is emptied and no object is touched.
    if (!engine::Engine::Current()) return;
    if (engine::SceneObject* p = parent.Get(); p && !p->IsDestroying()) engine::SceneObject::Destroy(p);
    // Catches points that did not go with the parent; those gone or already on their way out are
    // skipped.
    for (const auto& [name, list] : registry)
        for (const auto& point : list)
            if (engine::SceneObject* o = point.Get(); o && !o->IsDestroying()) engine::SceneObject::Destroy(o);
}

// A parent that is no longer the current one changes nothing, so its late end cannot empty a
// registry built since. The null test keeps a null argument from matching an unset reference.
void PointManager::ParentDestroyed(const engine::SceneObject* parent) {
    if (parent && movePointParent.Raw() == parent) Forget();
}

namespace {
// The way points belong to the map that runs; the process-wide reset drops them.
const engine::ProcessState::Slot g_processReset("PointManager", [] { PointManager::OnDispose(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
