/*
 * Finds the close button by its path below the hint and makes it destroy the hint.
 */
#include "shop/WithdrawalRulesHint.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(WithdrawalRulesHint);

void WithdrawalRulesHint::Start() {
    engine::Transform* t = transform().Find("bgImg/Button");
    // A missing path and a missing button component both end in the warning, and the hint then
    // stays open.
    engine::Button* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning("WithdrawalRulesHint: no button bgImg/Button to close it");
        return;
    }
    engine::Ref<WithdrawalRulesHint> self(this);
    button->onClick.AddListener([self] {
        if (WithdrawalRulesHint* hint = self.Get()) engine::SceneObject::Destroy(&hint->gameObject());
    });
}
