#pragma once
// A line through a list of points, drawn with a width and colours that run from its start to
// its end. Points are in world space unless useWorldSpace is off (then in the object's space).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin; a negative count is taken as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are refused with a log line (Get answers zero).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    // Sets both ends' width.
    void SetWidth(float width) { startWidth = endWidth = width; }
    // The width and colour at a fraction 0..1 of the way from start to end.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
};

}  // namespace engine
