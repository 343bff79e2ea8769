#pragma once
// The general-manager recruiting page. It comes with the staff screens; until then its
// template is not shipped and no page of this kind is ever open.
#include "engine/core/Component.h"

class RecruitingManagerPage : public engine::Component {
public:
    // The page closes itself.
    void OnClickClosed() {}
};
