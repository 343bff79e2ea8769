/*
 * Registers the particle renderer's inherited fields, with slots under the name "materials".
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/BoundsField.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystemRenderer, FIELD(localBounds), FIELD_NAMED("materials", slots), FIELD(sortingLayerName),
                 FIELD(sortingOrder));

}  // namespace engine
