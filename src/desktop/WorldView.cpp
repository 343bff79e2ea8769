/*
 * Maps world points to screen points in one of two modes, told apart by whether camera_ is set.
 * Make takes the main camera if it draws to the screen rather than to a texture; otherwise it
 * merges the bounds of the larger drawn renderers and hands them to Overview, which works out a
 * scale and origin seen from above. ToScreen applies the chosen mode, and ProjectBox builds on it.
 */
#include "desktop/WorldView.h"

#include <algorithm>

#include "desktop/Palette.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace desktop {

using engine::Bounds;
using engine::Vector3;

WorldView WorldView::Make(const std::vector<engine::Renderer*>& renderers, int width, int height) {
    if (engine::Camera* cam = engine::Camera::Main(); cam && !cam->targetTexture) {
        WorldView v;
        v.camera_ = cam;
        v.width_ = width;
        v.height_ = height;
        return v;
    }
    // The view frames the large pieces (ground, floors, water): small things parked far
    // away (pooled effects) would otherwise shrink the map to a corner.
    // What is not drawn (shadow planes) frames nothing either.
    std::vector<const engine::Renderer*> drawn;
    for (const engine::Renderer* r : renderers)
        if (Palette::ColorOf(*r)) drawn.push_back(r);
    float largest = 0;
    for (const engine::Renderer* r : drawn) {
        Bounds b = r->bounds();
        largest = std::max(largest, b.size.x * b.size.z);
    }
    Bounds all;
    bool any = false;
    for (const engine::Renderer* r : drawn) {
        Bounds b = r->bounds();
        // Footprints under 1% of the largest are left out: beside a 100 x 100 ground (10000), a 9
        // x 9 piece (81) does not widen the frame.
        if (b.size.x * b.size.z < largest * 0.01f) continue;
        if (!any) all = b;
        else all.Encapsulate(b);
        any = true;
    }
    if (!any) all = Bounds({0, 0, 0}, {10, 0, 10});
    return Overview(all, width, height);
}

WorldView WorldView::Overview(const Bounds& world, int width, int height) {
    WorldView v;
    v.width_ = width;
    v.height_ = height;
    const float margin = 0.04f;
    float w = std::max(world.size.x, 1e-3f), d = std::max(world.size.z, 1e-3f);
    // The tighter axis decides, so the aspect is kept. A 100 x 100 world on 1000 x 500 pixels
    // gives min(9.2, 4.6) = 4.6 pixels per unit.
    v.scale_ = std::min(width * (1 - 2 * margin) / w, height * (1 - 2 * margin) / d);
    v.originX_ = world.center.x - width / 2.0f / v.scale_;
    v.originZ_ = world.center.z - height / 2.0f / v.scale_;
    // One unit above the highest point keeps depths in the framed box at 1 or more, so ProjectBox
    // does not reject them.
    v.top_ = world.Max().y + 1;
    return v;
}

Vector3 WorldView::ToScreen(Vector3 world) const {
    if (camera_) return camera_->WorldToScreenPoint(world);
    return {(world.x - originX_) * scale_, (world.z - originZ_) * scale_, top_ - world.y};
}

std::optional<engine::Rect> WorldView::ProjectBox(const Bounds& box) const {
    Vector3 lo = box.Min(), hi = box.Max();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the high or low x, y and z.
        Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vector3 s = ToScreen(corner);
        if (s.z <= 0) return std::nullopt;
        if (i == 0) {
            minX = maxX = s.x;
            minY = maxY = s.y;
        } else {
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
    }
    return engine::Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace desktop
