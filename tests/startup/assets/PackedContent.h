#pragma once
// A test world whose streaming-assets folder (and, when asked, download folder) holds bundles
// packed from a small content folder written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/GameConfigs.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "support/World.h"

namespace assettest {

using Files = std::map<std::string, std::string>;

class PackedWorld : public testsupport::World {
public:
    explicit PackedWorld(testsupport::WorldOptions options = {}) : World(options) {}

    std::string Streaming() const { return Dir().Str() + "/streaming"; }
    std::string Download() const { return Dir().Str() + "/persistent/DownLoad"; }

    // Packs the files (paths below the content folder) into outDir/Android; the built-in
    // resources go to a file of their own, opened when asked for.
    void Pack(const Files& files, const std::string& outDir, bool openBuiltins = false) {
        std::string folder = "content-" + std::to_string(packs_++);
        std::string content = Dir().Str() + "/" + folder;
        for (auto& [path, text] : files) Dir().Write(folder + "/" + path, text);
        engine::ContentPacker::Options o;
        o.contentDir = content;
        o.outDir = outDir;
        o.builtinFile = content + ".builtin.bundle";
        auto report = engine::ContentPacker::Pack(o);
        ASSERT_TRUE(report.ok) << report.error;
        if (openBuiltins) {
            ASSERT_TRUE(engine::BuiltinResources::Open(o.builtinFile));
        }
    }

    // Mode as the launcher sets it, then the manager as the launcher starts it.
    Brindle::Asset::AssetManager& Start(Brindle::Asset::AssetLoadMode mode, float sweep = -120, float stay = 100) {
        GameConfigs::LoadAssetMode = mode;
        auto& m = Brindle::Asset::AssetManager::Instance();
        m.InitMode(mode, sweep, stay);
        return m;
    }

private:
    int packs_ = 0;
};

inline std::string Template(const std::string& root, const std::string& children = "") {
    return R"({"kind": "template", "root": {"name": ")" + root + R"(", "children": [)" + children + "]}}";
}

}  // namespace assettest
