// Map 1's toasts end to end, logged in over the scripted game server: the server's timed
// income and staff pay of the restaurant show as toasts under the picture frame, and its
// materials push slides in the materials toast with the count gained.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/EverydayFinancialBalance.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/GetMaterialTips.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

class Map1Toasts : public map1test::Map1Screen {
protected:
    // The written texts of the toasts under the picture frame.
    static std::vector<std::string> ToastTexts(UiMainInterface& view) {
        std::vector<std::string> out;
        auto& frame = view.pictureFrameRect->transform();
        for (int i = 0; i < frame.ChildCount(); ++i) {
            auto& child = frame.GetChild(i)->gameObject();
            if (!child.GetComponent<EverydayFinancialBalance>() || child.transform().ChildCount() == 0) continue;
            if (auto* text = child.transform().GetChild(0)->gameObject().GetComponent<engine::Text>())
                if (!text->text.empty()) out.push_back(text->text);
        }
        return out;
    }
};

TEST_F(Map1Toasts, TimedIncomeAndPayShowUnderThePictureFrameAndAMaterialsPushShowsItsToast) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->pictureFrameRect);

    server.Push({"a025", "0", "1", "1", "104", "321"});
    server.Push({"a025", "0", "2", "1", "104", "45.5"});
    std::vector<std::string> texts;
    ASSERT_TRUE(world.StepUntil([&] { return (texts = ToastTexts(*view)).size() == 2; }, 10));
    EXPECT_EQ(texts[0], "<color=#5EFF44>Restaurant +321.0</color>");
    EXPECT_EQ(texts[1], "<color=#FE5252>Restaurant -45.5</color>");
    ASSERT_EQ(hud->eventDayAreaBalanceList.size(), 2u);
    EXPECT_EQ(hud->eventDayAreaBalanceList[1]->index, 1);

    GetMaterialTips* tips = GetMaterialTips::Instance.Get();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->transform().IsChildOf(&view->transform()));
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    server.Push({"a00a", "0", "0", "1", "101", mapId + "#101#3#8"});
    ASSERT_TRUE(world.StepUntil([&] { return tips->isInAnim; }, 10));
    engine::Transform* count = tips->transform().Find("ItemImage1/Count");
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return count->gameObject().GetComponent<engine::Text>()->text == "X3"; }, 5));
    EXPECT_TRUE(world.StepUntil([&] { return !tips->isInAnim; }, 10));
    EXPECT_FLOAT_EQ(tips->transform().LocalPosition().x, GetMaterialTips::HiddenX);
}

}  // namespace
