/*
 * Fills a row's icon and count text and passes a tap on the row's button, together with the row's
 * id, to the callback its owner put in createAction.
 */
#include "production/OrderItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(OrderItem);

void OrderItem::Awake() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<OrderItem> self(this);
    // The listener keeps a Ref and checks it on each click, so a click after the row is gone does
    // nothing.
    listener_ = button->onClick.AddListener([self] {
        OrderItem* row = self.Get();
        if (row && row->createAction) row->createAction(row->goodId);
    });
}

void OrderItem::OnDestroy() {
    // The id stays -1 when Awake found no button, and then there is nothing to remove.
    if (engine::Button* button = GetComponent<engine::Button>(); button && listener_ >= 0)
        button->onClick.RemoveListener(listener_);
    listener_ = -1;
    createAction = nullptr;
}

void OrderItem::SetData(const std::string& id, std::optional<engine::Sprite> icon, const std::string& countText) {
    goodId = id;
    engine::Transform& t = transform();
    if (t.ChildCount() > 0)
        if (auto* image = t.GetChild(0)->gameObject().GetComponent<engine::Image>()) image->sprite = std::move(icon);
    if (t.ChildCount() > 1)
        if (auto* text = t.GetChild(1)->gameObject().GetComponent<engine::Text>()) text->text = countText;
}
