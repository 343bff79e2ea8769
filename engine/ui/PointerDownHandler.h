#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants to know when a press begins on it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace engine
