#pragma once
// Cleaning state of a guest room.
enum class RoomCleanState : int { Clean = 0, Cleaning = 1, Dirty = 2 };
