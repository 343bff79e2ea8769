#pragma once
// The step machine of guests and staff, carried by every person on the map; until its steps
// are in, a person runs the body layer alone.
#include "characters/NewNPCBase.h"

class NPCAction : public NewNPCBase {};
