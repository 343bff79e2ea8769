#pragma once
// The entrance page of the limited-time activity. It comes with the activity screens; until
// then its template is not shipped and no page of this kind is ever open.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class UILimitActivityEntrance : public engine::Component {
public:
    // The button router, given by the HUD controller.
    std::function<void(const std::string&)> createAction;

    void InitLabel() {}
    void InitAwardList() {}
    void InitTaskAwardList() {}
};
