#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants to know when the pointer comes over it or one of its children.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

}  // namespace engine
