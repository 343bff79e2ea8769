/*
 * Registers the way-point component and its fields under their member names.
 */
#include "characters/PointRecord.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(PointRecord, FIELD(useing), FIELD(regionName), FIELD(modelType), FIELD(pointType), FIELD(relationID),
                 FIELD(pathId));
