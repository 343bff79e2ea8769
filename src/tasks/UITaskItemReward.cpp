/*
 * Registers the reward line's component, with its two text references as named fields.
 */
#include "tasks/UITaskItemReward.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(UITaskItemReward, FIELD(id), FIELD(amount));
