#pragma once
// The tutorial's overlay over a map scene's UI: the shipped "tutorialmanager" template packed
// into the streaming assets, a root "Canvas" scaled as the map scene's (a blend of width and
// height), the HUD root "ServiceUpManage" with its page layer "FunctionInterface", a main camera
// and the tutorial component itself.
#include <gtest/gtest.h>

#include <string>

#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "startup/assets/PackedContent.h"
#include "support/ShippedContent.h"
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialManager.h"

namespace tutorialtest {

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() {
        engine::Screen::SetSize(1080, 1920);
        auto& canvasObj = engine::SceneObject::Create("Canvas");
        canvasObj.AddComponent<engine::RectTransform>().sizeDelta = {1080, 1920};
        canvasObj.AddComponent<engine::Canvas>();
        auto& scaler = canvasObj.AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.matchWidthOrHeight = 0.5f;
        canvas = &canvasObj;
        auto& hud = engine::SceneObject::Create("ServiceUpManage", &canvasObj.transform());
        Stretch(hud.AddComponent<engine::RectTransform>());
        auto& pagesObj = engine::SceneObject::Create("FunctionInterface", &hud.transform());
        Stretch(pagesObj.AddComponent<engine::RectTransform>());
        pages = &pagesObj;
        auto& cam = engine::SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -20});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 10;
        tutorial = &engine::SceneObject::Create("TutorialManager").AddComponent<Tutorial::TutorialManager>();
        Tutorial::TutorialManager::Instance = engine::Ref<Tutorial::TutorialManager>(tutorial);
        GlobalDataManater::Instance().m_mapId = "1";
    }

    void SetUp() override {
        assettest::Files files;
        files["Blueprints/tutorialmanager.blueprint"] = testsupport::ShippedContent("Blueprints/tutorialmanager.blueprint");
        files["Atlas/ui_goods.atlas"] = testsupport::ShippedContent("Atlas/ui_goods.atlas");
        world.Pack(files, world.Streaming(), true);
        world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
    }

    static void Stretch(engine::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    }

    // A control on the page layer: its anchored position, size and pivot in canvas units.
    engine::SceneObject& Control(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                 engine::Vector2 pivot = {0.5f, 0.5f}, engine::SceneObject* parent = nullptr) {
        auto& o = engine::SceneObject::Create(name, &(parent ? parent : pages)->transform());
        auto& r = o.AddComponent<engine::RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = size;
        r.pivot = pivot;
        o.AddComponent<engine::Image>();
        return o;
    }

    // Makes the overlay as a finger request or a tutorial start does, and lets its load land.
    Tutorial::Dialog& Overlay(bool boxShown = true) {
        tutorial->InitDialog(nullptr, boxShown);
        world.StepUntil([&] { return bool(tutorial->m_dialog); }, 10);
        Tutorial::Dialog* d = tutorial->m_dialog.Get();
        if (!d)
            for (const auto& e : world.Log().Entries()) ADD_FAILURE() << e.text;
        EXPECT_NE(d, nullptr) << "the shipped template made no overlay";
        return *d;
    }

    engine::SceneObject* Node(const std::string& path) const {
        Tutorial::Dialog* d = tutorial->m_dialog.Get();
        engine::Transform* t = d ? d->gameObject().transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    engine::Rect ScreenRectOf(const std::string& path) const {
        engine::SceneObject* o = Node(path);
        return o ? engine::RectTransform::ScreenRectOf(*o) : engine::Rect{};
    }
    static engine::Vector2 Centre(engine::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    // Screen pixels per overlay unit: the overlay is 1080 units across the screen.
    static float Px() { return engine::Screen::Width() / 1080.0f; }

    assettest::PackedWorld world;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* pages = nullptr;
    engine::Camera* camera = nullptr;
    Tutorial::TutorialManager* tutorial = nullptr;
};

}  // namespace tutorialtest
