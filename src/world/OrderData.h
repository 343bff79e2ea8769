#pragma once
// One order slot of a map.
#include <string>

class OrderData {
public:
    std::string sendId;         // the slot's position in the server's list, "0" first
    std::string orderId;        // SceneOrder id
    std::string effectiveTime;  // when the order becomes available, server seconds as sent
    std::string carriageId;     // "0" when built from the map record
    double timeRemaining = 0;   // seconds until available
};
