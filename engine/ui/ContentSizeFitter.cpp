#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(ContentSizeFitter, FIELD(horizontalFit), FIELD(verticalFit));

}  // namespace engine
