#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect Graphic::ScreenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

}  // namespace engine
