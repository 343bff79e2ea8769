/*
 * Registers the column's fields; the layout itself comes from the base class, called with true as
 * second argument.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectOffsetField.h"

namespace engine {

ENGINE_COMPONENT(VerticalLayoutGroup, FIELD(padding), FIELD(childAlignment), FIELD(spacing), FIELD(childControlWidth),
                 FIELD(childControlHeight), FIELD(childForceExpandWidth), FIELD(childForceExpandHeight));

}  // namespace engine
