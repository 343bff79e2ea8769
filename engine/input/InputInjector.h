#pragma once
// Feeds input to the engine for tests and headless runs. Everything injected between two
// frames (or during one) is applied, in order, at the start of the next frame; pressing and
// releasing before the same frame makes a one-frame tap. Input injected while no engine runs
// is dropped with a log line.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputInjector {
public:
    // Mouse buttons 0 (left, the primary pointer), 1 (right) and 2 (middle).
    static void PointerDown(Vector2 position, int button = 0);
    static void PointerUp(Vector2 position, int button = 0);
    static void PointerMove(Vector2 position);
    static void Scroll(Vector2 delta);

    static void TouchBegin(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchEnd(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // By name; an unknown name is logged and ignored.
    static void KeyDown(std::string_view name);
    static void KeyUp(std::string_view name);

    // Types the text (UTF-8) as a keyboard would, character by character; '\b' and '\n' in it
    // stand for the backspace and return keys. Bytes that are no UTF-8 are logged and left out.
    static void TypeText(std::string_view utf8);

    // Forgets pending input and releases everything held, from the next frame on.
    static void Reset();
};

}  // namespace engine
