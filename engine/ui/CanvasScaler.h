#pragma once
// Sizes the user interface of the root canvas on the same object with the screen. Pages are
// laid out in canvas units; a canvas unit covers ScaleFactor() screen pixels, so the canvas
// spans Screen::Width() / ScaleFactor() units across. With ScaleWithScreenSize the factor
// compares the screen with referenceResolution: by its width (matchWidthOrHeight 0), by its
// height (1) or a blend of the two between (geometric, so that doubling both sides doubles
// the factor whatever the blend); with ConstantPixelSize it is scaleFactor itself. It is
// worked out whenever it is asked, so it follows the screen in the same frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 width, 1 height; kept within 0 to 1 when used
    float scaleFactor = 1;         // for ConstantPixelSize

    // Screen pixels per canvas unit: always above 0 (a bad setting gives 1, with a log line
    // once per component).
    float ScaleFactor() const;

private:
    mutable bool warned_ = false;
};

}  // namespace engine
