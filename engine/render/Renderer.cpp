#include "engine/render/Renderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/BoundsField.h"

namespace engine {

ENGINE_COMPONENT(Renderer, FIELD(localBounds), FIELD(sortingLayerName), FIELD(sortingOrder));

Renderer::Renderer(const Renderer& o)
    : Component(o),
      localBounds(o.localBounds),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder),
      slots_(o.slots_),
      owned_(o.slots_.size(), false) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    slots_.front() = std::move(material);
    owned_.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), false);
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t slot) {
    if (!slots_[slot]) return nullptr;
    if (!owned_[slot]) {
        auto copy = std::make_shared<Material>(*slots_[slot]);
        copy->name += " (Instance)";
        slots_[slot] = std::move(copy);
        owned_[slot] = true;
    }
    return slots_[slot];
}

std::shared_ptr<Material> Renderer::material() { return slots_.empty() ? nullptr : OwnCopy(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < slots_.size(); ++i) OwnCopy(i);
    return slots_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    owned_.front() = true;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), true);
}

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    Vector3 lo = localBounds.Min(), hi = localBounds.Max();
    Bounds out(t.TransformPoint(lo), {});
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return out;
}

}  // namespace engine
