#pragma once
// An asset loaded from a bundle or from the built-in resources: a name (the file name it was
// packed from, without extension, case kept) and a type. Assets are shared: whoever loads one
// holds a shared_ptr. When its bundle is unloaded together with its loaded objects, the asset
// is destroyed: IsAlive() turns false, a Ref to it reads empty and its content is released.
// Scene objects built from a template are copies and stay.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

// Stored in bundle files: the values never change.
enum class AssetType : uint8_t {
    Document = 1,  // a template or a scene
    Text = 2,
    Bytes = 3,
    Table = 4,
    SpriteAtlas = 5,
    AudioClip = 6,
    Font = 7,
    Material = 8,
    Manifest = 9,
    AnimatorController = 10,
};

// "document", "text", ...; "unknown" for a value outside the enumeration.
const char* AssetTypeName(AssetType type);
bool IsKnownAssetType(uint8_t value);

class Asset : public Object {
public:
    Asset(std::string name, AssetType type) : name_(std::move(name)), type_(type) {}
    Asset(const Asset&) = default;
    ~Asset() override;

    const std::string& Name() const { return name_; }
    AssetType Type() const { return type_; }

    // Destroys the asset (what unloading a bundle with its loaded objects does).
    void Destroy();

protected:
    // Frees what the asset holds; called once, by Destroy.
    virtual void ReleaseContent() {}

private:
    std::string name_;
    AssetType type_;
};

}  // namespace engine
