#pragma once
// Sits on "PointParent": when the map scene takes the object away, the way-point registry
// that hangs below it is emptied with it.
#include "engine/core/Component.h"

class PointParentGuard : public engine::Component {
public:
    void OnDestroy() override;
};
