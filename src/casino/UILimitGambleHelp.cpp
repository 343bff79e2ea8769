/*
 * Connects the rules page's close button to CloseView, which plays the button sound and destroys
 * the page.
 */
#include "casino/UILimitGambleHelp.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(UILimitGambleHelp, FIELD(closeBtn));

void UILimitGambleHelp::Start() {
    // Clicks go through the Ref, so one that comes after the page's end does nothing.
    engine::Ref<UILimitGambleHelp> self(this);
    if (engine::Button* b = closeBtn.Get())
        b->onClick.AddListener([self] {
            if (UILimitGambleHelp* p = self.Get()) p->CloseView();
        });
}

void UILimitGambleHelp::CloseView() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        hud->AudioButtonPlay();
        hud->AudioPlay(false);
    }
    engine::SceneObject::Destroy(&gameObject());
}
