#pragma once
// The shipped map 1 built in a running engine, as the game builds it: the content packed into
// a temporary folder, the layout store preloaded, the scene "Level1" opened and its regions
// and models placed from the layout "Map1" by the scene's own builder. For tests and
// benchmarks of the built map (header only: the benchmarks include it too).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameConfigs.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetManager.h"
#include "world/DataManager.h"
#include "world/ModelManager.h"

namespace testsupport {

class ShippedMap1Scene {
public:
    static constexpr double kFrame = 1.0 / 32;

    ShippedMap1Scene() : dir_(std::filesystem::temp_directory_path() / ("resort-map1-" + std::to_string(getpid()))) {
        using Brindle::Asset::AssetLoadMode;
        engine::Log::SetStderr(false);
        std::filesystem::remove_all(dir_);
        engine::EngineSettings s;
        s.applicationData = (dir_ / "app").string();
        s.streamingAssets = (dir_ / "streaming").string();
        s.persistentData = (dir_ / "persistent").string();
        s.temporaryCache = (dir_ / "cache").string();
        engine_ = std::make_unique<engine::Engine>(s);
        engine::ContentPacker::Options o;
        o.contentDir = std::string(RESORT_SOURCE_DIR) + "/content";
        o.outDir = s.streamingAssets;
        o.builtinFile = (dir_ / "builtin.bundle").string();
        auto report = engine::ContentPacker::Pack(o);
        if (!report.ok) {
            error_ = "packing content/: " + report.error;
            return;
        }
        engine::BuiltinResources::Open(o.builtinFile);
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        Brindle::Asset::AssetManager::Instance().InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);
        auto& store = DataManager::Instance();
        store.InitConfiguration();
        for (int i = 0; i < 1000 && store.NowLoadCount < store.AllLoadCount; ++i) engine_->Step(kFrame);
        if (!Brindle::Asset::AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level1")) ||
            !engine_->Scenes().LoadScene("Level1")) {
            error_ = "no scene Level1 in the packed content";
            return;
        }
        engine_->RunFor(0.5, kFrame);
        if (!ModelManager::Instance || !ModelManager::Instance->EquipParent()) {
            error_ = "Level1 has no scene builder";
            return;
        }
    }
    ~ShippedMap1Scene() {
        engine_.reset();
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(dir_);
    }
    ShippedMap1Scene(const ShippedMap1Scene&) = delete;
    ShippedMap1Scene& operator=(const ShippedMap1Scene&) = delete;

    const std::string& Error() const { return error_; }
    engine::Engine& Engine() { return *engine_; }
    void Step() { engine_->Step(kFrame); }
    size_t Built() const { return ModelManager::Instance->EquipParent()->ChildCount(); }
    // Everything the build made goes, so that the next build starts from the bare scene.
    void Clear() {
        ModelManager& builder = *ModelManager::Instance;
        for (const auto& child : builder.EquipParent()->gameObject().Children()) engine::SceneObject::Destroy(child.get());
        builder.CableCarList.clear();
        Step();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::string error_;
};

}  // namespace testsupport
