#include "production/WarehouseInterface.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(WarehouseInterface, FIELD(exitButton));
