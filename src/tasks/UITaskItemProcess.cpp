/*
 * Registers the condition line's component, with its three text references as named fields.
 */
#include "tasks/UITaskItemProcess.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(UITaskItemProcess, FIELD(id), FIELD(now), FIELD(target));
