#pragma once
// Reading bus message arguments in the HUD: a missing argument or a wrong type throws, and the
// bus logs the message as a fire error and goes on with its other receivers.
#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hudargs {

inline const std::any& Arg(const std::vector<std::any>& args, size_t i) {
    if (i >= args.size()) throw std::out_of_range("argument " + std::to_string(i) + " is missing");
    return args[i];
}

// Text as senders pass it: a string, or a whole number.
inline std::string Text(const std::any& a) {
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    if (const auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
    if (const auto* l = std::any_cast<int64_t>(&a)) return std::to_string(*l);
    throw std::bad_any_cast();
}

inline double Number(const std::any& a) {
    if (const auto* d = std::any_cast<double>(&a)) return *d;
    if (const auto* f = std::any_cast<float>(&a)) return *f;
    if (const auto* i = std::any_cast<int>(&a)) return *i;
    if (const auto* l = std::any_cast<int64_t>(&a)) return static_cast<double>(*l);
    throw std::bad_any_cast();
}

}  // namespace hudargs
