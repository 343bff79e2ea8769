/*
 * Fills one list row from an area record; each widget is reached through its reference first, so a
 * template that lacks one loses only that part of the row.
 */
#include "facilities/PowerConsumptionIterm.h"

#include "engine/assets/ComponentRegistry.h"
#include "hud/AreaEmployeeAttribute.h"

ENGINE_COMPONENT(PowerConsumptionIterm, FIELD(nameText), FIELD(areaType), FIELD(consumeText), FIELD(areaSpr));

void PowerConsumptionIterm::Init(const AreaEmployeeAttribute& area, const std::string& caption,
                                 const std::shared_ptr<engine::SpriteAtlas>& atlas) {
    if (engine::Text* t = nameText.Get()) {
        t->text = area.areaNameText;
        // Numbered instances of one kind ("vip_room_2") are told apart by their digit.
        if (!area.areaName.empty()) {
            // The digit follows the text with no space: a record named "vip_room_2" with the text
            // "VIP" reads "VIP2".
            const char last = area.areaName.back();
            if (last >= '0' && last <= '9') t->text += last;
        }
    }
    if (engine::Text* t = areaType.Get()) t->text = caption;
    if (engine::Text* t = consumeText.Get()) t->text = std::to_string(area.consumeOxygen + area.goodsConsumeOxygen);
    // An area with no icon name, or with one the atlas does not hold, keeps the template's
    // picture.
    if (engine::Image* i = areaSpr.Get(); i && atlas && !area.areaIcon.empty())
        if (auto sprite = atlas->GetSprite(area.areaIcon)) i->sprite = sprite;
}
