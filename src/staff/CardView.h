#pragma once
// The card collection page. It comes with the card screens; until then its template is not
// shipped and no page of this kind is ever open.
#include "engine/core/Component.h"

class CardView : public engine::Component {
public:
    void Init() {}
};
