#pragma once
// Map 1 on the screen for the facility tests: taps through the engine's input and the point
// of the screen where a region is hit and no control covers it.
#include <optional>
#include <string>

#include "core/GameEvents.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "support/BusRecorder.h"
#include "tests/world/Map1Fixture.h"

namespace map1test {

class Map1Screen : public Map1World {
protected:
    ~Map1Screen() override {
        ServiceUpManage::instance.Reset();
        UiMainInterface::instance.Reset();
    }
    // Logs in over the scripted server and loads map 1 on a phone-sized screen; the HUD once it
    // takes taps, or null.
    ServiceUpManage* LoadScreen() {
        engine::Screen::SetSize(1080, 1920);
        server.Reply("703d", {{"a00a", "28733", "0", "0"}});
        testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
        if (!LoadMap1(bus)) return nullptr;
        ServiceUpManage* hud = nullptr;
        if (!world.StepUntil([&] {
                hud = ServiceUpManage::instance.Get();
                return hud && hud->uiMainInterface && hud->isKeyDown;
            }, 10))
            return nullptr;
        world.Step(3);
        return hud;
    }
    void Tap(engine::Vector2 at) {
        engine::InputInjector::PointerMove(at);
        engine::InputInjector::PointerDown(at);
        world.Step();
        engine::InputInjector::PointerUp(at);
        world.Step();
    }
    // The first point of a grid over the screen where the region is hit and no control covers it.
    std::optional<engine::Vector2> RegionOnScreen(const std::string& name) {
        engine::Camera* cam = engine::Camera::Main();
        if (!cam) return std::nullopt;
        const int mask = engine::Layers::GetMask("Region", "Water", "CarAndBoat");
        for (float y = 200; y <= 1800; y += 40)
            for (float x = 40; x <= 1040; x += 40) {
                const auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vector2{x, y}), 1000, mask);
                if (!hit || !hit->object || hit->object->Name() != name) continue;
                engine::InputInjector::PointerMove({x, y});
                world.Step();
                if (!engine::EventSystem::IsPointerOverUI()) return engine::Vector2{x, y};
            }
        return std::nullopt;
    }
};

}  // namespace map1test
