#pragma once
// Which chip stack the player has chosen; None while the rank page is open.
enum class ChoseChipType : int { None = 0, One = 1, Two = 2, Three = 3, Four = 4 };
