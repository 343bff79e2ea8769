/*
 * Registers the element's size requests, priority and ignore flag as named fields; the layout pass
 * does the reading.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(LayoutElement, FIELD(ignoreLayout), FIELD(minWidth), FIELD(minHeight), FIELD(preferredWidth),
                 FIELD(preferredHeight), FIELD(flexibleWidth), FIELD(flexibleHeight), FIELD(layoutPriority));

}  // namespace engine
