#pragma once
// Sizes an object asks of the layout group it is in, over what its text or image would ask.
// A negative value asks nothing on that score; an ignored object is left out of its group.
#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;  // the highest priority that asks decides
};

}  // namespace engine
