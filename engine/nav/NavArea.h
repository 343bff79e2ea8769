#pragma once
// Marks the walkable geometry of its object and its children with a navigation area (0 to 31)
// for the surface that builds them. Agents walk the areas whose bits their mask sets; geometry
// without a mark is area 0.
#include "engine/core/Component.h"

namespace engine {

class NavArea : public Component {
public:
    static constexpr int kCount = 32;

    int area = 0;
};

}  // namespace engine
