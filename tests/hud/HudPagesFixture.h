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

inline std::string PageTemplate(const std::string& root, const std::string& component) {
    return R"({"kind": "template", "root": {"name": ")" + root +
           R"(", "components": [{"type": "RectTransform"}, {"type": ")" + component + R"("}]}})";
}

class HudPagesTest : public HudTest {
public:
    using HudTest::Map;
    using HudTest::world;
    ServiceUpManage* hud = nullptr;
    engine::Camera* cam = nullptr;

    ~HudPagesTest() override { Tutorial::TutorialManager::IsTutorial = false; }

    // Packs the shipped HUD files, the map selection templates and the extra files, and runs
    // the HUD until its view exists and the map is built.
    void Start(assettest::Files extra = {}) {
        assettest::Files files = ShippedHudFiles();
        for (const char* t : {"Blueprints/selectmapproperty.blueprint", "Blueprints/SelectMapItem.blueprint"})
            files[t] = testsupport::ShippedContent(t);
        for (auto& [path, text] : extra) files[path] = text;
        PackHud(files);
        hud = &MakeHud();
        world.Step();
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface) && hud->arrowshotAudio && hud->earningsSumTextPre; }));
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
        world.Step();

        engine::Screen::SetSize(1080, 1920);
        cam = engine::Camera::Main();
        cam->transform().SetPosition({0, 50, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        cam->orthographic = true;
        cam->orthographicSize = 20;
        // A control in the lower left corner.
        canvas->gameObject().AddComponent<engine::GraphicRaycaster>();
        auto& control = engine::SceneObject::Create("Control", &canvas->transform());
        auto& rt = control.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {200, 200};
        control.AddComponent<engine::Image>();
        if (engine::Layers::NameToLayer("Region") < 0) engine::Layers::Define(9, "Region");
    }

    engine::SceneObject& Region(const std::string& name, engine::Vector3 at, const std::string& tag = "Region") {
        auto& o = engine::SceneObject::Create(name);
        o.SetTag(tag);
        o.SetLayer(engine::Layers::NameToLayer("Region"));
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().size = {4, 1, 4};
        return o;
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 p = cam->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static constexpr engine::Vector2 kOnControl{100, 100};
    // Ground with nothing on it.
    engine::Vector2 Beside() const { return ScreenOf({-6, 0, 6}); }

    void Press(engine::Vector2 at) {
        engine::InputInjector::PointerDown(at);
        world.Step();
    }
    void Release(engine::Vector2 at) {
        engine::InputInjector::PointerMove(at);
        engine::InputInjector::PointerUp(at);
        world.Step();
    }
    void Tap(engine::Vector2 down, engine::Vector2 up) {
        Press(down);
        Release(up);
    }

    // A page as its opener leaves it: under the page area, its component in the field.
    template <class T>
    T& Page(const std::string& name) {
        auto& o = engine::SceneObject::Create(name, &hud->FunctionInterfaceTf->transform());
        o.AddComponent<engine::RectTransform>();
        return o.AddComponent<T>();
    }
    int Pages() const { return hud->FunctionInterfaceTf->transform().ChildCount(); }
    engine::Transform* PageAt(int i) const { return hud->FunctionInterfaceTf->transform().GetChild(i); }
    float Alpha() const { return hud->canvasGroup->alpha; }

    // Clicks the HUD played (the button sound), over the sound player's sources.
    int Clicks() const {
        AudioMannager* audio = AudioMannager::_instacne.Get();
        if (!audio) return 0;
        int n = 0;
        for (const auto& s : audio->audioSourceList)
            if (s && s->isPlaying() && s->clip() == hud->arrowshotAudio) ++n;
        return n;
    }
};

}  // namespace hudtest
