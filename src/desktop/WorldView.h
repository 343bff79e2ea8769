#pragma once
// How the world maps to the screen for drawing: through the main camera when the scene has
// one, else from straight above, framing every drawn renderer (the map seen whole) so that a
// scene without a camera still shows. Screen points are engine pixels, from the bottom left,
// with z the distance in front of the view.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace desktop {

class WorldView {
public:
    // The view of the running engine's main camera, or the overview of the renderers given.
    static WorldView Make(const std::vector<engine::Renderer*>& renderers, int width, int height);
    static WorldView Overview(const engine::Bounds& world, int width, int height);

    engine::Vector3 ToScreen(engine::Vector3 world) const;
    // The screen rectangle around the box's eight projected corners; nothing when part of it
    // is behind the view.
    std::optional<engine::Rect> ProjectBox(const engine::Bounds& box) const;
    bool ThroughCamera() const { return camera_ != nullptr; }

private:
    const engine::Camera* camera_ = nullptr;
    // Overview: screen x from world x, screen y from world z, depth from height.
    float scale_ = 1, originX_ = 0, originZ_ = 0, top_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace desktop
