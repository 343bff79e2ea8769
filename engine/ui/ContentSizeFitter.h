#pragma once
// Sizes its own rectangle to what its content asks for (the layout group, text or image on
// the same object), on each axis that fits to the minimum or the preferred size; the layout
// pass sets it every frame.
#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Called by the layout pass.
    void SetLayout(int axis);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
