#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameEvents.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "support/BusRecorder.h"
#include "tasks/tutorial/OverlayFixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using tutorialtest::OverlayTest;
using UiRect = Tutorial::TutorialManager::UiRect;

class Lookups : public OverlayTest {
protected:
    // The control's centre and size in overlay units, from where it shows on screen.
    static UiRect Expected(const SceneObject& o) {
        const engine::Rect r = engine::RectTransform::ScreenRectOf(o);
        const float px = Px();
        return {(r.x + r.width / 2 - engine::Screen::Width() / 2.0f) / px,
                (r.y + r.height / 2 - engine::Screen::Height() / 2.0f) / px, r.width / px, r.height / px};
    }
    static void ExpectRect(UiRect got, UiRect want) {
        EXPECT_NEAR(got.x, want.x, 0.5f);
        EXPECT_NEAR(got.y, want.y, 0.5f);
        EXPECT_NEAR(got.z, want.z, 0.5f);
        EXPECT_NEAR(got.w, want.w, 0.5f);
    }
};

// Rectangles in overlay units, whatever the control's pivot, the screen or where it hangs.
TEST_F(Lookups, RectanglesOfControlsByPathChildAndClass) {
    struct Screen {
        int w, h;
    } screens[] = {{1080, 1920}, {1080, 2340}, {1440, 2560}};
    for (Screen s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Screen::SetSize(s.w, s.h);
        auto& page = Control("OrderInterface(Clone)", {0, 100}, {900, 1200});
        auto& send = Control("SendButton", {120, -400}, {260, 90}, {0, 1}, &page);
        auto& items = Control("Items", {0, 200}, {800, 200}, {0.5f, 0.5f}, &page);
        Control("Item0", {-250, 0}, {150, 150}, {0.5f, 0.5f}, &items);
        auto& item1 = Control("Item1", {0, 0}, {150, 150}, {1, 0}, &items);
        ExpectRect(tutorial->GetUIItem("FunctionInterface/OrderInterface(Clone)/SendButton"), Expected(send));
        ExpectRect(tutorial->GetUIItemChild("FunctionInterface/OrderInterface(Clone)/Items", 1), Expected(item1));

        // The n-th active component of a class under the page layer, or a child of it.
        auto& first = Control("Box0", {-300, -600}, {120, 120}, {0.5f, 0.5f}, &page);
        first.AddComponent<engine::Button>();
        auto& hidden = Control("Box1", {0, -600}, {120, 120}, {0.5f, 0.5f}, &page);
        hidden.AddComponent<engine::Button>();
        hidden.SetActive(false);
        auto& second = Control("Box2", {300, -600}, {120, 120}, {0.5f, 0.5f}, &page);
        second.AddComponent<engine::Button>();
        auto& buy = Control("buyButton", {0, -40}, {100, 40}, {0.5f, 0}, &second);
        ExpectRect(tutorial->GetUIItem("Button", 0, ""), Expected(first));
        ExpectRect(tutorial->GetUIItem("Button", 1, ""), Expected(second));
        ExpectRect(tutorial->GetUIItem("Button", 1, "buyButton"), Expected(buy));
        SceneObject::DestroyImmediate(&page);
    }
}

// A missing control is logged and yields none or the zero rectangle.
TEST_F(Lookups, MissingControlsAreLoggedAndGiveTheZeroRectangle) {
    auto& page = Control("CardView(Clone)", {0, 0}, {600, 600});
    Control("Only", {0, 0}, {10, 10}, {0.5f, 0.5f}, &page);
    auto& button = Control("Box", {0, 0}, {10, 10}, {0.5f, 0.5f}, &page);
    button.AddComponent<engine::Button>();
    struct Case {
        const char* what;
        std::function<UiRect()> call;
        const char* line;
        engine::LogLevel level;
    } cases[] = {
        {"path", [&] { return tutorial->GetUIItem("FunctionInterface/CardView(Clone)/GetDebris"); },
         "could not find UI path:FunctionInterface/CardView(Clone)/GetDebris", engine::LogLevel::Warning},
        {"child index", [&] { return tutorial->GetUIItemChild("FunctionInterface/CardView(Clone)", 2); },
         "could not found ui item:FunctionInterface/CardView(Clone) child2", engine::LogLevel::Error},
        {"child of a missing path", [&] { return tutorial->GetUIItemChild("FunctionInterface/Nope", 0); },
         "could not found ui item:FunctionInterface/Nope child0", engine::LogLevel::Error},
        {"class index", [&] { return tutorial->GetUIItem("Button", 1, ""); }, "could not found Component:Button",
         engine::LogLevel::Error},
        {"class not known", [&] { return tutorial->GetUIItem("NoSuchClass", 0, ""); },
         "could not found Component:NoSuchClass", engine::LogLevel::Error},
        {"class child", [&] { return tutorial->GetUIItem("Button", 0, "buyButton"); },
         "could not found Component:Button child:buyButton", engine::LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Log().Clear();
        EXPECT_EQ(c.call(), UiRect{});
        bool found = false;
        for (const auto& e : world.Log().Entries()) found = found || (e.text == c.line && e.level == c.level);
        EXPECT_TRUE(found) << c.line;
    }
    EXPECT_FALSE(tutorial->GetUI("FunctionInterface/Missing"));
    EXPECT_EQ(tutorial->GetUIRect({}), UiRect{});
    // The zero rectangle collapses the cut-out at the centre of the screen.
    Overlay(true);
    tutorial->SetMask(tutorial->GetUIItem("FunctionInterface/Missing"), true, true, 0.5f);
    const Vector2 finger = Centre(ScreenRectOf("Panel_mask/Image_touch"));
    EXPECT_NEAR(finger.x, engine::Screen::Width() / 2.0f, 0.5f);
    EXPECT_NEAR(finger.y, engine::Screen::Height() / 2.0f, 0.5f);
}

// Per frame: a press ends the one-shot states it finds armed; a press while the finger waits
// for it hides the finger unless the chain's next row ends a side tutorial.
TEST_F(Lookups, APressClearsTheArmedPointerStates) {
    auto& button = Control("Box", {0, 0}, {100, 100});
    for (const char* next : {"", "5", "0"}) {
        SCOPED_TRACE(next);
        tutorial->m_nextTutorialId = next;
        tutorial->ShowFinger(Ref<SceneObject>(&button), {}, true, -100, true);
        world.StepUntil([&] { return bool(tutorial->m_dialog); }, 10);
        world.Seconds(0.4);
        ASSERT_TRUE(tutorial->AutoHideFingerByClick);
        tutorial->StopFollowByClick = true;
        world.Step(3);
        EXPECT_TRUE(tutorial->IsShowingFinger);  // no press yet
        engine::InputInjector::PointerDown({10, 10});
        world.Step();
        EXPECT_FALSE(tutorial->AutoHideFingerByClick);
        EXPECT_FALSE(tutorial->StopFollowByClick);
        EXPECT_FALSE(tutorial->IsShowingFinger);
        EXPECT_FALSE(tutorial->m_fingerTf->ActiveSelf());
        engine::InputInjector::PointerUp({10, 10});
        world.Step();
    }
    // A touch going down is a press too.
    tutorial->ShowFinger(Ref<SceneObject>(&button), {}, true, -100, true);
    world.Seconds(0.4);
    engine::InputInjector::TouchBegin(0, {10, 10});
    world.Step();
    EXPECT_FALSE(tutorial->IsShowingFinger);
    engine::InputInjector::TouchEnd(0, {10, 10});
    world.Step();
}

// A side tutorial's last row waits for the press with the finger armed: that press ends the
// side tutorial instead of only hiding the finger.
TEST_F(Lookups, APressOnASideChainsLastRowEndsIt) {
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialFinish2};
    auto& button = Control("Box", {0, 0}, {100, 100});
    Overlay(true);
    Tutorial::TutorialManager::IsTutorial = true;
    tutorial->m_curTutorialId = "201";
    tutorial->m_nextTutorialId = "-1";
    tutorial->ShowFinger(Ref<SceneObject>(&button), {}, true, -100, true);
    world.Seconds(0.4);
    ASSERT_TRUE(tutorial->AutoHideFingerByClick);
    engine::InputInjector::PointerDown({10, 10});
    world.Step();
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialFinish2), 1u);
    EXPECT_FALSE(Tutorial::TutorialManager::IsTutorial);
    EXPECT_FALSE(tutorial->IsShowingFinger);
    EXPECT_FALSE(tutorial->AutoHideFingerByClick);
    world.Step();
    EXPECT_FALSE(tutorial->m_dialog);
    engine::InputInjector::PointerUp({10, 10});
}

class BrokenTemplate : public OverlayTest {
protected:
    void SetUp() override {
        // Packed as a folder bundle, as a download could bring it, past the packer's page check.
        assettest::Files files;
        files["Blueprints/tutorialmanager/tutorialmanager.blueprint"] =
            R"({"kind": "template", "root": {"name": "tutorialmanager", "layer": "UI",
                "components": [{"type": "RectTransform"}],
                "children": [{"name": "Panel_mask", "components": [{"type": "RectTransform"}]}]}})";
        world.Pack(files, world.Streaming(), true);
        world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
    }
};

// A template without the dialog component makes no overlay and never calls back; the mask
// and finger calls after it change nothing.
TEST_F(BrokenTemplate, WithoutADialogNoOverlayIsKept) {
    int called = 0;
    tutorial->InitDialog([&] { ++called; }, true);
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains("has no Dialog"); }, 10));
    world.Step();
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(tutorial->m_dialog);
    EXPECT_EQ(SceneObject::Find("tutorialmanager(Clone)"), nullptr);
    auto& button = Control("Box", {0, 0}, {100, 100});
    tutorial->ShowFinger(Ref<SceneObject>(&button), {}, false, 0, true);
    world.Step(3);
    EXPECT_FALSE(tutorial->m_fingerTf);
    tutorial->SetMask({0, 0, 10, 10}, true, true, 1);
    tutorial->HideFinger();
    EXPECT_FALSE(tutorial->IsShowingFinger);
}

}  // namespace
