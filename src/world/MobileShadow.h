#pragma once
// Cheap planar shadows of a group of models: the casters are drawn flat, as seen from the
// light, into a small texture that a ground plane under them shows. The component's own
// transform is the shadow camera; it and the plane are placed before every camera renders,
// and the drawing for the next frame is recorded after every camera renders.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class CommandBuffer;
class Material;
class Renderer;
class RenderTexture;
}  // namespace engine

class MobileShadow : public engine::Component {
public:
    static constexpr int kTextureSize = 512;

    engine::Ref<engine::SceneObject> root;  // the casters, and the point the shadow camera looks at
    engine::Ref<engine::Renderer> plane;    // the ground plane that shows the shadow texture
    engine::Ref<engine::SceneObject> direction;  // the light
    std::shared_ptr<engine::Material> drawingMaterial;
    int layers = 0;
    float offset = 0;  // distance of the shadow camera from root, back along the light
    float size = 0;    // half the width of the square the shadow covers
    std::shared_ptr<engine::CommandBuffer> command;
    std::shared_ptr<engine::RenderTexture> texture;
    engine::Ref<engine::Camera> camera;
    engine::Vector3 prevEuler;
    std::vector<engine::Ref<engine::Renderer>> casters;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetupTransform();
    void SetupPlaneTransform();
    void SetupCommand();
    static engine::Vector3 GetZeroPlaneProjectedVector(engine::Vector3 startPos, engine::Vector3 dir);
    // Sets the local scale so that the world scale is `scale`.
    static void SetGlobalScale(engine::Transform& transform, engine::Vector3 scale);
    void OnCamPreRender(engine::Camera& cam);
    void OnCamPostRender(engine::Camera& cam);

private:
    int preRenderId_ = -1, postRenderId_ = -1;
    bool warnedFlatLight_ = false;
};
