#pragma once
// Tagged lines in the engine log: a level prefix and colour markup for the log console.
// V and D write nothing.
#include <string_view>

class LogUtil {
public:
    static void V(std::string_view) {}
    static void D(std::string_view) {}
    static void I(std::string_view msg);
    static void U(std::string_view msg);
    static void W(std::string_view msg);
    static void E(std::string_view msg);
};
