#pragma once
// The warehouse page. Its stock and sales come with the production screens.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class WarehouseInterface : public engine::Component {
public:
    engine::Ref<engine::Button> exitButton;

    // Binds the callback to the exit button.
    void CreateNextOnClick(std::function<void()> callback) {
        if (engine::Button* b = exitButton.Get()) b->onClick.AddListener(std::move(callback));
    }
    // The answer of "7043".
    void SellFinishReturn() {}
};
