#pragma once
// The way points of the map scene: one invisible point object per position of the layout's
// way-point records, for the open regions only, kept by region in creation order, each with a
// PointRecord. Answers which point of a type a character or vehicle may walk to.
//
// The registry belongs to one map scene: it is emptied when its "PointParent" goes with the
// scene (or by OnDispose), so no point of an ended map reaches the next.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/InsertionOrderedMap.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class MapDetails;

class PointManager {
public:
    using PointList = std::vector<engine::Ref<engine::SceneObject>>;

    static constexpr float hightOffset = 0.7f;

    // Makes the points of every open region not made yet: a region met for the first time gets
    // all its records, a known one only the records added to it since. Returns every point made
    // so far.
    static const PointList& AddMovePathPoints();

    // A free point of the type in the region, drawn uniformly (or with rand false the first in
    // creation order), whose useing is then set to mark. nullptr for an empty name, an unknown
    // region or no free point.
    static engine::SceneObject* GetMovePointTran(const std::string& regionName, int pointType, bool mark,
                                                 bool rand = true);
    // A free point of the type drawn uniformly, left as it is.
    static engine::SceneObject* GetMovePointTran(const std::string& regionName, int pointType);
    // A point of the type drawn uniformly, held or not.
    static engine::SceneObject* GetMovePointTranWhetherOrNotUse(const std::string& regionName, int pointType);
    // Every point of the type in the region, held or not (a new list, maybe empty); nothing for
    // an empty name or an unknown region.
    static std::optional<std::vector<engine::SceneObject*>> GetAllMovePointTran(const std::string& regionName,
                                                                                int pointType);
    // How many points of the type in the region are held; 0 for an unknown region.
    static int GetOccupiedPointNum(const std::string& regionName, int pointType);
    // The region's own list, or nullptr.
    static const PointList* GetRoomTransformMovePoints(const std::string& regionName);
    // The point of the type nearest to point in point's own region (free ones only with
    // unUsed); of equally near points the later wins. point itself when none qualifies.
    static engine::SceneObject* GetNearPointByPointType(engine::SceneObject* point, int pointType, bool unUsed);
    static const InsertionOrderedMap<std::string, PointList>& GetMovePointsTransList();

    // Forgets the layout and every point, destroying the points and "PointParent".
    static void OnDispose();
    // "PointParent" is going (with its scene): its points go with it, and the registry is
    // emptied when that parent is the one in use.
    static void ParentDestroyed(const engine::SceneObject* parent);

private:
    // Empties the registry; returns what it held.
    static InsertionOrderedMap<std::string, PointList> Forget();

    static inline std::shared_ptr<::MapDetails> mapDetails;
    static inline InsertionOrderedMap<std::string, PointList> movePointsTransformList;
    static inline PointList pathPointsList;
    static inline engine::Ref<engine::SceneObject> movePointParent;
    // Per region, how many of its layout records have been made into points.
    static inline InsertionOrderedMap<std::string, size_t> madeRecords;
};
