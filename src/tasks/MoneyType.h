#pragma once
// The currency of a money reward.
enum class MoneyType : int { Diamond = 1, Cash = 2, Gold = 3 };
