#pragma once
// The registry of the way points of each region. It comes with the character simulation;
// until then there is no instance and callers skip it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class PointManager {
public:
    static PointManager* Instance() { return nullptr; }

    // The way points of the region with that point type, in registration order; none when the
    // region is not registered.
    std::optional<std::vector<engine::Ref<engine::SceneObject>>> GetAllMovePointTran(const std::string& regionName,
                                                                                   int pointType) const {
        (void)regionName;
        (void)pointType;
        return std::nullopt;
    }
};
