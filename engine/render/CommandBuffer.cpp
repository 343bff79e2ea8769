/*
 * Records drawing commands as variant entries and replays them in order against a camera. Execute
 * holds the current target and matrices in locals, so each run starts from the camera's own target
 * and identity matrices, whatever an earlier run set. Draws end up as records in a render texture
 * or in the camera's list.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
    commands_.emplace_back(SetRenderTargetCommand{std::move(target)});
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    commands_.emplace_back(SetViewProjectionCommand{view, projection});
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    commands_.emplace_back(ClearRenderTargetCommand{clearDepth, clearColor, backgroundColor});
}

void CommandBuffer::DrawRenderer(Renderer& renderer, std::shared_ptr<Material> material, int submesh, int pass) {
    commands_.emplace_back(DrawRendererCommand{Ref<Renderer>(renderer), std::move(material), submesh, pass});
}

void CommandBuffer::Execute(Camera& camera) const {
    std::shared_ptr<RenderTexture> target = camera.targetTexture;
    Matrix4x4 view = Matrix4x4::Identity(), projection = Matrix4x4::Identity();
    for (const Command& c : commands_) {
        if (auto* t = std::get_if<SetRenderTargetCommand>(&c)) {
            // A null target falls back to the camera's, which may be null too; later draws then go
            // to the camera's own list.
            target = t->target ? t->target : camera.targetTexture;
        } else if (auto* vp = std::get_if<SetViewProjectionCommand>(&c)) {
            view = vp->view;
            projection = vp->projection;
        } else if (auto* clear = std::get_if<ClearRenderTargetCommand>(&c)) {
            // A depth-only clear leaves the recorded draws as they are.
            if (!clear->clearColor) continue;
            if (target)
                target->ClearColour(clear->backgroundColor);
            else
                camera.ClearFrameDraws();
        } else if (auto* d = std::get_if<DrawRendererCommand>(&c)) {
            if (!d->renderer) continue;
            // Resolved when the buffer runs, not when the draw is recorded.
            auto material = d->material ? d->material : d->renderer->sharedMaterial();
            // Built with the matrices set so far, so a matrix command has to come before the draws
            // it is meant for.
            DrawRecord record{d->renderer, std::move(material), d->submesh, d->pass, view, projection};
            if (target)
                target->AddDraw(std::move(record));
            else
                camera.AddFrameDraw(std::move(record));
        }
    }
}

}  // namespace engine
