#pragma once
// The body layer of a person: looks, entrance and leaving. Only the type exists so far; the
// staff lists of the area registry hold characters of this kind.
#include "characters/ActionBase.h"

class NewNPCBase : public ActionBase {};
