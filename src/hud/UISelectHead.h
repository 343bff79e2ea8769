#pragma once
// The avatar picker. It comes with the common widgets; until then no picker is ever open and
// callers skip it.
#include "engine/core/Component.h"

class UISelectHead : public engine::Component {
public:
    void CloseView() {}
};
