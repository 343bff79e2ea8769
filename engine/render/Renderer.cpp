/*
 * Tracks, slot by slot, whether a material is shared or the renderer's own, and copies a shared
 * one when code first asks for it through material() or materials(). owned_ runs parallel to
 * slots, but slots is public and can grow without it, so the methods that touch single slots first
 * stretch owned_ to match, with new entries counting as shared.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/BoundsField.h"

namespace engine {

ENGINE_COMPONENT(Renderer, FIELD(localBounds), FIELD_NAMED("materials", slots), FIELD(sortingLayerName),
                 FIELD(sortingOrder));

Renderer::Renderer(const Renderer& o)
    : Component(o),
      localBounds(o.localBounds),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder),
      slots(o.slots),
      owned_(o.slots.size(), false) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return slots.empty() ? nullptr : slots.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    owned_.resize(slots.size(), false);
    if (slots.empty()) {
        slots.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    slots.front() = std::move(material);
    owned_.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots = std::move(materials);
    owned_.assign(slots.size(), false);
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t slot) {
    owned_.resize(slots.size(), false);
    if (!slots[slot]) return nullptr;
    // Later calls find the flag set and return the same copy, so " (Instance)" is added once.
    if (!owned_[slot]) {
        auto copy = std::make_shared<Material>(*slots[slot]);
        copy->name += " (Instance)";
        slots[slot] = std::move(copy);
        owned_[slot] = true;
    }
    return slots[slot];
}

std::shared_ptr<Material> Renderer::material() { return slots.empty() ? nullptr : OwnCopy(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < slots.size(); ++i) OwnCopy(i);
    return slots;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // SetSharedMaterial leaves at least one slot with its flag, so front() exists here.
    owned_.front() = true;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots = std::move(materials);
    owned_.assign(slots.size(), true);
}

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    Vector3 lo = localBounds.Min(), hi = localBounds.Max();
    Bounds out(t.TransformPoint(lo), {});
    // The bits of i pick a corner: 5 (binary 101) takes hi.x, lo.y and hi.z. Corner 0 already
    // started the box, and a rotation can make any corner the extreme one.
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return out;
}

}  // namespace engine
