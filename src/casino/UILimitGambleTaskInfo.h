#pragma once
// The task details of the limited-time activity. It comes with the activity screens; until then
// its template is not shipped and the opener makes none.
#include "engine/core/Component.h"

class UILimitGambleTaskInfo : public engine::Component {};
