#pragma once
// The dependency manifest of a packed bundle set: every bundle name with the MD5 of its file
// (32 hexadecimal digits) and the bundles it needs. It is the asset "AssetBundleManifest" of
// the manifest bundle, which is named after the platform folder.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class DependencyManifest : public Asset {
public:
    static constexpr const char* kAssetName = "AssetBundleManifest";

    struct Entry {
        std::string hash;
        std::vector<std::string> dependencies;  // direct ones
    };

    DependencyManifest(std::string name, std::map<std::string, Entry> bundles);

    static bool Holds(AssetType t) { return t == AssetType::Manifest; }

    // Every bundle name, sorted.
    std::vector<std::string> AllBundles() const;
    bool Contains(std::string_view bundle) const { return bundles_.count(std::string(bundle)) > 0; }
    // Empty for a bundle the manifest does not list.
    std::string Hash(std::string_view bundle) const;
    std::vector<std::string> DirectDependencies(std::string_view bundle) const;
    // Every bundle the bundle needs, directly or through others, each once, a bundle always
    // after the ones it needs itself; the bundle itself is not in the list.
    std::vector<std::string> AllDependencies(std::string_view bundle) const;

    const std::map<std::string, Entry>& Bundles() const { return bundles_; }

protected:
    void ReleaseContent() override { bundles_.clear(); }

private:
    std::map<std::string, Entry> bundles_;
};

}  // namespace engine
