#pragma once
// The kind of a tutorial step: the "type" cell of a "Tutorial" row.
#include <string>

namespace Tutorial {

enum class TutorialType : int {
    None = 0,
    Dialog = 1,
    NewCustom = 2,
    Follow = 3,
    ShowRegionClick = 4,
    ShowBuildTips = 5,
    Upgrade = 6,
    ShowRegion = 7,
    Employ = 8,
    Server = 9,
    Rouletter = 10,
    SelectChip = 11,
    Betting = 12,
    CloseRouletter = 13,
    Produce = 14,
    GainProduce = 15,
    SendOrder = 16,
    Build = 17,
    CreateCar = 18,
    ParkingCar = 19,
    ShowOrderMenu = 20,
    ShowOrderItem = 21,
    ShowOrderGoto = 22,
    ShowCardMenu = 23,
    ShowCardPieceBtn = 24,
    ShowCardBoxBtn = 25,
};

// The member's name; a value outside the list reads as its number.
std::string TutorialTypeName(TutorialType type);

}  // namespace Tutorial
