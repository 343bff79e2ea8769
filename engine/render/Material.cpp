/*
 * Keeps enabled keywords in a list and properties in one map per value type, so the same name can
 * hold a colour, a float, a vector and a texture at once.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {
// Uses find rather than operator[], so reading a missing property adds no entry and HasProperty
// keeps answering false for it.
template <class Map>
auto Read(const Map& m, const std::string& key) -> typename Map::mapped_type {
    auto it = m.find(key);
    return it == m.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

Material::Material(std::string shader, std::string n) : name(std::move(n)), shaderName(std::move(shader)) {}

void Material::EnableKeyword(const std::string& keyword) {
    // The check keeps a keyword in the list once, at the place where it was first enabled.
    if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
}

void Material::DisableKeyword(const std::string& keyword) { std::erase(keywords_, keyword); }

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

Color Material::GetColor(const std::string& p) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::Clear() : it->second;
}

float Material::GetFloat(const std::string& p) const { return Read(floats_, p); }
Vector4 Material::GetVector(const std::string& p) const { return Read(vectors_, p); }
std::string Material::GetTexture(const std::string& p) const { return Read(textures_, p); }

void Material::SetTextureOffset(const std::string& p, Vector2 offset) {
    const std::string key = p + "_ST";
    // Starts from the stored vector so that its scale survives. On a fresh material, offset (0.5,
    // 0.25) for "_MainTex" stores (1, 1, 0.5, 0.25) under "_MainTex_ST".
    Vector4 st = vectors_.count(key) ? vectors_[key] : Vector4{1, 1, 0, 0};
    st.z = offset.x;
    st.w = offset.y;
    vectors_[key] = st;
}

Vector2 Material::GetTextureOffset(const std::string& p) const {
    const Vector4 st = Read(vectors_, p + "_ST");
    return {st.z, st.w};
}

bool Material::HasProperty(const std::string& p) const {
    return colors_.count(p) || floats_.count(p) || vectors_.count(p) || textures_.count(p);
}

// Replaces rather than merges: a property that only this material had is gone afterwards.
void Material::CopyPropertiesFrom(const Material& other) {
    keywords_ = other.keywords_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
}

}  // namespace engine
