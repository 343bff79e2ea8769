#pragma once
// A recorded list of drawing commands that a camera runs at one of its events (see
// Camera::AddCommandBuffer). Recording only stores the commands; they take effect each time a
// camera that holds the buffer renders, until the buffer is cleared. Buffers are shared
// values held by shared_ptr.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

class Camera;
class Material;
class Renderer;
class RenderTexture;

class CommandBuffer {
public:
    std::string name;

    struct SetRenderTargetCommand {
        std::shared_ptr<RenderTexture> target;  // nullptr: the camera's own target
    };
    struct SetViewProjectionCommand {
        Matrix4x4 view, projection;
    };
    struct ClearRenderTargetCommand {
        bool clearDepth, clearColor;
        Color backgroundColor;
    };
    struct DrawRendererCommand {
        Ref<Renderer> renderer;
        std::shared_ptr<Material> material;
        int submesh, pass;
    };
    using Command = std::variant<SetRenderTargetCommand, SetViewProjectionCommand, ClearRenderTargetCommand, DrawRendererCommand>;

    void Clear() { commands_.clear(); }
    void SetRenderTarget(std::shared_ptr<RenderTexture> target);
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    // A renderer destroyed before the buffer runs is skipped; a null material draws with the
    // renderer's own first material.
    void DrawRenderer(Renderer& renderer, std::shared_ptr<Material> material, int submesh = 0, int pass = -1);

    const std::vector<Command>& Commands() const { return commands_; }
    int CommandCount() const { return static_cast<int>(commands_.size()); }

    // Runs the commands for a camera: draws go to the render target last set (the camera's
    // target texture, or the camera's own list when it has none).
    void Execute(Camera& camera) const;

private:
    std::vector<Command> commands_;
};

}  // namespace engine
