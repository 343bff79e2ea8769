#pragma once
// A trail behind a moving object: while emitting, each frame's late update adds the object's
// world position once it has moved minVertexDistance from the last point, and points older
// than `time` seconds (scaled time) fall off the end. Clear() drops every point at once, for a
// pooled object that jumps to a new place.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer() = default;
    // A copy has the settings and none of the points: it starts its own trail where it is.
    TrailRenderer(const TrailRenderer& o)
        : Renderer(o), time(o.time), minVertexDistance(o.minVertexDistance), emitting(o.emitting),
          startWidth(o.startWidth), endWidth(o.endWidth), startColor(o.startColor), endColor(o.endColor) {}

    float time = 5;  // how long a point lives, in seconds
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    // Oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    std::vector<Vector3> GetPositions() const;
    void Clear() { points_.clear(); }

    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double age;
    };
    std::vector<Point> points_;
};

}  // namespace engine
