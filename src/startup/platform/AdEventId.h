#pragma once
// The rewarded advertisement placements. On the event bus a placement travels as its int.

enum class AdEventId : int {
    Reward_sponsor = 0,
    Reward_vip = 1,
    Reward_bus = 2,
    Reward_clearOld = 3,
    Reward_gold = 4,
    Reward_offline = 5,
    Reward_clear = 6,
    Quick_build = 7,
    normalchest_click = 8,
    Reward_skipNight = 9,
};
