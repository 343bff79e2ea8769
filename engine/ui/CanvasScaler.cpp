/*
 * Works out the pixels per canvas unit from the fixed factor or the screen size, and falls back to
 * 1 when the result is not a finite number above 0.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

ENGINE_COMPONENT(CanvasScaler, FIELD(uiScaleMode), FIELD(referenceResolution), FIELD(matchWidthOrHeight),
                 FIELD(scaleFactor));

float CanvasScaler::ScaleFactor() const {
    float factor = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        // Written as negations so that NaN is caught too; the 0 then leads to the fallback below.
        if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
            factor = 0;
        } else {
            float byWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
            float byHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
            float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
            // A 2160x1920 screen against 1080x1920 gives byWidth 1 and byHeight 0; a match of 0.5
            // gives exp2(0.5), about 1.41.
            factor = std::exp2(byWidth + (byHeight - byWidth) * match);
        }
    }
    if (std::isfinite(factor) && factor > 0) return factor;
    if (!warned_) {
        warned_ = true;
        Log::Warning("CanvasScaler on " + gameObject().Name() + ": no usable scale, using 1");
    }
    return 1;
}

}  // namespace engine
