#pragma once
// A label over an area, kept at the screen point of a world anchor: the remaining construction
// time of an area under construction (it goes once the construction is over), or an income
// amount.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Canvas;
}
class RegionData;

class SuperpositionEarnings : public engine::Component {
public:
    // Set in the template.
    engine::Ref<engine::Text> sumText;

    // The facility (as text of its id) and the area an income label belongs to.
    std::string areaId;
    std::string curFacilityId;
    double greenBackSum = 0;
    // The area of a countdown label.
    std::string curAreaName;
    engine::Ref<engine::RectTransform> curRectTf;
    engine::Vector2 initPos{};
    int timeRemainingVal = 0;
    int curTimeVal = -1;
    std::shared_ptr<RegionData> regionData;
    int64_t dataTime = 0;
    engine::Vector3 _targetPos{};
    engine::Ref<engine::Canvas> _canvas;

    void Awake() override;
    void Update() override;

    // Anchors the label at the world point of tf, first among its siblings, bound to the
    // area's region state.
    void Init(engine::Ref<engine::Canvas> canvas, engine::Ref<engine::SceneObject> tf, const std::string& areaName);
    // Takes the area's region state again.
    void RemainingTimeRefresh();
    // Shows an income amount.
    void SetSumText(double sumVal);
    void SetActive(bool isActive);

private:
    void Place();
};
