#pragma once
// The card-gain animation page. It comes with the card screens; until then its template is not
// shipped and the opener makes none.
#include <string>

#include "engine/core/Component.h"

class GetCardPage : public engine::Component {
public:
    // Plays the gain of the cards in the JSON text.
    void DoGetCardAnim(const std::string& mms) { (void)mms; }
};
