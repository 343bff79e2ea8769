#pragma once
// The argument record of a task event for listeners that follow tasks one by one.
#include <string>

class TaskEventArgs {
public:
    std::string taskID;
    std::string id;
    int amount = 0;
    int coin = 0;
};
