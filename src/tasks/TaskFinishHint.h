#pragma once
// The task-finished hint. It comes with the task screens; until then no hint is ever made and
// callers skip it.
#include "engine/core/Component.h"
#include "tasks/TTask.h"

class TaskFinishHint : public engine::Component {
public:
    TTask curTask;

    // Slides the hint out and reports the task's reward as failed.
    void ErrorMoveDes() {}
};
