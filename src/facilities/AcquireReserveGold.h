#pragma once
// The popup of vault gold moving into the account: the light plays, the gold icon shows, the
// vault gold block slides in, and a tap closes it, bringing back the page it hid.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class AcquireReserveGold : public engine::Component {
public:
    // The page hidden while the popup plays and shown again when it closes.
    engine::Ref<engine::SceneObject> buildPageTf;
    // Set on the template.
    engine::Ref<engine::RectTransform> supersetTf, reserveGoldTf;
    engine::Ref<engine::SceneObject> goldIco;
    engine::Ref<engine::Text> accountGoldTx, reservGoldTx;
    engine::Ref<engine::Image> lingtImg;
    engine::Ref<engine::Animator> enterLightTor;

    engine::Ref<engine::Animator> curAnimator;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool isLinghtEnd = false;

    static constexpr float LightOutSeconds = 0.3f, GoldMoveSeconds = 0.5f, GoldEndX = -81;

    void Start() override;
    void Update() override;

    // Show "+" and the amount.
    void SetAccountGoldTx(const std::string& val);
    void SetReservGoldTx(const std::string& val);

private:
    void Close();

    bool closing_ = false;
};
