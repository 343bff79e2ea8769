#pragma once
// The pending jump from an order to a product's recipe: the material popup arms it, the next
// manufacture window points at the product and clears it when it closes. The HUD holds one
// for the life of the map scene.
#include <string>

class OrderJumpToManufacture {
public:
    bool isJumpTo = false;
    // The material id of the product to point at.
    std::string productId;

    void Initialize() {
        isJumpTo = false;
        productId.clear();
    }
};
