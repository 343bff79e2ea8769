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
    explicit PackedWorld(testsupport::WorldOptions options = {});
    ~PackedWorld();

    std::string Streaming() const;
    std::string Download() const;

    // Packs the files (paths below the content folder) into outDir/Android; the built-in
    // resources go to a file of their own, opened when asked for.
    void Pack(const Files& files, const std::string& outDir, bool openBuiltins = false);

    // Mode as the launcher sets it, then the manager as the launcher starts it.
    Brindle::Asset::AssetManager& Start(Brindle::Asset::AssetLoadMode mode, float sweep = -120, float stay = 100);

private:
    int packs_ = 0;
};

std::string Template(const std::string& root, const std::string& children = "");

}  // namespace assettest
