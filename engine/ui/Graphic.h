#pragma once
// Something drawn on a canvas (an image, a text). A graphic that is a raycast target takes
// the taps that land in its rectangle and hides what lies below it. Rectangular masks above
// it cut what shows of it, and where it takes taps.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // nullptr: the default user-interface material

    // The nearest canvas at or above the object, or nullptr.
    Canvas* GetCanvas() const;
    // Where it is drawn and takes taps, its objects' scale applied.
    Rect ScreenRect() const;
    // The part of the rectangle the masks above leave to be drawn (all of it without masks),
    // and whether any of it is left.
    Rect VisibleRect() const;
    bool IsShownThroughMasks() const;
    // Whether a screen point lies on the graphic and inside its masks.
    bool ContainsScreenPoint(Vector2 point) const;
    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace engine
