/*
 * Answers input queries by reading the shared InputState. Queries go through State(), which syncs
 * first, so the first query or the frame hook, whichever comes first in a frame, brings in the
 * injected events and later queries see the same result. Key names are turned into codes and then
 * take the same path as codes.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

InputState& State() {
    InputState& s = InputState::Get();
    s.Sync();
    return s;
}

// Returns nullopt after logging an unknown name, which the overloads by name turn into false.
std::optional<KeyCode> Named(std::string_view name) {
    auto k = KeyFromName(name);
    if (!k) Log::Error("unknown key name '" + std::string(name) + "'");
    return k;
}

}  // namespace

bool Input::GetMouseButton(int button) { return State().MouseHeld(button); }
bool Input::GetMouseButtonDown(int button) { return State().MouseDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().MouseUp(button); }

Vector3 Input::MousePosition() {
    Vector2 p = State().MousePosition();
    return {p.x, p.y, 0};
}

Vector2 Input::MouseScrollDelta() { return State().Scroll(); }

int Input::TouchCount() { return static_cast<int>(State().Fingers().size()); }

Touch Input::GetTouch(int index) {
    const auto& f = State().Fingers();
    if (index < 0 || index >= static_cast<int>(f.size())) {
        Log::Error("touch index " + std::to_string(index) + " out of range (" + std::to_string(f.size()) +
                   " touches)");
        return {};
    }
    return f[index].touch;
}

std::vector<Touch> Input::Touches() {
    std::vector<Touch> out;
    for (const auto& f : State().Fingers()) out.push_back(f.touch);
    return out;
}

bool Input::GetKey(KeyCode key) { return State().KeyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return State().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().KeyUp(key); }

bool Input::GetKey(std::string_view name) {
    auto k = Named(name);
    return k && GetKey(*k);
}

bool Input::GetKeyDown(std::string_view name) {
    auto k = Named(name);
    return k && GetKeyDown(*k);
}

bool Input::GetKeyUp(std::string_view name) {
    auto k = Named(name);
    return k && GetKeyUp(*k);
}

const std::string& Input::InputString() { return State().Typed(); }

bool Input::AnyKey() {
    // Button 0 also reads as held while the first finger is down, so a touch counts as a key here.
    InputState& s = State();
    for (int b = 0; b < InputState::kMouseButtons; ++b)
        if (s.MouseHeld(b)) return true;
    // Scans codes by value from 1 up to F12; a key numbered above F12 would go unnoticed, so the
    // bound must follow the enum.
    for (int k = 1; k <= static_cast<int>(KeyCode::F12); ++k)
        if (s.KeyHeld(static_cast<KeyCode>(k))) return true;
    return false;
}

}  // namespace engine
