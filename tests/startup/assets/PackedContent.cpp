/*
 * Turns a map of paths and texts into bundles on disk and starts the asset manager in a chosen
 * load mode. A test packs into the streaming or download folder, starts the manager, then loads.
 */
#include "tests/startup/assets/PackedContent.h"

namespace assettest {

PackedWorld::PackedWorld(testsupport::WorldOptions options) : World(options) {}

PackedWorld::~PackedWorld() = default;

std::string PackedWorld::Streaming() const { return Dir().Str() + "/streaming"; }

std::string PackedWorld::Download() const { return Dir().Str() + "/persistent/DownLoad"; }

void PackedWorld::Pack(const Files& files, const std::string& outDir, bool openBuiltins) {
    // The counter keeps repeated packs apart (content-0, then content-1), so files of an earlier
    // call stay out of a later one.
    std::string folder = "content-" + std::to_string(packs_++);
    std::string content = Dir().Str() + "/" + folder;
    for (auto& [path, text] : files) Dir().Write(folder + "/" + path, text);
    engine::ContentPacker::Options o;
    o.contentDir = content;
    o.outDir = outDir;
    o.builtinFile = content + ".builtin.bundle";
    auto report = engine::ContentPacker::Pack(o);
    // A failed ASSERT returns from Pack alone; the calling test runs on.
    ASSERT_TRUE(report.ok) << report.error;
    if (openBuiltins) {
        ASSERT_TRUE(engine::BuiltinResources::Open(o.builtinFile));
    }
}

Brindle::Asset::AssetManager& PackedWorld::Start(Brindle::Asset::AssetLoadMode mode, float sweep, float stay) {
    GameConfigs::LoadAssetMode = mode;
    auto& m = Brindle::Asset::AssetManager::Instance();
    m.InitMode(mode, sweep, stay);
    return m;
}

std::string Template(const std::string& root, const std::string& children) {
    // The children text is spliced in as it stands, so several children need their own commas.
    return R"({"kind": "template", "root": {"name": ")" + root + R"(", "children": [)" + children + "]}}";
}

}  // namespace assettest
