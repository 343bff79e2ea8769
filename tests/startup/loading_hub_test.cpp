/*
 * Tests the loading spinner in a running engine: a window singleton that makes, shows and hides
 * one panel, and the component on that panel that moves the bright dot and hides the panel after
 * twenty seconds. A packed world supplies the template and a canvas; the tests then call Show, run
 * frames and read the scene. The panel belongs to the scene and not to the singleton, so the
 * window has to cope with a panel that has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "startup/LoadingHub.h"
#include "startup/LoadingHubWindow.h"
#include "startup/assets/PackedContent.h"
#include "support/TempDir.h"

using Brindle::Asset::AssetLoadMode;

namespace {

// The shipped template, packed as the only content of the test.
class SpinnerWorld : public assettest::PackedWorld {
public:
    // Other.json is packed in both cases, so without the template there is still content to start
    // on and the template is the only thing absent.
    explicit SpinnerWorld(bool withTemplate = true) {
        assettest::Files files = {{"Json/Other.json", "x"}};
        if (withTemplate)
            files["Blueprints/LoadingWindow.blueprint"] =
                testsupport::ReadFile(std::string(RESORT_SOURCE_DIR) + "/content/Blueprints/LoadingWindow.blueprint");
        Pack(files, Streaming());
        Start(AssetLoadMode::LocalAssetBundler);
        MakeCanvas();
    }

    static engine::SceneObject& MakeCanvas() {
        auto& canvas = engine::SceneObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        return canvas;
    }
    static LoadingHubWindow& Window() { return LoadingHubWindow::Instance(); }
    // Null while there is no panel, so it can be asked before the first Show.
    static LoadingHub* Hub() {
        auto* panel = Window().m_panel.Get();
        return panel ? panel->GetComponent<LoadingHub>() : nullptr;
    }
    // One opacity per dot, in ring order. A dot that is gone gives -1, which no real opacity can
    // be, so the comparisons fail on it.
    static std::vector<float> Alphas() {
        std::vector<float> out;
        if (LoadingHub* hub = Hub())
            for (auto& dot : hub->_loadingImages) out.push_back(dot ? dot->color.a : -1);
        return out;
    }
};

}  // namespace

TEST(LoadingHubWindow, TwoShowsMakeOneWindowUnderTheCanvasAndHideHidesIt) {
    SpinnerWorld w;
    LoadingHubWindow::Instance().Hide();  // nothing to hide yet
    EXPECT_FALSE(w.Window().IsShowing());

    w.Window().Show();
    engine::SceneObject* first = w.Window().m_panel.Get();
    ASSERT_NE(first, nullptr);
    w.Window().Show();
    EXPECT_EQ(w.Window().m_panel.Get(), first);
    EXPECT_EQ(first->Name(), "LoadingWindow(Clone)");
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    ASSERT_EQ(canvas->transform().ChildCount(), 1);
    EXPECT_EQ(&canvas->transform().GetChild(0)->gameObject(), first);
    EXPECT_TRUE(w.Window().IsShowing());

    w.Window().Hide();
    EXPECT_FALSE(w.Window().IsShowing());
    w.Window().Show();
    EXPECT_TRUE(w.Window().IsShowing());
    EXPECT_EQ(w.Window().m_panel.Get(), first);
}

TEST(LoadingHub, BuildsARingOfEightDotsAndMovesTheBrightOneClockwise) {
    SpinnerWorld w;
    w.Window().Show();
    // This frame also counts towards the first step of the animation.
    w.Step(1);
    LoadingHub* hub = w.Hub();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->_loadingImages.size(), 8u);
    engine::Transform* model = hub->transform().Find("Image");
    ASSERT_NE(model, nullptr);
    // The template's own Image is off, so that only the eight dots are seen.
    EXPECT_FALSE(model->gameObject().ActiveSelf());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        engine::Image* dot = hub->_loadingImages[i].Get();
        ASSERT_NE(dot, nullptr);
        EXPECT_TRUE(dot->gameObject().ActiveSelf());
        EXPECT_EQ(dot->transform().Parent(), &hub->transform());
        // Places run clockwise from the top, 45 degrees apart, hence sine for x and cosine for y:
        // dot 0 is at (0, 50) and dot 2 at (50, 0). The negative z angle turns each dot along with
        // its place.
        float a = static_cast<float>(i) * engine::kPi / 4;
        engine::Vector3 p = dot->transform().LocalPosition();
        EXPECT_NEAR(p.x, 50 * std::sin(a), 1e-4);
        EXPECT_NEAR(p.y, 50 * std::cos(a), 1e-4);
        EXPECT_NEAR(dot->transform().LocalRotation().z, engine::Quaternion::Euler({0, 0, -45.0f * i}).z, 1e-5);
        EXPECT_NEAR(dot->color.a, 1.0f - 0.1f * i, 1e-6);
    }

    // 1/32 s frames: a step every fourth frame; after three steps dot 3 is the bright one.
    w.Step(11);
    // Twelve frames have run, one before and eleven here, which makes three steps. Dot i has 1 -
    // 0.1 * ((i - 3) mod 8): dot 7 is four places on and has 0.6, dot 0 is five on and has 0.5.
    std::vector<float> expected = {0.5f, 0.4f, 0.3f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f};
    std::vector<float> alphas = w.Alphas();
    ASSERT_EQ(alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5) << "dot " << i;
    // The single-precision sums drift, but every opacity stays between 0.3 and 1.
    for (int step = 0; step < 40; ++step) {
        // Four frames are one step, so the forty passes take the bright dot round the ring five
        // times and give rounding errors time to add up.
        w.Step(4);
        for (float a : w.Alphas()) {
            EXPECT_GE(a, 0.3f - 1e-6f);
            EXPECT_LE(a, 1.0f);
        }
    }
}

TEST(LoadingHub, HidesAfterTwentySecondsOfRealTimeAndAShowStartsTheTimeAgain) {
    SpinnerWorld w;
    w.Window().Show();
    engine::Time::SetTimeScale(0);  // game time stopped: the time-out still runs
    // Both waits are whole numbers of 1/32 s frames, 636 and 4, so the two checks sit exactly on
    // either side of the 20 s limit.
    w.Seconds(19.875);
    EXPECT_TRUE(w.Window().IsShowing());
    w.Seconds(0.125);
    EXPECT_FALSE(w.Window().IsShowing());

    w.Window().Show();
    w.Seconds(15);
    w.Window().Show();  // 5 s before it would hide
    // Without the restart the window would hide 5 s into this wait. With it, 15 s have passed at
    // the check and the next 5 complete the 20.
    w.Seconds(15);
    EXPECT_TRUE(w.Window().IsShowing());
    w.Seconds(5);
    EXPECT_FALSE(w.Window().IsShowing());

    // Hidden and shown again: a fresh 20 s.
    w.Window().Show();
    w.Seconds(10);
    // The 10 s already used must not carry over, or the window would hide 10 s after the next
    // Show.
    w.Window().Hide();
    w.Window().Show();
    w.Seconds(19.875);
    EXPECT_TRUE(w.Window().IsShowing());
    w.Seconds(0.125);
    EXPECT_FALSE(w.Window().IsShowing());
}

TEST(LoadingHubWindow, AfterASceneChangeTheNextShowMakesANewWindow) {
    SpinnerWorld w;
    w.Window().Show();
    engine::SceneObject* old = w.Window().m_panel.Get();
    ASSERT_NE(old, nullptr);
    // The next scene needs a canvas of its own, since the first one goes with the old scene.
    w.Engine().Scenes().Register("Next", [](engine::Scene&) { SpinnerWorld::MakeCanvas(); });
    ASSERT_TRUE(w.Engine().Scenes().LoadScene("Next"));
    w.Step(1);
    EXPECT_FALSE(w.Window().IsShowing());
    // The panel was a child of the old canvas and went with it. The reference then reads as empty,
    // and the Hide below must accept that.
    EXPECT_FALSE(w.Window().m_panel);
    w.Window().Hide();

    w.Window().Show();
    ASSERT_TRUE(w.Window().m_panel);
    EXPECT_TRUE(w.Window().IsShowing());
    EXPECT_EQ(w.Window().m_panel->ParentObject(), engine::SceneObject::Find("Canvas"));
    // The template came from the asset manager's cache: one instance per scene, one load.
    EXPECT_EQ(w.Log().Count("start load Manifest:"), 1u);
}

TEST(LoadingHubWindow, WithoutTemplateOrCanvasItLogsAndSurvives) {
    {
        SCOPED_TRACE("no template");
        SpinnerWorld w(false);
        w.Window().Show();
        EXPECT_FALSE(w.Window().IsShowing());
        EXPECT_TRUE(w.Log().Contains("\"LoadingWindow\" could not be loaded"));
        w.Window().Hide();
        w.Step(2);
    }
    {
        SCOPED_TRACE("no canvas");
        SpinnerWorld w;
        // Removed at once, so that the Show below cannot find it.
        engine::SceneObject::DestroyImmediate(engine::SceneObject::Find("Canvas"));
        w.Window().Show();
        EXPECT_TRUE(w.Window().IsShowing());
        EXPECT_TRUE(w.Log().Contains("has no \"Canvas\""));
        // A panel without a canvas still counts its time and hides.
        w.Seconds(20);
        EXPECT_FALSE(w.Window().IsShowing());
    }
}
