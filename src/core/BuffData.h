#pragma once
// A running timed buff: its id and the seconds it has left.
#include <string>

class BuffData {
public:
    std::string Id;
    // A double, not a float: it holds every whole second a server stamp can give exactly (a
    // float loses whole seconds past 16.7 million) and the half seconds the map's tick takes off.
    double Seconds = 0;

    BuffData() = default;
    // From the expiry as text in server seconds: the seconds left at the last server time
    // received, counted in whole seconds.
    BuffData(std::string i, const std::string& t);
    BuffData(std::string i, double s) : Id(std::move(i)), Seconds(s) {}
};
