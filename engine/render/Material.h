#pragma once
// What a material would draw with: a shader by name, shader keywords and named properties.
// Nothing is drawn headless; the state is kept for the code that reads it back. Materials are
// shared assets held by shared_ptr; a renderer makes its own copy when asked (Renderer).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Vector4.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shaderName = "", std::string name = "");

    std::string name;
    std::string shaderName;
    int renderQueue = 2000;

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    // Enabled keywords in the order they were enabled.
    const std::vector<std::string>& Keywords() const { return keywords_; }

    // A property read before it was set reads as zero (a texture as the empty name).
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value) { vectors_[property] = value; }
    Vector4 GetVector(const std::string& property) const;
    void SetTexture(const std::string& property, std::string textureName) { textures_[property] = std::move(textureName); }
    std::string GetTexture(const std::string& property) const;
    // A texture's tiling offset. It is kept, with the tiling scale, as the vector property
    // named after the texture with "_ST" appended (scale x, y; offset z, w), which is what a
    // shader reads; the scale is 1 until set otherwise.
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    // Takes over the other material's keywords and properties; name, shader and render queue
    // stay this material's own.
    void CopyPropertiesFrom(const Material& other);

    // The main colour ("_Color") and main texture ("_MainTex").
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::string textureName) { SetTexture("_MainTex", std::move(textureName)); }

    bool operator==(const Material&) const = default;

private:
    std::vector<std::string> keywords_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::string> textures_;
};

}  // namespace engine
