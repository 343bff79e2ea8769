#pragma once
// The level-up part of the area panel. It comes with the facilities screens; until then no
// page of this kind is ever open and callers skip it.
#include "engine/core/Component.h"
#include "hud/GoodsUpAttribute.h"

class GoodsAttribute : public engine::Component {
public:
    // The view record of the selected slot level.
    GoodsUpAttribute goodsUpData;

    // Raises the selected slot's shown level.
    void AddCurLevel(int curSelIndex) { (void)curSelIndex; }
};
