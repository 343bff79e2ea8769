/*
 * Turns simulated pointer, touch, key and text input into events and appends them to the
 * InputState queue. Buttons and key codes are checked and key names resolved before queueing,
 * while touch ids pass unchecked and are matched to live fingers when the events are applied.
 * Queued events take effect only when InputState promotes them, whereas Reset() drops the waiting
 * ones at once.
 */
#include "engine/input/InputInjector.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

using Kind = InputState::Kind;

void Queue(Kind kind, int code, Vector2 position = {}) { InputState::Get().Queue({kind, code, position}); }

// InputState::Apply() indexes its button arrays with this code unchecked, so a bad number must be
// stopped here.
bool ValidButton(int button) {
    if (button >= 0 && button < InputState::kMouseButtons) return true;
    Log::Error("no mouse button " + std::to_string(button));
    return false;
}

bool ValidKey(KeyCode key) {
    if (key != KeyCode::None && !KeyName(key).empty()) return true;
    Log::Error("no key code " + std::to_string(static_cast<int>(key)));
    return false;
}

void QueueKey(Kind kind, std::string_view name) {
    auto k = KeyFromName(name);
    if (!k) {
        Log::Error("unknown key name '" + std::string(name) + "'");
        return;
    }
    Queue(kind, static_cast<int>(*k));
}

}  // namespace

void InputInjector::PointerDown(Vector2 position, int button) {
    if (ValidButton(button)) Queue(Kind::MouseDown, button, position);
}

void InputInjector::PointerUp(Vector2 position, int button) {
    if (ValidButton(button)) Queue(Kind::MouseUp, button, position);
}

void InputInjector::PointerMove(Vector2 position) { Queue(Kind::MouseMove, 0, position); }
void InputInjector::Scroll(Vector2 delta) { Queue(Kind::Scroll, 0, delta); }

void InputInjector::TouchBegin(int fingerId, Vector2 position) { Queue(Kind::TouchBegin, fingerId, position); }
void InputInjector::TouchMove(int fingerId, Vector2 position) { Queue(Kind::TouchMove, fingerId, position); }
void InputInjector::TouchEnd(int fingerId, Vector2 position) { Queue(Kind::TouchEnd, fingerId, position); }
void InputInjector::TouchCancel(int fingerId) { Queue(Kind::TouchCancel, fingerId); }

void InputInjector::KeyDown(KeyCode key) {
    if (ValidKey(key)) Queue(Kind::KeyDown, static_cast<int>(key));
}

void InputInjector::KeyUp(KeyCode key) {
    if (ValidKey(key)) Queue(Kind::KeyUp, static_cast<int>(key));
}

void InputInjector::KeyDown(std::string_view name) { QueueKey(Kind::KeyDown, name); }
void InputInjector::KeyUp(std::string_view name) { QueueKey(Kind::KeyUp, name); }

void InputInjector::TypeText(std::string_view s) {
    size_t bad = 0;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of bytes that follow: 0xC3 >> 5 is 6, so one
        // follows. A stray continuation byte such as 0xA9 matches no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29
            // = 0xE9.
            c = (c << 6) | (n & 0x3F);
        }
        // Only one byte is skipped, so decoding resumes at the next: in C3 41 the C3 is dropped
        // and the 41 still types A.
        if (!ok) {
            ++bad;
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        Queue(Kind::Character, static_cast<int>(c));
    }
    if (bad > 0) Log::Warning("typed text holds " + std::to_string(bad) + " bytes that are no UTF-8: left out");
}

void InputInjector::Reset() { InputState::Get().Reset(); }

}  // namespace engine
