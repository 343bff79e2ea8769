/*
 * Tells a hold from a click by a timer and three flags, and passes the result to the task row on
 * the parent. Pressing starts the timer, Update reports once it reaches Ping, and release or exit
 * arms isPress for the next hold.
 */
#include "hud/UILongPressEvent.h"

#include "casino/UILimitGambleTaskGrid.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(UILongPressEvent, FIELD(Ping));

void UILongPressEvent::Update() {
    if (!isDown || !isPress) return;
    downTime += engine::Time::DeltaTime();
    if (downTime < Ping) return;
    isPress = false;
    longPressed_ = true;
    Report(true);
}

void UILongPressEvent::OnPointerDown(const engine::PointerEventData&) {
    isDown = true;
    downTime = 0;
    longPressed_ = false;
}

void UILongPressEvent::OnPointerUp(const engine::PointerEventData&) {
    isPress = true;
    isDown = false;
}

// Leaving the element ends the hold; coming back starts no new one without another press.
void UILongPressEvent::OnPointerExit(const engine::PointerEventData&) {
    isPress = true;
    isDown = false;
}

void UILongPressEvent::OnPointerClick(const engine::PointerEventData&) {
    if (longPressed_) {
        longPressed_ = false;
        return;
    }
    Report(false);
}

void UILongPressEvent::Report(bool longPress) {
    if (!taskgrid) {
        engine::Transform* parent = transform().Parent();
        if (parent) taskgrid = parent->gameObject().GetComponent<UILimitGambleTaskGrid>();
    }
    UILimitGambleTaskGrid* row = taskgrid.Get();
    // The row with gridID 1 answers neither a hold nor a click.
    if (!row || row->gridID == 1) return;
    if (longPress)
        row->ShowAwardInfo();
    else
        row->GetAwardBtnClick();
}
