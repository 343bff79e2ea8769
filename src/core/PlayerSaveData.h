#pragma once
// The local UI flags: one-time hints and the two sound switches, kept on the device as JSON
// under the preference "PlayerSaveData" (one member per field, in field order).
#include <array>
#include <string>

class PlayerSaveData {
public:
    bool isEventFirstAppearance = true;
    bool isFirstOpenTaskPage = true;
    bool isFirstOpenBuildPage = true;
    bool isFirstOpenParkingInterface = true;
    bool isFirstStarAward = true;
    bool isFirstUnlockMap = true;
    bool isFirstTaskHint = true;
    bool isFirstChipRoomHint = true;
    bool isChipRoomRecruitHint = true;
    bool isRouletteOpen = false;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isSaveOn = false;
    // Per event offer type 0 to 4.
    std::array<bool, 5> eventFirstFree{true, true, true, true, true};
    std::array<bool, 5> eventFirstEnter{true, true, true, true, true};
    // The order page's card slots joined by "|"; empty when none is saved.
    std::string orderIndex;

    std::string ToJson() const;
    // Reads a stored record over the defaults: missing members keep them, unknown members are
    // ignored, a member of the wrong type keeps its default (logged). False, with the record
    // at its defaults, when the text is not a JSON object.
    static bool FromJson(const std::string& text, PlayerSaveData& record);
};
