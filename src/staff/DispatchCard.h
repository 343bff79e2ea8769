#pragma once
// A card offered for a dispatch or placed in a slot; an empty slot holds no card record.
#include <optional>
#include <vector>

#include "staff/CardData.h"
#include "staff/CardEffect.h"

class DispatchCard {
public:
    std::optional<::CardData> CardData;
    std::vector<CardEffect> CardEffectList;
};
