#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tasks/tutorial/OverlayFixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using tutorialtest::OverlayTest;

class FingerService : public OverlayTest {
protected:
    SceneObject* Finger() const { return tutorial->m_fingerTf.Get(); }
    Vector2 FingerOnScreen() const {
        const engine::Vector3 p = Finger()->GetComponent<engine::RectTransform>()->PivotWorldPosition();
        return {p.x, p.y};
    }
    void Ask(SceneObject& item, SceneObject* parent, bool autoHide, int order, bool show = true) {
        tutorial->ShowFinger(Ref<SceneObject>(&item), Ref<SceneObject>(parent), autoHide, order, show);
        world.StepUntil([&] { return bool(tutorial->m_dialog); }, 10);
    }
    void Tap() {
        engine::InputInjector::PointerDown({5, 5});
        world.Step();
        engine::InputInjector::PointerUp({5, 5});
        world.Step();
    }
};

// Pages ask with show false, and the finger shows only on map 1: neither makes an overlay or
// says a finger shows.
TEST_F(FingerService, RequestsThatShowNothing) {
    struct Case {
        const char* map;
        bool show;
    } cases[] = {{"1", false}, {"2", true}, {"2", false}, {"101", true}};
    auto& button = Control("TaskButton", {100, 100}, {120, 120});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + (c.show ? " show" : " no show"));
        GlobalDataManater::Instance().m_mapId = c.map;
        tutorial->ShowFinger(Ref<SceneObject>(&button), {}, true, -100, c.show);
        world.Step(3);
        EXPECT_FALSE(tutorial->IsShowingFinger);
        EXPECT_FALSE(tutorial->m_dialog);
        EXPECT_FALSE(Tutorial::TutorialManager::FingerShowing());
    }
}

// A finger asked for on map 1 gets an overlay without the dialog box and without a visible
// mask, and taps on its control; across screen sizes and draw orders.
TEST_F(FingerService, ShowsAtTheControlWithItsOwnDrawOrder) {
    struct Case {
        int w, h;
        int order;
        bool ownOrder;
    } cases[] = {{1080, 1920, -100, false}, {1080, 2340, 0, true}, {720, 1280, 5, true}, {1536, 2048, -99, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " order " + std::to_string(c.order));
        engine::Screen::SetSize(c.w, c.h);
        auto& button = Control("Button", {-250, 300}, {140, 100}, {0, 0});
        Ask(button, nullptr, false, c.order);
        ASSERT_TRUE(Finger());
        EXPECT_TRUE(tutorial->IsShowingFinger);
        EXPECT_TRUE(Tutorial::TutorialManager::FingerShowing());
        EXPECT_FALSE(Node("Dialog")->ActiveSelf());
        EXPECT_TRUE(tutorial->m_dialog->gameObject().ActiveSelf());
        EXPECT_TRUE(Finger()->ActiveSelf());
        const Vector2 want = Centre(engine::RectTransform::ScreenRectOf(button));
        EXPECT_NEAR(FingerOnScreen().x, want.x, 0.5f);
        EXPECT_NEAR(FingerOnScreen().y, want.y, 0.5f);
        for (const char* bar : {"Image_left", "Image_right", "Image_up", "Image_down"}) {
            const engine::Rect r = ScreenRectOf(std::string("Panel_mask/") + bar);
            EXPECT_NEAR(r.width * r.height, 0, 0.5f) << bar;
        }
        engine::Canvas* own = Finger()->GetComponent<engine::Canvas>();
        ASSERT_EQ(own != nullptr, c.ownOrder);
        if (own) {
            EXPECT_TRUE(own->overrideSorting);
            EXPECT_EQ(own->sortingOrder, c.order);
        }
        tutorial->HideFinger();
        EXPECT_FALSE(Finger()->ActiveSelf());
        EXPECT_EQ(Finger()->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_FALSE(tutorial->IsShowingFinger);
        SceneObject::DestroyImmediate(&button);
    }
}

// With a parent the finger hangs under that element and moves with it; hiding puts it back
// under the mask panel where it showed, at scale 1.
TEST_F(FingerService, AttachedToAPageElementItMovesWithIt) {
    auto& panel = Control("GoodsProperty(Clone)", {0, -200}, {800, 600});
    auto& up = Control("UpButton", {200, 100}, {160, 80}, {0.5f, 0.5f}, &panel);
    Ask(up, &panel, true, -100);
    ASSERT_TRUE(Finger());
    EXPECT_EQ(Finger()->transform().Parent(), &panel.transform());
    const Vector2 before = FingerOnScreen();
    const Vector2 want = Centre(engine::RectTransform::ScreenRectOf(up));
    EXPECT_NEAR(before.x, want.x, 0.5f);
    EXPECT_NEAR(before.y, want.y, 0.5f);
    panel.GetComponent<engine::RectTransform>()->anchoredPosition = {100, -150};
    EXPECT_NEAR(FingerOnScreen().x - before.x, 100 * engine::RectTransform::ScaleOf(panel), 0.5f);
    EXPECT_NEAR(FingerOnScreen().y - before.y, 50 * engine::RectTransform::ScaleOf(panel), 0.5f);
    Finger()->transform().SetLocalScale({2, 2, 2});
    const Vector2 shown = FingerOnScreen();
    tutorial->HideFinger();
    EXPECT_EQ(Finger()->transform().Parent(), &Node("Panel_mask")->transform());
    EXPECT_NEAR(FingerOnScreen().x, shown.x, 0.5f);
    EXPECT_NEAR(FingerOnScreen().y, shown.y, 0.5f);
    EXPECT_EQ(Finger()->transform().LocalScale(), engine::Vector3(1, 1, 1));
    // The overlay's end takes the finger along, wherever it hangs.
    Ask(up, &panel, false, -100);
    ASSERT_EQ(Finger()->transform().Parent(), &panel.transform());
    Ref<SceneObject> finger(Finger());
    tutorial->DestroyOverlay();
    world.Step();
    EXPECT_FALSE(finger);
    EXPECT_FALSE(tutorial->m_dialog);
}

// Auto-hide is armed 0.3 s of game time after the finger shows: a tap before that, or any tap
// while the game is paused, leaves it; a tap after hides it. Without auto-hide no tap does.
TEST_F(FingerService, AutoHideArmsAfterAFewTenthsOfGameTime) {
    struct Case {
        const char* what;
        bool autoHide;
        float timeScale;
        double wait;
        bool hidden;
    } cases[] = {
        {"auto-hide, tap at once", true, 1, 0.0, false},
        {"auto-hide, tap after 0.2 s", true, 1, 0.2, false},
        {"auto-hide, tap after 0.35 s", true, 1, 0.35, true},
        {"auto-hide, paused for 2 s", true, 0, 2.0, false},
        {"no auto-hide, tap after 1 s", false, 1, 1.0, false},
    };
    auto& button = Control("Button", {0, 0}, {100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ask(button, nullptr, c.autoHide, -100);
        ASSERT_TRUE(Finger()->ActiveSelf());
        engine::Time::SetTimeScale(c.timeScale);
        world.Seconds(c.wait);
        Tap();
        EXPECT_EQ(!Finger()->ActiveSelf(), c.hidden);
        EXPECT_EQ(!tutorial->IsShowingFinger, c.hidden);
        EXPECT_FALSE(tutorial->AutoHideFingerByClick && c.hidden);
        engine::Time::SetTimeScale(1);
        tutorial->HideFinger();
        world.Seconds(0.5);
        tutorial->AutoHideFingerByClick = false;
    }
}

// A second request re-arms auto-hide from its own start, so an earlier request's timer does
// not arm the later one's finger early.
TEST_F(FingerService, ANewRequestRestartsTheAutoHideDelay) {
    auto& button = Control("Button", {0, 0}, {100, 100});
    Ask(button, nullptr, true, -100);
    world.Seconds(0.2);
    Ask(button, nullptr, true, -100);
    world.Seconds(0.2);
    EXPECT_FALSE(tutorial->AutoHideFingerByClick);
    world.Seconds(0.15);
    EXPECT_TRUE(tutorial->AutoHideFingerByClick);
}

TEST_F(FingerService, HideWithoutAnOverlayOnlyClearsTheFlags) {
    auto& node = SceneObject::Create("Guest");
    tutorial->IsShowingFinger = true;
    tutorial->m_showFingerTf = Ref<SceneObject>(&node);
    tutorial->HideFinger();
    EXPECT_FALSE(tutorial->IsShowingFinger);
    EXPECT_FALSE(tutorial->m_showFingerTf);
    EXPECT_FALSE(tutorial->m_dialog);
    world.Step(2);
    EXPECT_FALSE(tutorial->m_dialog);
}

// A finger that follows a world node: placed 30 units above the node's screen point and kept
// there as the node moves, while no tutorial runs.
TEST_F(FingerService, FollowsAWorldNode) {
    for (engine::Vector2 screen : {engine::Vector2{1080, 1920}, engine::Vector2{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(screen.y));
        engine::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        auto& car = SceneObject::Create("Car");
        car.transform().SetPosition({2, 3, 0});
        tutorial->m_showFingerTf = Ref<SceneObject>(&car);
        tutorial->ShowFinger();
        world.StepUntil([&] { return bool(tutorial->m_dialog); }, 10);
        ASSERT_TRUE(Finger());
        EXPECT_TRUE(tutorial->IsShowingFinger);
        EXPECT_TRUE(world.Log().Contains("show finger"));
        for (engine::Vector3 at : {engine::Vector3{2, 3, 0}, engine::Vector3{-4, 1, 0}, engine::Vector3{0, -6, 0}}) {
            car.transform().SetPosition(at);
            world.Step();
            const engine::Vector3 p = camera->WorldToScreenPoint(at);
            const float px = Px();
            EXPECT_NEAR(FingerOnScreen().x, p.x, 0.5f);
            EXPECT_NEAR(FingerOnScreen().y, p.y + 30 * px, 0.5f);
            EXPECT_NEAR(tutorial->m_fingerPos.x, (p.x - screen.x / 2) / px, 0.5f);
        }
        // During a tutorial the steps place the finger themselves.
        Tutorial::TutorialManager::IsTutorial = true;
        const Vector2 held = FingerOnScreen();
        car.transform().SetPosition({5, 5, 0});
        world.Step();
        EXPECT_EQ(FingerOnScreen().x, held.x);
        Tutorial::TutorialManager::IsTutorial = false;
        tutorial->HideFinger();
        tutorial->DestroyOverlay();
        SceneObject::DestroyImmediate(&car);
    }
}

}  // namespace
