#pragma once
// The one reward request the HUD holds for sending again after a reconnection.
#include <string>

class ResendSendSave {
public:
    // The request id as sent ("7051"); empty while nothing is held.
    std::string sendType;
    // The reward argument as sent.
    std::string sendParameter;
    // The area of a construction speed-up; empty otherwise.
    std::string sendAreaId;
};
