#pragma once
// The section title of the shop's lists.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TitleItem : public engine::Component {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Name;

    // Writes the title; the section type the shop passes ("0", "1", "2") changes nothing.
    void SetItemView(const std::string& type, const std::string& name);
    // Removes the title (for a button of its template).
    void BackOnClick();
};
