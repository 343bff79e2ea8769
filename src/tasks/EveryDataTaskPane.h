#pragma once
// The daily-task pane of the task window. It comes with the task screens.
#include "engine/core/Component.h"

class EveryDataTaskPane : public engine::Component {
public:
    // The answers of "7030" and "7031".
    void GetAwardReturn() {}
    void DailyRewardReturn(bool isGet) { (void)isGet; }
    // The diamond fly-in of the activity reward.
    void EffectEnter() {}
};
