/*
 * Ages, drops and adds trail points in each late update, and lets code read them back. New points
 * go on the end of points_, which keeps it ordered oldest first.
 */
#include "engine/render/TrailRenderer.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/BoundsField.h"

namespace engine {

ENGINE_COMPONENT(TrailRenderer, FIELD(localBounds), FIELD(sortingLayerName), FIELD(sortingOrder), FIELD(time),
                 FIELD(minVertexDistance), FIELD(emitting), FIELD(startWidth), FIELD(endWidth),
                 FIELD(startColor), FIELD(endColor));

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("trail renderer '" + name() + "': point " + std::to_string(index) + " is outside its " +
                   std::to_string(positionCount()) + " points");
        return {};
    }
    return points_[static_cast<size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (auto& p : points_) out.push_back(p.position);
    return out;
}

void TrailRenderer::LateUpdate() {
    double dt = Time::DeltaTime();
    // Ageing comes before adding, so a new point starts at age 0. With time 5, a point goes in the
    // first update that takes its age past 5.
    for (auto& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age > time; });
    if (emitting) {
        Vector3 here = transform().Position();
        // Distance counts from the newest point left; once all have expired, an object at rest
        // gets a new point.
        if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
            points_.push_back({here, 0});
    }
}

}  // namespace engine
