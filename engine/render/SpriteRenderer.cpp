/*
 * Registers the sprite renderer with its own four fields and three inherited ones; the material
 * slots are not listed.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/BoundsField.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer, FIELD(localBounds), FIELD(sortingLayerName), FIELD(sortingOrder), FIELD(sprite),
                 FIELD(color), FIELD(flipX), FIELD(flipY));

}  // namespace engine
