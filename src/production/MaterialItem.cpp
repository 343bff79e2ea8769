/*
 * Writes one recipe input into its row; missing references are skipped, and an empty icoSprite
 * replaces the sprite already there.
 */
#include "production/MaterialItem.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(MaterialItem, FIELD(ico), FIELD(needCount));

void MaterialItem::SetData(std::optional<engine::Sprite> icoSprite, int sum) {
    if (engine::Image* image = ico.Get()) image->sprite = std::move(icoSprite);
    if (engine::Text* text = needCount.Get()) text->text = "×" + std::to_string(sum);
}
