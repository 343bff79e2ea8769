/*
 * Registers the row layout and its settings; the measuring and placing are done by the shared base
 * class.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectOffsetField.h"

namespace engine {

ENGINE_COMPONENT(HorizontalLayoutGroup, FIELD(padding), FIELD(childAlignment), FIELD(spacing), FIELD(childControlWidth),
                 FIELD(childControlHeight), FIELD(childForceExpandWidth), FIELD(childForceExpandHeight));

}  // namespace engine
