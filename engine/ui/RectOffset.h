#pragma once
// Padding on the four sides of a rectangle, in pixels.
namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

}  // namespace engine
