#pragma once
// A button: a click runs its listeners while it is usable.
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    // Runs the listeners when the button is active, enabled and interactable; returns
    // whether it did.
    bool Click();
    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
