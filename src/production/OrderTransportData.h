#pragma once
// One truck trip of the order board. A new record carries no truck and no slot.
#include <string>

class OrderTransportData {
public:
    std::string transportId;  // truck number
    std::string sendId;       // order slot whose order the truck carries
    float finishTime = 0;     // seconds until arrival
    bool isInTransit = false;

    OrderTransportData() {}
};
