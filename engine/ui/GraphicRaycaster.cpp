/*
 * Has a raycaster, on being enabled, ask for the per-frame pointer events.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

ENGINE_COMPONENT(GraphicRaycaster);

void GraphicRaycaster::OnEnable() { EventSystem::Ensure(); }

}  // namespace engine
