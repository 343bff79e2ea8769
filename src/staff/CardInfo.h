#pragma once
// One card of the special-staff page as its tiles and detail panel read it.
#include <string>

struct CardInfo {
    std::string CardID;
    std::string CardLevel = "0";
    std::string LevelID;
    std::string ItemID;
    std::string EffectID;
    std::string Color;
};
