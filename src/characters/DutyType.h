#pragma once
// Which end of a region's opening hours is asked for.
enum class DutyType : int {
    OnDuty = 0,
    OffDuty = 1,
};
