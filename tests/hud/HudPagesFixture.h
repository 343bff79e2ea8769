#pragma once
// A map's HUD past its first frame with the map built (input on), over the shipped HUD
// content and the map selection templates: a main camera looking straight down on the map, a
// control in the lower left corner of the screen, regions to tap, and pages put into the page
// area by hand, as their openers will.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioMannager.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/hud/HudFixture.h"

namespace hudtest {

// Registers a page type of a later issue for the fixture templates of these tests, unless the
// game registers it itself.
template <class T>
bool RegisterPageForTests(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Add<T>(name);
    return true;
}

std::string PageTemplate(const std::string& root, const std::string& component);

class HudPagesTest : public HudTest {
public:
    using HudTest::Map;
    using HudTest::world;
    ServiceUpManage* hud = nullptr;
    engine::Camera* cam = nullptr;

    HudPagesTest();
    ~HudPagesTest() override;

    // Packs the shipped HUD files, the map selection templates and the extra files, and runs
    // the HUD until its view exists and the map is built.
    void Start(assettest::Files extra = {});

    engine::SceneObject& Region(const std::string& name, engine::Vector3 at, const std::string& tag = "Region");

    engine::Vector2 ScreenOf(engine::Vector3 world) const;
    static constexpr engine::Vector2 kOnControl{100, 100};
    // Ground with nothing on it.
    engine::Vector2 Beside() const;

    void Press(engine::Vector2 at);
    void Release(engine::Vector2 at);
    void Tap(engine::Vector2 down, engine::Vector2 up);

    // A page as its opener leaves it: under the page area, its component in the field.
    template <class T>
    T& Page(const std::string& name) {
        auto& o = engine::SceneObject::Create(name, &hud->FunctionInterfaceTf->transform());
        o.AddComponent<engine::RectTransform>();
        return o.AddComponent<T>();
    }
    int Pages() const;
    engine::Transform* PageAt(int i) const;
    float Alpha() const;

    // Clicks the HUD played (the button sound), over the sound player's sources.
    int Clicks() const;
};

}  // namespace hudtest
