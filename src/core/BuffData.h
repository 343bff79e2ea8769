#pragma once
// A running timed buff: its id and the seconds it has left.
#include <string>

class BuffData {
public:
    std::string Id;
    float Seconds = 0;

    BuffData() = default;
    // From the expiry as text in server seconds: the seconds left at the last server time
    // received, counted in whole seconds.
    BuffData(std::string i, const std::string& t);
    BuffData(std::string i, float s) : Id(std::move(i)), Seconds(s) {}
};
