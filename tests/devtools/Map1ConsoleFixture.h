#pragma once
// Map 1 on the screen for the developer console's tests: controls found by scene path, and the
// console's own line sent as a player sends it.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "hud/ServiceUpManage.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace consoletest {

class Map1ConsoleScreen : public map1test::Map1Screen {
protected:
    // The component of the scene object at `path`, or null.
    template <class T>
    static T* At(const std::string& path) {
        engine::SceneObject* o = engine::SceneObject::Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static engine::Button* ButtonAt(const std::string& path) { return At<engine::Button>(path); }
    // On the loaded map with the debug switch on: opens the console through its button, sends
    // its own line (100,000 cash added) and takes in the server's cash push in answer; checks
    // that the line went out as "0000" and that the account and the HUD's cash counter show the
    // new cash. A fatal failure when a step cannot be taken.
    void AddCashThroughConsole(ServiceUpManage& hud);
};

}  // namespace consoletest
