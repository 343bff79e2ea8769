#pragma once
// One production line of a region.
#include <cstdint>
#include <string>

class ProduceData {
public:
    std::string RecipeId;
    int64_t FinishTime = 0;  // finish time in server seconds, as sent
    float SurplusTime = 0;   // seconds left
};
