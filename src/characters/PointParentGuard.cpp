/*
 * Passes its own object on, so PointManager can tell whether the current parent is going.
 */
#include "characters/PointParentGuard.h"

#include "characters/PointManager.h"

void PointParentGuard::OnDestroy() { PointManager::ParentDestroyed(&gameObject()); }
