#pragma once
// One reward record of a main task. Main tasks take their rewards from the "TaskReward" table
// through their reward id; nothing fills these records, readers of an empty list skip.
#include "tasks/MoneyType.h"
#include "tasks/PropType.h"

class TaskReward {
public:
    // A MoneyType value (1 diamonds, 2 cash, 3 gold).
    int moneyType = 0;
    double amount = 0;
    PropType propType = PropType::Money;
};
