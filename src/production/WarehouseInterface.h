#pragma once
// The warehouse page. It comes with the production screens; until then no page of this kind
// is ever open and callers skip it.
#include "engine/core/Component.h"

class WarehouseInterface : public engine::Component {
public:
    // The answer of "7043".
    void SellFinishReturn() {}
};
