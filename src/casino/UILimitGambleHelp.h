#pragma once
// The rules page of the activity ranking. It comes with the activity screens; until then its
// template is not shipped and the opener makes none.
#include "engine/core/Component.h"

class UILimitGambleHelp : public engine::Component {};
