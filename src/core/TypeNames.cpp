/*
 * Turns the mangled name in a std::type_info into a readable one, falling back to the raw name
 * when demangling fails.
 */
#include "core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string TypeNames::Of(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status != 0 || !demangled) return type.name();
    return demangled.get();
}

std::string TypeNames::Simple(const std::type_info& type) {
    std::string full = Of(type);
    // Cut at the last "::" outside template arguments.
    int depth = 0;
    size_t start = 0;
    // Depth keeps scopes within template arguments out: "a::B<c::D>" gives "B<c::D>", and a name
    // without "::" stays whole.
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}
