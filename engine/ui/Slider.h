#pragma once
// A value between a minimum and a maximum (whole numbers only, when set so), with listeners
// of its changes. Documents set the fields; code changes the value through SetValue so that
// the range holds and the listeners hear.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UiEvent<float> onValueChanged;

    // Kept within the range (and rounded for whole numbers); listeners hear a change only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

private:
    void Set(float v, bool notify);
};

}  // namespace engine
