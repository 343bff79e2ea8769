#pragma once
// A screen-space canvas: the user-interface objects below it are drawn over the scene,
// canvases of higher sorting order over those of lower order. A canvas inside another one
// shares the outer canvas's order unless it overrides it. Taps reach a canvas's objects only
// through a GraphicRaycaster on the canvas's object. A CanvasScaler on a root canvas's object
// sets how many screen pixels a unit of its pages covers.
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;  // for a nested canvas: use its own sortingOrder

    bool IsRootCanvas() const;
    // The outermost canvas this one is in (itself when it is a root canvas).
    const Canvas& RootCanvas() const;
    int EffectiveSortingOrder() const;
    // Screen pixels per canvas unit: the root canvas's enabled CanvasScaler's factor, else 1.
    float ScaleFactor() const;
};

}  // namespace engine
