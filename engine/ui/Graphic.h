#pragma once
// Something drawn on a canvas (an image, a text). A graphic that is a raycast target takes
// the taps that land in its rectangle and hides what lies below it.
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
    Rect ScreenRect() const;
    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace engine
