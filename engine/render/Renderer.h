#pragma once
// A renderer's state: its material slots and its box. Slots hold shared materials until code
// asks for material()/materials(): then the renderer makes its own copies (once) so that
// changing them leaves the shared material and other renderers alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's materials and owns none of them yet.
    Renderer(const Renderer& o);

    // The mesh's box in the object's own space; the world box follows the transform.
    Bounds localBounds{{0, 0, 0}, {1, 1, 1}};
    // Draw order among renderers: by sorting layer, then by order within it (higher on top).
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // The material slots, as shared materials until code asks for its own copies; documents
    // set them by asset name ("materials").
    std::vector<std::shared_ptr<Material>> slots;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The renderer's own copy of the first slot's material, made on first use; nullptr when
    // the slot is empty or missing.
    std::shared_ptr<Material> material();
    // Own copies of every slot (empty slots stay empty).
    std::vector<std::shared_ptr<Material>> materials();
    // The given materials become the renderer's own; they are not copied again.
    void SetMaterial(std::shared_ptr<Material> material);
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    // World-space box around localBounds as placed by the transform.
    Bounds bounds() const;

private:
    std::shared_ptr<Material> OwnCopy(size_t slot);

    // Which slots hold the renderer's own copy; shorter than the slots when a document set them.
    std::vector<bool> owned_;
};

}  // namespace engine
