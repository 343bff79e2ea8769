#pragma once
// One input row of a recipe: the input's icon and the count the recipe needs.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class MaterialItem : public engine::Component {
public:
    engine::Ref<engine::Image> ico;
    engine::Ref<engine::Text> needCount;

    // The icon, and "×" followed by the count.
    void SetData(std::optional<engine::Sprite> icoSprite, int sum);
};
