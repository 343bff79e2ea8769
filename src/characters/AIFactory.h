#pragma once
// The vehicle and visitor spawner of a map scene. Only what the condition rows read exists so
// far: how many vehicles wait in each region's queue (none until the spawner is built).
#include <string>

#include "core/InsertionOrderedMap.h"
#include "engine/core/Component.h"

class AIFactory : public engine::Component {
public:
    // Region name to the number of vehicles queued there.
    static inline InsertionOrderedMap<std::string, int> QueueDic;
};
