// The developer console of the shipped map 1 scene, logged in over the scripted game server
// with the debug switch on: its line goes out as the request "0000", and the server's cash push
// in answer shows on the HUD's cash counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/MODController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/platform/AdManager.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "world/MapData.h"

namespace {

class Map1Console : public map1test::Map1Screen {
protected:
    static engine::Button* ButtonAt(const char* path) {
        engine::SceneObject* o = engine::SceneObject::Find(path);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
};

TEST_F(Map1Console, SendsItsLineAsRequest0000AndTheCashPushShows) {
    auto& ads = engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    ads.DebugMod = true;
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->curMapData);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_TRUE(view && view->greenBackSumText);

    engine::Button* open = ButtonAt("DebugCanvas/OpenBtn");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(TapButton(open)) << "the open button shows above the HUD";
    engine::SceneObject* window = engine::SceneObject::Find("DebugCanvas/ModWindow");
    ASSERT_NE(window, nullptr);
    auto* line = engine::SceneObject::Find("DebugCanvas/ModWindow/InputField")->GetComponent<engine::InputField>();
    EXPECT_EQ(line->text, "AddCash||100000");

    const double cash = hud->curMapData->CashNum + 100000;
    server.Reply("0000", {{"a020", "0", "1", std::to_string(static_cast<long long>(cash)),
                           std::to_string(hud->curMapData->StarNum)}});
    ASSERT_TRUE(TapButton(ButtonAt("DebugCanvas/ModWindow/OkBtn")));
    ASSERT_TRUE(server.WaitForRequests(1, 5));
    ASSERT_TRUE(TakeInUntil([&] { return hud->curMapData->CashNum == cash; }));
    EXPECT_EQ(ReceivedOf("0000"), (std::vector<std::vector<std::string>>{{"0000", "AddCash||100000"}}));
    world.Step(3);
    EXPECT_DOUBLE_EQ(hud->curMapData->CashNum, cash);
    EXPECT_NE(view->greenBackSumText->text.find(",000"), std::string::npos) << view->greenBackSumText->text;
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
