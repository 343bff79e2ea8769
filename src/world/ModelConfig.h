#pragma once
// Constants of the placed models. The map shift: a world position is the layout position
// minus the shift of its map.
#include <string_view>

#include "engine/core/Math.h"

class ModelConfig {
public:
    static constexpr float Map1XShift = -90.38f, Map1ZShift = 266.3f;
    static constexpr float Map2XShift = 66.6f, Map2ZShift = 73.4f;
    static constexpr float Map3XShift = 75.7f, Map3ZShift = 123.4f;
    static constexpr float Map4XShift = 16.6f, Map4ZShift = -117.7f;
    static constexpr float Map5XShift = 65.2f, Map5ZShift = 79.7f;
    static constexpr float Map101XShift = -448.f, Map101ZShift = -201.f;

    // The shift of a map id; none for an id without one.
    static engine::Vector3 MapShift(std::string_view mapId) {
        if (mapId == "1") return {Map1XShift, 0, Map1ZShift};
        if (mapId == "2") return {Map2XShift, 0, Map2ZShift};
        if (mapId == "3") return {Map3XShift, 0, Map3ZShift};
        if (mapId == "4") return {Map4XShift, 0, Map4ZShift};
        if (mapId == "5") return {Map5XShift, 0, Map5ZShift};
        if (mapId == "101") return {Map101XShift, 0, Map101ZShift};
        return {};
    }
};
