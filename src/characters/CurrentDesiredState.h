#pragma once
// The wish bubble over a guest. Its pictures, pop animation and following come with the
// character screens; until then a bubble the HUD makes shows the template as it is.
#include <memory>

#include "characters/DesiredState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Canvas;
class SpriteAtlas;
}  // namespace engine

class CurrentDesiredState : public engine::Component {
public:
    // Shows the bubble for the wish over the guest, with the HUD's atlas and canvas.
    void SetStateInit(DesiredState curMood, engine::Ref<engine::SceneObject> roleTf,
                      std::shared_ptr<engine::SpriteAtlas> curAtlas, engine::Ref<engine::Canvas> canvas) {
        (void)curMood, (void)roleTf, (void)curAtlas, (void)canvas;
    }
};
