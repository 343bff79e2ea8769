#include "production/GetMaterialTips.h"

// The toast's counts and its animation belong to the production screens.
void GetMaterialTips::GetNewMaterial(const std::vector<std::any>&) {}
