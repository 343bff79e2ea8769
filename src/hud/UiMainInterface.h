#pragma once
// The main-screen view of a map scene. The view comes with the HUD; until then there is no
// instance and callers skip it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UiMainInterface : public engine::Component {
public:
    static inline engine::Ref<UiMainInterface> instance;

    // Shows the shared red dot on the task button (type 0) or the facilities button (1), or hides it.
    void SetRedDotActive(bool isActive, int type) {
        (void)isActive;
        (void)type;
    }
    // Raises the top canvas over the pages while the map selection screen is open.
    void SelectMapSetCanvas(bool isMapPage) { (void)isMapPage; }
};
