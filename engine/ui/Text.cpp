#include "engine/ui/Text.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(Text, FIELD(text), FIELD(color), FIELD(raycastTarget), FIELD(fontSize), FIELD(alignment),
                 FIELD(fontName), FIELD(supportRichText));

}  // namespace engine
