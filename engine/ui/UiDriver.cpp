/*
 * Acts for the player in two ways: ClickButton finds a button by path and invokes its listeners
 * directly, while Tap sends a press and release through the injected input.
 */
#include "engine/ui/UiDriver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"

namespace engine {

bool UiDriver::ClickButton(std::string_view path) {
    std::string what = "click on '" + std::string(path) + "'";
    SceneObject* o = SceneObject::Find(path);
    if (!o) {
        Log::Warning(what + " failed: no active object there");
        return false;
    }
    Button* b = o->GetComponent<Button>();
    if (!b) {
        Log::Warning(what + " failed: no button there");
        return false;
    }
    if (!b->IsUsable()) {
        Log::Info(what + " ignored: the button is disabled or not interactable");
        return false;
    }
    // Invoke lets a listener's exception through to its caller, so it runs inside Engine::Guard.
    Engine::Guard("click", b, [&] { b->onClick.Invoke(); });
    return true;
}

void UiDriver::Tap(Vector2 p) {
    InputInjector::PointerDown(p);
    InputInjector::PointerUp(p);
}

}  // namespace engine
