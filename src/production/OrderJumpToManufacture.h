#pragma once
// A pending jump from an order to the manufacture window. The production screens fill it;
// the HUD starts with an empty one.
#include <string>

class OrderJumpToManufacture {
public:
    std::string areaName;
    std::string goodsId;
};
