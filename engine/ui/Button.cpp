/*
 * Runs a button's listeners on a click, whether code calls Click() or pointer button 0 clicks it.
 */
#include "engine/ui/Button.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(Button, FIELD(interactable));

bool Button::Click() {
    if (!IsUsable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& data) {
    if (data.button == 0) Click();
}

}  // namespace engine
