#pragma once
// An entry of the facilities window: an area group (the regions of one kind, such as a
// series of rooms, count as one) with how many of its regions the layout has and how many
// are built or under construction.
#include <string>

class PageData {
public:
    std::string areaName;
    int buildSum = 0;
    int buildMaxSum = 0;
};
