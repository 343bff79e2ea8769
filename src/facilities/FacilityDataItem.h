#pragma once
// A row of the statistics page. It comes with the facilities screens; until then its template
// is not shipped and the opener makes none.
#include "engine/core/Component.h"

class FacilityDataItem : public engine::Component {};
