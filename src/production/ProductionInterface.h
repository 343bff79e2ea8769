#pragma once
// The manufacture window of a producing area. It comes with the production screens; until
// then no window is ever open and callers skip it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class Drag;

class ProductionInterface : public engine::Component {
public:
    // The last recipe tile dropped.
    engine::Ref<Drag> CurDrag;
    // Where finished goods fly from.
    engine::Ref<engine::RectTransform> completeRt;

    // The answers of "7044", "7046" and "7047".
    void ProductionCasingReturn(bool isAdd) { (void)isAdd; }
    void FinishedProductRuturn() {}
    void AtOnceFinishReturn() {}
};
