#pragma once
// Lays children out in a row (settings only).
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};

}  // namespace engine
