/*
 * Fills one card tile by following two tables: the item id finds the Card row through its "itemid"
 * column, and that row's id finds the CardFront row with name and picture.
 */
#include "staff/OpenBoxItem.h"

#include "core/ExcelDataHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "staff/CardScreenHelper.h"

ENGINE_COMPONENT(OpenBoxItem, FIELD(Name), FIELD(Icon), FIELD(num), FIELD(ParticularsBtn));

void OpenBoxItem::SetItemView(const std::string& key, int value, int) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Written before the lookups, so the count shows even when a row is missing and the method
    // returns early.
    if (engine::Text* t = num.Get()) t->text = std::to_string(value);
    const RowData* card = tables.GetRow("Card", "itemid", key);
    if (!card) {
        CardScreenHelper::LogMissing("OpenBoxItem", "Card row of item " + key);
        return;
    }
    const RowData* front = tables.GetRow("CardFront", card->id);
    if (!front) {
        CardScreenHelper::LogMissing("OpenBoxItem", "CardFront row " + card->id);
        return;
    }
    if (engine::Text* t = Name.Get()) t->text = tables.GetValue(front, "name_Chinese");
    if (engine::Image* image = Icon.Get()) {
        CardScreenHelper::SetKapaiSprite(image, tables.GetValue(front, "card_picture"));
        // Must follow the sprite change, as the size is taken from the new picture.
        image->SetNativeSize();
    }
}
