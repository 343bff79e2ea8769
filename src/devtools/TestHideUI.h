#pragma once
// A developer button that hides and shows the map scene's HUD canvas, present only while the
// switch AdManager.ShowHideUIBtn is on. Once started it survives scene loads and acts on the
// canvas of whichever map scene is current.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

class TestHideUI : public engine::Component {
public:
    engine::Ref<engine::Button> hideBtn;  // set in the scene

    void Start() override;
    void HideUI();
};
