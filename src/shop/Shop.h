#pragma once
// The shop. It comes with the shop screens; until then its template is not shipped and no page
// of this kind is ever open.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class Shop : public engine::Component {
public:
    // With go the shop jumps to its section index (2 the card boxes).
    void Init(bool go, int index) { (void)go, (void)index; }
    // The back button: closes the shop page. The rest of the closing (the main screen's menus
    // shown again) comes with the shop screens.
    void BackOnClick() { engine::SceneObject::Destroy(&gameObject()); }
};
