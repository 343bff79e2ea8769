/*
 * Registers the light component with its four fields.
 */
#include "engine/render/Light.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(Light, FIELD(type), FIELD(color), FIELD(intensity), FIELD(cullingMask));

}  // namespace engine
