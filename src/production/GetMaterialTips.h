#pragma once
// The materials-gained toast of the map scene. Its component comes with the production
// screens; until then the instance stays empty and callers skip it.
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GetMaterialTips : public engine::Component {
public:
    static inline engine::Ref<GetMaterialTips> Instance;

    // Pairs of (material id as std::string, count as int) to add to what the toast shows.
    void GetNewMaterial(const std::vector<std::any>& args);
};
