#pragma once
// A target for the hot-patch layer: generic methods with fixed results of their own, called
// once when it is created.
#include <string>

#include "engine/core/Component.h"

class Template : public engine::Component {
public:
    void Awake() override;

    template <class T>
    void Test(const T&) {}
    // Leaves refValue, sets value to the empty value of T and iV to 1000; returns the empty
    // value of T.
    template <class T>
    T TestResult(T& refValue, T& value, int& iV) {
        (void)refValue;
        value = T{};
        iV = 1000;
        return T{};
    }
};
