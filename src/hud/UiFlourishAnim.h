#pragma once
// A sprite-animated flourish on the UI: its animator plays the frames on a sprite renderer, and
// each frame the image shows the renderer's current sprite. Once the animator's state on layer
// 0 has played to its end (normalised time 1) the flourish destroys its own object.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

class UiFlourishAnim : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void Update() override;
};
