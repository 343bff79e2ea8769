#pragma once
// Keys by code, and their names as input queries and injections take them ("a", "space",
// "left shift", "f1").
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The key's name; empty for None.
std::string_view KeyName(KeyCode key);
// The key of a name, ignoring letter case; nothing for an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
