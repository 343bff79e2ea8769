#include "engine/ui/Text.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

ENGINE_COMPONENT(Text, FIELD(text), FIELD(color), FIELD(raycastTarget), FIELD(fontSize), FIELD(alignment),
                 FIELD(fontName), FIELD(supportRichText), FIELD(horizontalOverflow));

float Text::PreferredWidth() const { return TextMetrics::PreferredWidth(text, fontSize, supportRichText); }

float Text::PreferredHeight() const {
    float width = horizontalOverflow == HorizontalOverflow::Wrap ? RectTransform::CanvasRectOf(gameObject()).width : 0;
    // A box of no width shows nothing wrapped; measure it unwrapped rather than one
    // character a line.
    return TextMetrics::PreferredHeight(text, fontSize, supportRichText, width > 0 ? width : 0);
}

}  // namespace engine
