#pragma once
// A short-lived popup listing the products a collection gave with their counts: its panel
// slides in, stays a second, slides out, and the popup removes itself.
#include <functional>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

class GetRawProduct : public engine::Component {
public:
    static constexpr float kSlide = 0.3f;
    static constexpr float kShown = 1.0f;
    static constexpr float kOutX = -1210;

    // The panel that slides, parent of the rows.
    engine::Ref<engine::RectTransform> bgRt;

    void Start() override;

    // One row per product; the arrays are parallel (product ids and their counts).
    void FinishedProductItemInit(std::span<const int> iItemId, std::span<const int> finishedSum);

private:
    void SlideTo(float x, std::function<void()> done);
    engine::Routine Leave();
};
