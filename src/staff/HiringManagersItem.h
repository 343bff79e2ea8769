#pragma once
// The item that offers a general manager for hire. It comes with the staff screens; until then
// the shipped item template carries no such component and the opener makes none.
#include "engine/core/Component.h"

class HiringManagersItem : public engine::Component {
public:
    // 0 on the task window, 1 elsewhere.
    int selectId = 0;
};
