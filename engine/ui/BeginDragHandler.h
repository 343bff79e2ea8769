#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants to know when the pointer moves past the drag threshold while pressed on it.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
