#pragma once
// The achievement page of the task window. It comes with the task screens; until then no page
// of this kind is ever open and callers skip it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TaskMessageItem;

class AccomplishTaskPage : public engine::Component {
public:
    // The current row.
    engine::Ref<TaskMessageItem> GetItem;

    void GroupTaskRefresh() {}
    void CurGroupTaskRefresh() {}
    void EffectEnter() {}
    void SetStarRedNoActive() {}
    // Called by the task window on tab changes and by a row whose claim completed.
    void SetEffectState(bool isActive) { (void)isActive; }
    void OverallProgressUpdate() {}
};
