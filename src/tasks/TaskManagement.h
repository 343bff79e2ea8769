#pragma once
// The task window. It comes with the task screens; until then no window is ever open and
// callers skip it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AccomplishTaskPage;
class EveryDataTaskPane;
class MainTaskPane;

class TaskManagement : public engine::Component {
public:
    engine::Ref<MainTaskPane> mainTaskPane;
    engine::Ref<EveryDataTaskPane> everyDataTaskPane;
    engine::Ref<AccomplishTaskPage> accomplishTask;

    // Starts the fly-in of the current task item's reward.
    void EffectEnter() {}
};
