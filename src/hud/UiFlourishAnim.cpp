/*
 * Copies animated sprite frames onto a UI image and removes its object at the end of the
 * animation. Awake looks the components up once, and Update works with those that exist.
 */
#include "hud/UiFlourishAnim.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(UiFlourishAnim);

void UiFlourishAnim::Awake() {
    image = gameObject().GetComponent<engine::Image>();
    spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    animator = gameObject().GetComponent<engine::Animator>();
    if (!image || !spriteRenderer || !animator)
        engine::Log::Warning("UiFlourishAnim: " + gameObject().Name() +
                             " lacks its image, sprite renderer or animator; it shows what it has and stays");
}

void UiFlourishAnim::Update() {
    engine::Image* img = image.Get();
    engine::SpriteRenderer* frames = spriteRenderer.Get();
    if (img && frames) img->sprite = frames->sprite;
    engine::Animator* anim = animator.Get();
    // Without an animator there is no end to detect, so the object stays until something else
    // removes it.
    if (!anim) return;
    if (anim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) engine::SceneObject::Destroy(&gameObject());
}
