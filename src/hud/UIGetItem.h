#pragma once
// The award popup. It comes with the common widgets; until then its template is not shipped and
// the opener makes none.
#include "engine/core/Component.h"

class UIGetItem : public engine::Component {
public:
    // Shows the entries of ServiceUpManage::showAwardList.
    void RefreshShowAwardList() {}
};
