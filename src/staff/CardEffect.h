#pragma once
// One effect row of a card as a screen shows it: the table references and the value drawn.
#include <string>

class CardEffect {
public:
    std::string FacadeID;
    std::string PrefixCode;
    std::string ValueListID;
    std::string CardValueNumber;
    std::string EffectListID;
    std::string Param;
};
