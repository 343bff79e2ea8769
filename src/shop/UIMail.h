#pragma once
// The mail box. It comes with the mail screens; until then its template is not shipped and no
// page of this kind is ever open.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class UIMail : public engine::Component {
public:
    // The button router, given by the HUD controller.
    std::function<void(const std::string&)> createAction;

    void InitMailList() {}
};
