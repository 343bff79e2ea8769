#pragma once
// The wish bubble over a guest: two thought dots pop up, then the bubble with the wish's
// picture; it follows the guest on the HUD canvas, stays three seconds and removes itself.
// It holds the guest by handle and removes itself as soon as the guest is gone or has been put
// back to the pool, so it never reads a guest that left.
#include <memory>
#include <string>

#include "characters/DesiredState.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class SpriteAtlas;
}  // namespace engine

class CurrentDesiredState : public engine::Component {
public:
    // World units above the guest at which the bubble is anchored.
    static constexpr float offsetUp = 2.2f;
    static constexpr char kFrameSprite[] = "icon_frame_tips_dk";

    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> curStateImg;
    engine::Ref<engine::RectTransform> curRcTf;
    engine::Ref<engine::RectTransform> shakeRcTf;
    engine::Ref<engine::RectTransform> animationImag0;
    engine::Ref<engine::RectTransform> animationImag1;
    engine::Vector2 initPos{};
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::SceneObject> curRoleTf;

    // The wish's picture; empty for a value outside the wishes (the template's picture stays).
    static std::string SpriteOf(DesiredState mood);

    void Awake() override;
    void Update() override;

    // Shows the bubble for the wish over the guest, with the HUD's atlas and canvas.
    void SetStateInit(DesiredState curMood, engine::Ref<engine::SceneObject> roleTf,
                      std::shared_ptr<engine::SpriteAtlas> curAtlas, engine::Ref<engine::Canvas> _canvas);
    // Grows back to full scale over 1 s, then removes the bubble.
    void Exit();
    void StartDel();
    // Places the bubble over the guest; false when there is no guest to follow any more.
    bool CountProgressBarPosition();

private:
    void FindParts();
    engine::Routine Pop();

    // A guest was given; once it is gone the bubble goes too.
    bool following_ = false;
};
