#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants to know when the press that drags it ends.
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
