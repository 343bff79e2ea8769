/*
 * Answers lookups in a fixed map of bundles and works out everything a bundle needs by a
 * depth-first walk. A name the map does not hold gives an empty hash or list, not an error.
 */
#include "engine/assets/DependencyManifest.h"

#include <functional>
#include <set>

#include "engine/core/Log.h"

namespace engine {

DependencyManifest::DependencyManifest(std::string name, std::map<std::string, Entry> bundles)
    : Asset(std::move(name), AssetType::Manifest), bundles_(std::move(bundles)) {}

std::vector<std::string> DependencyManifest::AllBundles() const {
    std::vector<std::string> out;
    for (auto& [name, e] : bundles_) out.push_back(name);
    return out;
}

std::string DependencyManifest::Hash(std::string_view bundle) const {
    auto it = bundles_.find(std::string(bundle));
    return it == bundles_.end() ? std::string() : it->second.hash;
}

std::vector<std::string> DependencyManifest::DirectDependencies(std::string_view bundle) const {
    auto it = bundles_.find(std::string(bundle));
    return it == bundles_.end() ? std::vector<std::string>() : it->second.dependencies;
}

std::vector<std::string> DependencyManifest::AllDependencies(std::string_view bundle) const {
    std::vector<std::string> out;
    std::set<std::string> done, visiting;
    std::string start(bundle);
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        if (done.count(name)) return;
        // A name still in visiting lies on the current path, so meeting it again means a circle;
        // it is logged and the walk turns back there.
        if (!visiting.insert(name).second) {
            Log::Error("manifest: the dependencies of '" + start + "' go round in a circle through '" + name + "'");
            return;
        }
        auto it = bundles_.find(name);
        if (it != bundles_.end())
            for (auto& dep : it->second.dependencies) visit(dep);
        // Adding a name after its dependencies gives the order: if A needs B and C, and B needs C,
        // the result for A is C, B.
        visiting.erase(name);
        done.insert(name);
        if (name != start) out.push_back(name);
    };
    visit(start);
    return out;
}

}  // namespace engine
