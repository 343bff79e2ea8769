/*
 * Takes a row's id and count; without a label only the id is kept, and the icon stays untouched.
 */
#include "production/FinishedProductItem.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(FinishedProductItem, FIELD(finishedProductIco), FIELD(finishedSumTex));

void FinishedProductItem::SetFinishedProductItemData(int id, int sum) {
    itemId = id;
    if (engine::Text* t = finishedSumTex.Get()) t->text = std::to_string(sum);
}
