#pragma once
// The main-task pane of the task window. It comes with the task screens.
#include "engine/core/Component.h"

class MainTaskPane : public engine::Component {
public:
    int GetCurTaskSum() const { return 0; }
    // The answer of "7026": removes the claimed task row.
    void GetTaskReturn() {}
};
