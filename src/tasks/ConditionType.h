#pragma once
// The kind of a task condition: the first argument of "Msg_UpdateTask".
enum class ConditionType : int {
    ItemLevel = 1,
    ItemAmount = 2,
    RegionAmount = 3,
    Cumulative = 4,
    ProduceAmount = 5,
    MarketBuyedAmount = 6,
};
