#pragma once
// The long-press detector on a task row of the limited-time activity: a hold of Ping seconds
// opens the row's award information, a click claims its award. One hold reports at most one
// long press, and the release that ends a reported long press is not also a click, so that
// viewing an award never claims it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerExitHandler.h"
#include "engine/ui/PointerUpHandler.h"

class UILimitGambleTaskGrid;

class UILongPressEvent : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::PointerExitHandler,
                         public engine::PointerClickHandler {
public:
    // Hold time of a long press, in game seconds.
    float Ping = 1;
    // A long press may still be reported during the current hold.
    bool isPress = true;
    bool isDown = false;
    float downTime = 0;
    // The task row on the parent, taken on first use.
    engine::Ref<UILimitGambleTaskGrid> taskgrid;

    void Update() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

private:
    void Report(bool longPress);
    // The current hold reported a long press; its click is swallowed.
    bool longPressed_ = false;
};
