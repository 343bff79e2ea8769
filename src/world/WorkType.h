#pragma once
// The staff shift in force.
enum class WorkType : int { daytime = 0, night = 1 };
