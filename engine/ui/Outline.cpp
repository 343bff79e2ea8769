/*
 * Registers the outline's colour and distance as fields; nothing is drawn here.
 */
#include "engine/ui/Outline.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(Outline, FIELD(effectColor), FIELD(effectDistance));

}  // namespace engine
