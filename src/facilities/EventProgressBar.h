#pragma once
// The service bar over a guest. It comes with the HUD's overlays; until then no bar is ever
// made.
#include "engine/core/Component.h"

class EventProgressBar : public engine::Component {};
