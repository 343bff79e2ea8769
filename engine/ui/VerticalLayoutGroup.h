#pragma once
// Lays children out in a column (settings only).
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};

}  // namespace engine
