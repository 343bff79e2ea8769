#pragma once
// The withdrawal rules hint of the exchange page; its button closes it.
#include "engine/core/Component.h"

class WithdrawalRulesHint : public engine::Component {
public:
    void Start() override;
};
