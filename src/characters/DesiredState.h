#pragma once
// The wish a guest's bubble shows.
enum class DesiredState : int {
    NotHappy = 0,
    Happy = 1,
    Hungry = 2,
    WantToGamble = 3,
    ChangeTheChip = 4,
    DrinkCoffee = 5,
    Angry = 6,
    GoToVipRoom = 7,
    Leave = 8,
};
