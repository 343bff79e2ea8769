#include "hud/UiMainInterface.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(UiMainInterface, FIELD(warehouseRt), FIELD(bufRtTf));
