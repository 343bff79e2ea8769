#pragma once
// The card detail page. It comes with the card screens; until then there is no instance and
// callers skip it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "staff/CardData.h"

class CardPage : public engine::Component {
public:
    static inline engine::Ref<CardPage> Instance;

    // Shows the card's new level.
    void InitCardDetailsUI(const CardData& cardData) { (void)cardData; }
};
