/*
 * Translates between key codes and their text names through one table indexed by the code's
 * numeric value, so both directions agree.
 */
#include "engine/input/KeyCode.h"

#include <iterator>
#include <string>

#include "engine/core/Strings.h"

namespace engine {
namespace {

// Must follow the order of KeyCode exactly; the assertion below catches a changed count but not
// two swapped entries.
constexpr std::string_view kNames[] = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "backspace", "tab", "delete",
    "up", "down", "left", "right",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
static_assert(std::size(kNames) == static_cast<size_t>(KeyCode::F12) + 1, "a name for every key");

}  // namespace

std::string_view KeyName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::string lower = AsciiLower(name);
    // Starts at 1 so that None is not found; "F1" has become "f1" before it is compared.
    for (size_t i = 1; i < std::size(kNames); ++i)
        if (kNames[i] == lower) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
