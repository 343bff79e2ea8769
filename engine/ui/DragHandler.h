#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants to know when the pointer moves while it is dragged.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
