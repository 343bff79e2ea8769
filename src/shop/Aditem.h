#pragma once
// A gift pack tile of the shop: its picture, three description lines and gift icons from the
// pack table; its buy button shows spent once the server lists the pack as bought.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class Aditem : public engine::Component {
public:
    std::string m_Id;
    engine::Ref<engine::Image> picture;
    std::vector<engine::Ref<engine::Text>> desText;
    // Gift icon slots, each with its image as the first child.
    std::vector<engine::Ref<engine::RectTransform>> icoRt;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> buyIco;

    void Init(const std::string& id);
    void Update() override;
};
