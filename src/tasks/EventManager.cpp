#include "tasks/EventManager.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(EventManager);
