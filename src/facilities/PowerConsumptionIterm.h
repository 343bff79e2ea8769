#pragma once
// One row of the power area's power-use list: an area, its category and the power it uses.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

class AreaEmployeeAttribute;

class PowerConsumptionIterm : public engine::Component {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> areaType;
    engine::Ref<engine::Text> consumeText;
    engine::Ref<engine::Image> areaSpr;

    // The area's name (with the instance digit of a numbered kind), the caption, its own and
    // its slots' power use, and its icon from the atlas when the atlas has it.
    void Init(const AreaEmployeeAttribute& area, const std::string& caption,
              const std::shared_ptr<engine::SpriteAtlas>& atlas);
};
