#pragma once
// The gold vault page. It comes with the facilities screens; until then no page of this kind
// is ever open and callers skip it.
#include "engine/core/Component.h"

class GoldReservesPage : public engine::Component {
public:
    // After the extraction advertisement: sends the extraction reward and has it held.
    void AdOrExtractCallBack() {}
    // Refreshes the vault when its gold changed.
    void HaveReservesGoldValUpdate() {}
};
