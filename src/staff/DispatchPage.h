#pragma once
// The card dispatch page. Its component comes with the staff screens; until then the
// instance stays empty and callers skip it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class DispatchPage : public engine::Component {
public:
    static inline engine::Ref<DispatchPage> Instance;

    // Selects the scene when sceneID is not empty, then redraws the scene tabs and the
    // dispatch places from GlobalDataManater::DispatchDatas.
    void InitSelectSceneDispatchPlace(const std::string& sceneID);
};
