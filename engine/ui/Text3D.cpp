/*
 * Lists the fields of Text3D for the component registry; no behaviour is defined here.
 */
#include "engine/ui/Text3D.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(Text3D, FIELD(text), FIELD(color), FIELD(fontSize), FIELD(characterSize), FIELD(alignment),
                 FIELD(fontName), FIELD(richText));

}  // namespace engine
