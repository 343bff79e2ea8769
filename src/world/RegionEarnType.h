#pragma once
// How a region earns. Only FixTime and Mixed collect at the region's earn minutes; the
// others are paid through the guest service bars.
enum class RegionEarnType : int {
    None = 0,
    FixTime = 1,
    Immediate = 2,
    Mixed = 3,
    Accumulate = 4,
    SecurityCollectOne = 5,
    SecuritySettleDone = 6,
};
