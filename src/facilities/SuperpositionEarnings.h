#pragma once
// A label over an area: accumulated income over a facility, or the remaining construction
// time. Its texts come with the facilities screens; until then the HUD's list of these labels
// stays empty and a countdown label shows its template as it is.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Canvas;
}

class SuperpositionEarnings : public engine::Component {
public:
    // The facility (as text of its id) and the area the label belongs to.
    std::string curFacilityId;
    std::string areaId;

    // Anchors the label at the transform's screen position, first among its siblings, bound to
    // the area's record.
    void Init(engine::Ref<engine::Canvas> canvas, engine::Ref<engine::SceneObject> tf, const std::string& areaName) {
        (void)canvas, (void)tf, (void)areaName;
    }
    void SetActive(bool active) { (void)active; }
    // Shows the accumulated amount.
    void SetSumText(double amount) { (void)amount; }
};
