#pragma once
// A text or raw bytes, as packed (map layouts, lists, patch files).
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string bytes, AssetType type = AssetType::Text)
        : Asset(std::move(name), type), bytes_(std::move(bytes)) {}

    static bool Holds(AssetType t) { return t == AssetType::Text || t == AssetType::Bytes; }

    // The same bytes; Text() is meant for UTF-8 text.
    const std::string& Text() const { return bytes_; }
    const std::string& Bytes() const { return bytes_; }

protected:
    void ReleaseContent() override { std::string().swap(bytes_); }

private:
    std::string bytes_;
};

}  // namespace engine
