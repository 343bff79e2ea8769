/*
 * Turns a tutorial step kind into its name by using the enum's number as an index into a fixed
 * table.
 */
#include "tasks/tutorial/TutorialType.h"

#include <array>

namespace Tutorial {

std::string TutorialTypeName(TutorialType type) {
    // The entries follow the enum's numbers, so Dialog, 1, is the second; a new kind needs its
    // name at the matching place.
    static constexpr std::array<const char*, 26> kNames = {
        "None",      "Dialog",        "NewCustom",     "Follow",         "ShowRegionClick", "ShowBuildTips",
        "Upgrade",   "ShowRegion",    "Employ",        "Server",         "Rouletter",       "SelectChip",
        "Betting",   "CloseRouletter", "Produce",      "GainProduce",    "SendOrder",       "Build",
        "CreateCar", "ParkingCar",    "ShowOrderMenu", "ShowOrderItem",  "ShowOrderGoto",   "ShowCardMenu",
        "ShowCardPieceBtn", "ShowCardBoxBtn"};
    const int v = static_cast<int>(type);
    // So 26 reads as "26" and -1 as "-1", without touching the table.
    if (v < 0 || v >= static_cast<int>(kNames.size())) return std::to_string(v);
    return kNames[static_cast<size_t>(v)];
}

}  // namespace Tutorial
