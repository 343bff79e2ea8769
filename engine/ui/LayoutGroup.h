#pragma once
// Settings of a layout group. Layouts are not computed headless; the settings are kept for
// the code that reads them.
#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
};

}  // namespace engine
