#pragma once
// The material market. It comes with the shop screens; until then no market is ever open and
// callers skip it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SpecialShopInterface : public engine::Component {
public:
    // The answers of "703d" and "703e".
    void RefreshReturn() {}
    void BuyReturn() {}
    // The world position of the bought item's icon.
    engine::Vector3 GetCurItemLocalPos() const { return {}; }
};
