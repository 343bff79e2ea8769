#pragma once
// The construction look of a region's roof.
enum class RegionBuildType : int { Null = 0, CanNotBuild = 1, CanBuild = 2, Building = 3 };
