#include "characters/CurrentDesiredState.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(CurrentDesiredState);
