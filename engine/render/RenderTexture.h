#pragma once
// An image that cameras and command buffers draw into. Headless runs keep no pixels: the
// texture keeps what was drawn into it since it was last cleared, so code and tests can read
// the drawing back. Textures are shared values held by shared_ptr; materials refer to one by
// its name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

class Material;
class Renderer;

// One draw as it reached a target.
struct DrawRecord {
    Ref<Renderer> renderer;
    std::shared_ptr<Material> material;
    int submesh = 0;
    int pass = -1;
    Matrix4x4 view;
    Matrix4x4 projection;
};

class RenderTexture {
public:
    // Sizes below 1 pixel are taken as 1, with a log line; depth is the depth buffer's bits (0: none).
    RenderTexture(int width, int height, int depth = 0);

    std::string name;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }

    // A texture is created on first use and released on request; released, it holds no drawing.
    void Create() { created_ = true; }
    void Release();
    bool IsCreated() const { return created_; }

    // What was drawn since the last colour clear, in order.
    const std::vector<DrawRecord>& Draws() const { return draws_; }
    Color ClearColor() const { return clearColor_; }

    // Used when a command buffer runs.
    void ClearColour(Color color);
    void AddDraw(DrawRecord draw);

private:
    int width_, height_, depth_;
    bool created_ = false;
    std::vector<DrawRecord> draws_;
    Color clearColor_{0, 0, 0, 0};
};

}  // namespace engine
