/*
 * Registers NavArea as a component with its area as a field.
 */
#include "engine/nav/NavArea.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(NavArea, FIELD(area));

}  // namespace engine
