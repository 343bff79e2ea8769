#pragma once
// The facilities window. It comes with the facilities screens; until then no window of this
// kind is ever open and callers skip it.
#include "engine/core/Component.h"

class FacilitiesManagement : public engine::Component {};
