#include "engine/ui/GridLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectOffsetField.h"

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup, FIELD(padding), FIELD(childAlignment), FIELD(cellSize), FIELD(spacing), FIELD(constraint),
                 FIELD(constraintCount));

}  // namespace engine
