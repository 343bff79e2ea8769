/*
 * Checks that a mask call with a drop target gives the highlight frame its sprite from the HUD.
 * The fixture makes a HUD from packed content, waits for its atlas and then for the tutorial's
 * dialog. The test lays two controls into that HUD, empties the frame's sprite, calls SetMask and
 * compares what the frame then holds with the HUD's own lookup.
 */
#include <gtest/gtest.h>

#include "core/GlobalDataManater.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ShippedContent.h"
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/hud/HudFixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;

// The overlay over a HUD whose main atlas has arrived.
struct OverlayOnTheHud : hudtest::HudTest {
    // The files, the overlay's blueprint among them, are packed before the HUD is made. Both the
    // atlas and the dialog turn up only after some steps, so each is awaited before a test uses
    // it.
    void SetUp() override {
        assettest::Files files = hudtest::ShippedHudFiles();
        files["Blueprints/tutorialmanager.blueprint"] = testsupport::ShippedContent("Blueprints/tutorialmanager.blueprint");
        PackHud(files);
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud->CurSpAtlas); }));
        GlobalDataManater::Instance().m_mapId = "1";
        tutorial = &SceneObject::Create("TutorialManager").AddComponent<Tutorial::TutorialManager>();
        tutorial->InitDialog(nullptr, true);
        ASSERT_TRUE(world.StepUntil([&] { return bool(tutorial->m_dialog); }));
    }
    // Call it after MakeHud(), as the new control is parented to the FunctionInterface object
    // found in the scene.
    SceneObject& Control(const std::string& name, engine::Vector2 at) {
        auto& o = SceneObject::Create(name, &SceneObject::Find("FunctionInterface")->transform());
        auto& r = o.AddComponent<engine::RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = {150, 150};
        return o;
    }

    ServiceUpManage* hud = nullptr;
    Tutorial::TutorialManager* tutorial = nullptr;
};

// A drag hint's frame over the drop target takes the waiting-slot frame from the HUD's atlas.
TEST_F(OverlayOnTheHud, TheDragTargetsFrameTakesItsSpriteFromTheHudsAtlas) {
    auto& tile = Control("Tile", {-200, 0});
    auto& slot = Control("Slot", {200, 300});
    engine::Transform* frameTf = tutorial->m_dialog->gameObject().transform().Find("Panel_mask/Image_highLightUI");
    ASSERT_NE(frameTf, nullptr);
    engine::Image* frame = frameTf->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(frame, nullptr);
    // Emptied first, so that a sprite found afterwards can only come from the SetMask call.
    frame->sprite.reset();
    tutorial->SetMask(tutorial->GetUIRect(Ref<SceneObject>(&tile)), true, true, 0.9f, Ref<SceneObject>(&slot));
    ASSERT_TRUE(frame->sprite.has_value());
    EXPECT_EQ(frame->sprite->name, "qw2_zz_frame_016_daishengchan");
    EXPECT_EQ(frame->sprite, hud->GetCurSprite("qw2_zz_frame_016_daishengchan"));
    EXPECT_TRUE(frameTf->gameObject().ActiveSelf());
}

}  // namespace
