#include "facilities/SuperpositionEarnings.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(SuperpositionEarnings);
