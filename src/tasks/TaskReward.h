#pragma once
// One reward of a main task: its money type (MoneyType: 1 diamonds, 2 cash, 3 gold) and amount.
class TaskReward {
public:
    int moneyType = 0;
    double amount = 0;
};
