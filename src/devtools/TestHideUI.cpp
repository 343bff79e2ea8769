/*
 * Start either switches its own object off or arranges to outlive scene loads and listens for
 * clicks; HideUI then flips the HUD canvas between shown and hidden.
 */
#include "devtools/TestHideUI.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "hud/ServiceUpManage.h"
#include "startup/platform/AdManager.h"

ENGINE_COMPONENT(TestHideUI, FIELD(hideBtn));

void TestHideUI::Start() {
    AdManager* ad = AdManager::instance.Get();
    if (!ad || !ad->ShowHideUIBtn) {
        gameObject().SetActive(false);
        return;
    }
    engine::SceneObject::KeepAcrossLoads(&gameObject());
    // The listener resolves this reference at each click instead of holding a bare pointer to the
    // component.
    engine::Ref<TestHideUI> self(this);
    if (engine::Button* button = hideBtn.Get()) button->onClick.AddListener([self] {
        if (TestHideUI* t = self.Get()) t->HideUI();
    });
}

void TestHideUI::HideUI() {
    // Looked up at each click, so the toggle follows the current HUD.
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    engine::Canvas* canvas = hud ? hud->canvas.Get() : nullptr;
    if (!canvas) return;
    engine::SceneObject& o = canvas->gameObject();
    o.SetActive(!o.ActiveSelf());
}
