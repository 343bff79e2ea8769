/*
 * Draws both buttons in OnGUI, which Awake asks to receive, and switches the panel in the same
 * call that reports the click; without a panel a click does nothing.
 */
#include "devtools/TestUI.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Gui.h"

ENGINE_COMPONENT(TestUI, FIELD(taskPanel));

void TestUI::Awake() { SetReceivesGui(true); }

void TestUI::OnGUI() {
    if (engine::Gui::Button({10, 10, 160, 40}, kOpen)) {
        if (engine::SceneObject* panel = taskPanel.Get()) panel->SetActive(true);
    }
    if (engine::Gui::Button({10, 60, 160, 40}, kClose)) {
        if (engine::SceneObject* panel = taskPanel.Get()) panel->SetActive(false);
    }
}
