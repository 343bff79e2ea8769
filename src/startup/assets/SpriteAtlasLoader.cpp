#include "startup/assets/SpriteAtlasLoader.h"

#include "core/GameConfigs.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(Brindle::Asset::SpriteAtlasLoader);

namespace Brindle::Asset {

namespace {
// The loader whose handler is registered: a loader that goes away removes only its own.
engine::Ref<SpriteAtlasLoader>& Registered() {
    static engine::Ref<SpriteAtlasLoader> current;
    return current;
}
}  // namespace

void SpriteAtlasLoader::Awake() {
    engine::SceneObject::KeepAcrossLoads(&gameObject());
    Registered() = engine::Ref<SpriteAtlasLoader>(this);
    engine::SpriteAtlasRequests::SetHandler(&SpriteAtlasLoader::OnAtlasRequested);
}

void SpriteAtlasLoader::OnDestroy() {
    // The handler reaches the asset manager, which must not be made again once we are gone.
    if (Registered().Get() == this || !Registered()) {
        engine::SpriteAtlasRequests::SetHandler(nullptr);
        Registered().Reset();
    }
}

void SpriteAtlasLoader::OnAtlasRequested(const std::string& tag, engine::SpriteAtlasRequests::Callback callback) {
    engine::Log::Info("图集名：" + tag);
    auto atlas = AssetManager::Instance().LoadAsset<engine::SpriteAtlas>(GameConfigs::GetSpriteAtlasPath(tag));
    if (callback) callback(atlas);
}

}  // namespace Brindle::Asset
