#pragma once
// The order board. It comes with the production screens; until then no board is ever open
// and callers skip it.
#include "engine/core/Component.h"

class OrderInterface : public engine::Component {
public:
    // The answers of "7049", "704a" and "704b".
    void RefreshReturn() {}
    void RefreshTimeEndReturn() {}
    void ShipmentsReturn() {}
};
