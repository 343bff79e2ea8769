/*
 * Writes a given name into a title's text, if it has one, and destroys the whole object on
 * request.
 */
#include "hud/TitleItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(TitleItem, FIELD(Icon), FIELD(Name));

void TitleItem::SetItemView(const std::string& type, const std::string& name) {
    (void)type;
    if (engine::Text* t = Name.Get()) t->text = name;
}

void TitleItem::BackOnClick() { engine::SceneObject::Destroy(&gameObject()); }
