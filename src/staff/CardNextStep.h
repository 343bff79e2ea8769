#pragma once
// What a card can do next, as the card screens decide it: the fragments the player holds for
// it, the fragments its level needs, the level cap of its star step, and the request a button
// offers ("7037" raises the level, "7038" activates a card at level "0" or raises its star).
// The server decides; this only chooses which request to offer.
#include <optional>
#include <string>

#include "staff/CardData.h"

// The screens differ in the level they read for a card not held and in what they offer.
enum class CardScreen {
    SpecialStaffPage,   // not held reads as level "0"; "0" offers activation, else the level raise
    SpecialStaffPopup,  // the older popup: always the level raise, whatever the figures
    CollectionTile,     // not held reads as level "1", star "1"; offers nothing for it
    CollectionPopup,    // as the tile, but offers the level raise for a card not held
};

class CardNextStep {
public:
    static constexpr const char* LevelRequest = "7037";
    static constexpr const char* StarRequest = "7038";

    std::string cardId;
    std::optional<CardData> held;  // the player's record of the card; none while not held
    std::string level;             // the level the screen reads
    std::string star;              // the star step the screen reads
    int fragmentsHeld = 0;
    float fragmentsNeeded = 0;  // to leave this level; -1 at the top level
    bool topLevel = false;
    int levelCap = 0;         // the star step's cap: below it the level is raised, at it the star
    float starUpNeed = 0;     // the fragments shown as needed for the star-up
    std::string request;      // LevelRequest, StarRequest, or empty when nothing is offered

    // Reads the player state and the tables "Card", "CardLevel" and "CardStar". A missing row
    // that the screen needs is logged, its figures read as 0, and nothing is offered.
    static CardNextStep Of(const std::string& cardId, CardScreen screen);

    // The player's record of the card, rebuilt from the stored object; none while not held
    // (also while the list of held cards is absent).
    static std::optional<CardData> HeldCard(const std::string& cardId);
    // The fragments counted under the card's fragment item; 0 when there are none.
    static int FragmentsHeld(const std::string& cardId);

    // Enough fragments for the next step, below the top level.
    bool CanAfford() const { return !topLevel && static_cast<float>(fragmentsHeld) >= fragmentsNeeded; }
};
