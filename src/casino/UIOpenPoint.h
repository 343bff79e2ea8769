#pragma once
// An activity point marker on the main screen. It comes with the activity screens; until then
// its template is not shipped and the opener makes none.
#include "engine/core/Component.h"

class UIOpenPoint : public engine::Component {};
