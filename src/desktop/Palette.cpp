/*
 * Picks colours from types, names and layers. ColorOf tries a sprite's own colour, then the
 * material's _Color, and finally ColorByKind, which looks for substrings in the object's name and
 * at its layer. What fits no fixed colour goes through ByStem, which hashes the name into a table,
 * so the same stem gets the same entry on each run. Characters take a separate path:
 * KindOfCharacter sorts them by name, and that kind selects a fill and a darker outline.
 */
#include "desktop/Palette.h"

#include <array>
#include <string>
#include <string_view>

#include "characters/NewNPCType.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace desktop {

namespace {

using engine::Color;

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// A stable choice from a table by the name's stem (up to '|' or the first digit), so that all
// pieces of one kind share a colour.
template <size_t N>
Color ByStem(std::string_view name, const std::array<Color, N>& table) {
    // With no stop character this is npos and the whole name is the stem. "Hotel12|a" and "Hotel3"
    // both hash as "Hotel"; a name that starts with a digit has an empty stem and takes one fixed
    // entry.
    size_t end = name.find_first_of("|0123456789");
    std::string_view stem = name.substr(0, end);
    // FNV-1a over the bytes, relying on unsigned wraparound. The cast to unsigned char keeps bytes
    // above 127 from being sign-extended, so the result does not depend on whether char is signed.
    unsigned h = 2166136261u;
    for (char c : stem) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return table[h % N];
}

constexpr std::array<Color, 6> kRegions{{{0.93f, 0.55f, 0.28f, 1},
                                          {0.86f, 0.36f, 0.36f, 1},
                                          {0.95f, 0.78f, 0.3f, 1},
                                          {0.7f, 0.45f, 0.78f, 1},
                                          {0.35f, 0.7f, 0.85f, 1},
                                          {0.9f, 0.5f, 0.62f, 1}}};
constexpr std::array<Color, 5> kBuildings{{{0.62f, 0.5f, 0.4f, 1},
                                            {0.55f, 0.6f, 0.7f, 1},
                                            {0.75f, 0.68f, 0.55f, 1},
                                            {0.5f, 0.42f, 0.55f, 1},
                                            {0.66f, 0.6f, 0.48f, 1}}};

bool IsGuestKind(NewNPCType kind) {
    return kind == NewNPCType::resident || kind == NewNPCType::tourist || kind == NewNPCType::sponsor ||
           kind == NewNPCType::vip || kind == NewNPCType::none;
}

}  // namespace

Palette::CharacterKind Palette::KindOfCharacter(const engine::SceneObject& character) {
    const std::string& name = character.Name();
    const size_t digits = name.find_last_not_of("0123456789");
    // In "tourist12" the last non-digit is at index 6, so the stem is the first 7 characters,
    // "tourist". A name that is empty or all digits gives an empty stem.
    const std::string_view stem = std::string_view(name).substr(0, digits == std::string::npos ? 0 : digits + 1);
    for (int i = static_cast<int>(NewNPCType::manager); i <= static_cast<int>(NewNPCType::sales); ++i) {
        const auto kind = static_cast<NewNPCType>(i);
        if (stem == NewNPCTypeName(kind)) return IsGuestKind(kind) ? CharacterKind::Guest : CharacterKind::Staff;
    }
    return CharacterKind::Vehicle;
}

Color Palette::CharacterColor(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::Guest: return {1.0f, 0.25f, 0.6f, 1};
        case CharacterKind::Staff: return {0.1f, 0.9f, 0.85f, 1};
        case CharacterKind::Vehicle: return {0.6f, 0.35f, 1.0f, 1};
    }
    return {1, 1, 1, 1};
}

Color Palette::CharacterOutline(CharacterKind kind) {
    Color c = CharacterColor(kind);
    return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1};
}

std::optional<Color> Palette::ColorByKind(const engine::SceneObject& object) {
    const std::string& name = object.Name();
    const std::string layer = engine::Layers::LayerToName(object.Layer());
    // The first match wins, so the order of these tests matters: "WaterFloor" is water, and a name
    // with "Shadow" gets no colour whatever its layer. Matching is case-sensitive.
    if (Has(name, "Shadow")) return std::nullopt;
    if (Has(name, "Water") || layer == "Water") return Color{0.3f, 0.55f, 0.85f, 1};
    if (Has(name, "Road") || Has(name, "Parking")) return Color{0.36f, 0.37f, 0.4f, 1};
    if (Has(name, "Pavement")) return Color{0.72f, 0.72f, 0.7f, 1};
    if (Has(name, "Slope") || Has(name, "Ski")) return Color{0.92f, 0.95f, 0.98f, 1};
    if (Has(name, "Floor") || Has(name, "Lobby") || Has(name, "Corridor") || Has(name, "Attractions"))
        return Color{0.83f, 0.76f, 0.62f, 1};
    if (Has(name, "dizuo") || Has(name, "Ground")) return kGround;
    if (layer == "Region") return ByStem(name, kRegions);
    return ByStem(name, kBuildings);
}

std::vector<Color> Palette::RegionColors() { return {kRegions.begin(), kRegions.end()}; }

std::optional<Color> Palette::ColorOf(const engine::Renderer& renderer) {
    if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(&renderer)) return sprite->color;
    auto material = renderer.sharedMaterial();
    if (material && material->HasProperty("_Color")) return material->color();
    return ColorByKind(renderer.gameObject());
}

}  // namespace desktop
