#pragma once
// Kind of an achievement reward.
enum class RewardType : int { Money = 1, Gold = 2, Diamond = 3 };
