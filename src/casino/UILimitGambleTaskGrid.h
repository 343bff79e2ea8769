#pragma once
// A task row of the limited-time activity. It comes with the activity screens; until then its
// award operations do nothing. They are virtual so that the row can be stood in for.
#include "engine/core/Component.h"

class UILimitGambleTaskGrid : public engine::Component {
public:
    // 1-based position in the task list; the first row takes no long press or click.
    int gridID = 0;

    virtual void ShowAwardInfo() {}
    virtual void GetAwardBtnClick() {}
};
