#pragma once
// The limited-time activity page. It comes with the activity screens; until then no page of
// this kind is ever open and callers skip it.
#include "engine/core/Component.h"

class UILimitGamble : public engine::Component {
public:
    void RefreshTaskList() {}
    void RefreshShopList() {}
};
