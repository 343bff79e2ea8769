#pragma once
// The exchange and withdrawal page. It comes with the shop screens; until then its template is
// not shipped and no page of this kind is ever open.
#include "engine/core/Component.h"

class ExchangeAndWithdrawalInterface : public engine::Component {
public:
    // Fills the exchange tiles and the withdrawal values.
    void Innit() {}
};
