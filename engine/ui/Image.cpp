#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Image, FIELD(sprite), FIELD(material), FIELD(color), FIELD(raycastTarget), FIELD(type), FIELD(fillAmount));

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Anchors that span part of the parent add that span to sizeDelta; take it off again.
    Vector2 span = rt->RectSize() - rt->sizeDelta;
    rt->sizeDelta = sprite->size - span;
}

}  // namespace engine
