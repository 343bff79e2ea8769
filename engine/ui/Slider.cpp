#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(Slider, FIELD(interactable), FIELD(minValue), FIELD(maxValue), FIELD(wholeNumbers), FIELD(value));

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float wanted, bool notify) {
    if (std::isnan(wanted)) {
        Log::Warning("slider '" + name() + "' given no number: value kept");
        return;
    }
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(wanted, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

}  // namespace engine
