#pragma once
// One card a box gave, in the box opening grid: its picture, name and count. Its child
// "Image" shows the card's back until the tile turns over.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class OpenBoxItem : public engine::Component {
public:
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> num;
    engine::Ref<engine::Button> ParticularsBtn;

    void Init() {}
    // key: the card's item id; value: the count received. index is not used.
    void SetItemView(const std::string& key, int value, int index);
    void ParticularsOnClick() {}
};
