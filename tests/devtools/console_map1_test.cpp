// The developer console of the shipped map 1 scene, logged in over the scripted game server
// with the debug switch on: its line goes out as the request "0000", and the server's cash push
// in answer shows on the HUD's cash counter.
#include <gtest/gtest.h>

#include <string>

#include "devtools/MODController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "startup/platform/AdManager.h"
#include "tests/devtools/Map1ConsoleFixture.h"

namespace {

class Map1Console : public consoletest::Map1ConsoleScreen {};

TEST_F(Map1Console, SendsItsLineAsRequest0000AndTheCashPushShows) {
    auto& ads = engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    ads.DebugMod = true;
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    ASSERT_NO_FATAL_FAILURE(AddCashThroughConsole(*hud));
    engine::SceneObject* window = engine::SceneObject::Find("DebugCanvas/ModWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->ActiveSelf()) << "the window stays open for the next line";

    // The frame counter in the window counts the frames of real time.
    auto* rate = engine::SceneObject::Find("DebugCanvas/ModWindow/FrameText")->GetComponent<engine::Text>();
    world.Step(40);
    EXPECT_EQ(rate->text, "32");
}

TEST_F(Map1Console, WithoutTheDebugSwitchNothingShows) {
    engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    ASSERT_NE(LoadScreen(), nullptr);
    ASSERT_NE(engine::SceneObject::Find("DebugCanvas"), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("DebugCanvas/OpenBtn"), nullptr) << "the console's button is hidden";
    EXPECT_EQ(engine::SceneObject::Find("TestHideUI"), nullptr) << "the HUD toggle is off too";
}

}  // namespace
