#pragma once
// The general managers by id, as the player state and the "GeneralManager" rows know them.
enum class ManagerType : int { buildType = 1, adType = 2, offlineType = 3 };
