#pragma once
// The colour a world renderer is drawn with: its material's main colour when it has one, else
// a colour by what the object is (ground, water, road, pavement, floor, region, building by
// kind), so that the shipped map reads before it has art of its own.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Renderer;
class SceneObject;
}  // namespace engine

namespace desktop {

class Palette {
public:
    // Nothing for objects that are not drawn as boxes (shadow planes).
    static std::optional<engine::Color> ColorOf(const engine::Renderer& renderer);
    // The colour by the object's name and layer alone.
    static std::optional<engine::Color> ColorByKind(const engine::SceneObject& object);
    // The colours regions are drawn in.
    static std::vector<engine::Color> RegionColors();

    // Who a character (the object carrying the navigation agent) is, by the name the game
    // gives it: a person's kind and a number ("tourist12", "cleaner3"), anything else that
    // moves on the mesh being a vehicle.
    enum class CharacterKind { Guest, Staff, Vehicle };
    static CharacterKind KindOfCharacter(const engine::SceneObject& character);
    // Each kind in a colour of its own that no part of the map has.
    static engine::Color CharacterColor(CharacterKind kind);
    static engine::Color CharacterOutline(CharacterKind kind);
    static constexpr engine::Color kGround{0.42f, 0.62f, 0.33f, 1};
    static constexpr engine::Color kBackground{0.16f, 0.2f, 0.26f, 1};
};

}  // namespace desktop
