#pragma once
// The client's copy of the player state that the game server holds.
#include <string>

#include "core/Singleton.h"

class GlobalDataManater : public Brindle::Utils::Singleton<GlobalDataManater> {
public:
    // The map the player is on ("1" to "5", "101" for the activity map).
    std::string m_mapId = "1";
    const std::string& CurMapId() const { return m_mapId; }
};
