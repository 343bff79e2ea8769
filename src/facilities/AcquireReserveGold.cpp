/*
 * Runs the popup as a chain of stages. Update waits for the light animation to end, then starts a
 * sequence that shrinks the light and slides the gold block in. When the slide completes it
 * disables the popup's own animator, and that disabled state is what Update reads as "ready to
 * close". A tap then runs Close, which plays the closing animation, shows the hidden page and
 * destroys the popup.
 */
#include "facilities/AcquireReserveGold.h"

#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"

ENGINE_COMPONENT(AcquireReserveGold, FIELD(supersetTf), FIELD(reserveGoldTf), FIELD(goldIco), FIELD(accountGoldTx),
                 FIELD(reservGoldTx), FIELD(lingtImg), FIELD(enterLightTor));

void AcquireReserveGold::SetAccountGoldTx(const std::string& val) {
    if (engine::Text* t = accountGoldTx.Get()) t->text = "+" + val;
}

void AcquireReserveGold::SetReservGoldTx(const std::string& val) {
    if (engine::Text* t = reservGoldTx.Get()) t->text = "+" + val;
}

void AcquireReserveGold::Start() {
    // Doubles as the progress flag: while this animator is enabled, taps are ignored.
    curAnimator = GetComponent<engine::Animator>();
    if (engine::Animator* light = enterLightTor.Get())
        spriteRenderer = light->gameObject().GetComponent<engine::SpriteRenderer>();
}

void AcquireReserveGold::Update() {
    engine::Image* light = lingtImg.Get();
    if (!isLinghtEnd && light && light->gameObject().ActiveInHierarchy()) {
        // The animation plays on a sprite renderer, so its current frame is copied to the UI image
        // each frame.
        if (engine::SpriteRenderer* r = spriteRenderer.Get()) light->sprite = r->sprite;
        engine::Animator* lightAnim = enterLightTor.Get();
        // Without a light animation there is nothing to wait for.
        if (!lightAnim || lightAnim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) {
            // Set at once so that the sequence is built a single time.
            isLinghtEnd = true;
            if (engine::SceneObject* ico = goldIco.Get()) ico->SetActive(true);
            engine::Ref<AcquireReserveGold> self(this);
            engine::Ref<engine::Object> target(&gameObject());
            auto sequence = engine::Tweens::Sequence();
            sequence.Append(engine::Tweens::Scale(light->transform(), 0.0f, LightOutSeconds));
            sequence.AppendCallback([self] {
                AcquireReserveGold* p = self.Get();
                engine::RectTransform* block = p ? p->reserveGoldTf.Get() : nullptr;
                if (!block) {
                    // With no block to slide, the animator is stopped here instead; otherwise the
                    // popup could not be closed.
                    if (engine::Animator* a = p ? p->curAnimator.Get() : nullptr) a->SetEnabled(false);
                    return;
                }
                block->gameObject().SetActive(true);
                // Starts from the current position so that y and z stay put and x alone moves.
                engine::Vector3 to = block->transform().LocalPosition();
                to.x = GoldEndX;
                engine::Tweens::LocalMove(block->transform(), to, GoldMoveSeconds)
                    .OnComplete([self] {
                        if (AcquireReserveGold* q = self.Get())
                            if (engine::Animator* a = q->curAnimator.Get()) a->SetEnabled(false);
                    })
                    .SetTarget(engine::Ref<engine::Object>(&p->gameObject()));
            });
            sequence.SetTarget(target);
        }
    }
    engine::Animator* own = curAnimator.Get();
    // A popup without an animator counts as stopped as soon as the light has ended.
    const bool stopped = isLinghtEnd && (!own || !own->enabled());
    if (stopped && !closing_ && engine::Input::GetMouseButtonUp(0)) Close();
}

void AcquireReserveGold::Close() {
    // Blocks further taps while the closing animation runs, so the sequence starts once.
    closing_ = true;
    engine::Ref<AcquireReserveGold> self(this);
    auto finish = [self] {
        AcquireReserveGold* p = self.Get();
        // The popup may be gone by the time the sequence reaches this callback.
        if (!p) return;
        if (engine::SceneObject* page = p->buildPageTf.Get()) page->SetActive(true);
        engine::SceneObject::Destroy(&p->gameObject());
    };
    engine::RectTransform* body = supersetTf.Get();
    if (!body) {
        // With nothing to animate, the page returns and the popup goes immediately.
        finish();
        return;
    }
    engine::Transform& t = body->transform();
    auto sequence = engine::Tweens::Sequence();
    // Shrinks, springs back to slightly over full size, pauses, shrinks again and pauses: 0.3 +
    // 0.15 + 0.15 + 0.2 + 0.2 makes 1 second before the page returns.
    sequence.Append(engine::Tweens::Scale(t, 0.0f, 0.3f));
    sequence.Append(engine::Tweens::Scale(t, engine::Vector3{1.1f, 1.1f, 1}, 0.15f));
    sequence.AppendInterval(0.15f);
    sequence.Append(engine::Tweens::Scale(t, 0.0f, 0.2f));
    sequence.AppendInterval(0.2f);
    sequence.AppendCallback(finish);
    sequence.SetTarget(engine::Ref<engine::Object>(&gameObject()));
}
