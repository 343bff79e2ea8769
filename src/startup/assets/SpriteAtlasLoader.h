#pragma once
// Answers the engine's requests for sprite atlases that images name but nobody has loaded,
// by loading them through the asset manager. Placed in the start scene; kept across loads.
#include <string>

#include "engine/assets/SpriteAtlasRequests.h"
#include "engine/core/Component.h"

namespace Brindle::Asset {

class SpriteAtlasLoader : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    static void OnAtlasRequested(const std::string& tag, engine::SpriteAtlasRequests::Callback callback);
};

}  // namespace Brindle::Asset
