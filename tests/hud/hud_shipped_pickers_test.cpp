// On the shipped content: the templates the HUD holds for other pages arrive with its
// preloads and serve them, and the avatar picker lists every shipped head with its picture.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/ui/Image.h"
#include "hud/UISelectHead.h"
#include "hud/UISelectHeadGrid.h"
#include "tests/hud/HudPagesFixture.h"

namespace {

// The rows of the shipped "Head" table: head id and sprite name.
std::vector<std::pair<std::string, std::string>> ShippedHeads() {
    std::istringstream in(testsupport::ShippedContent("Excel/ExcelAsset/Head.csv"));
    std::string line;
    std::getline(in, line);  // the header
    EXPECT_EQ(line, "id,icon");
    std::vector<std::pair<std::string, std::string>> rows;
    while (std::getline(in, line))
        if (!line.empty()) rows.emplace_back(line.substr(0, line.find(',')), line.substr(line.find(',') + 1));
    return rows;
}

struct ShippedPickers : hudtest::HudPagesTest {};

}  // namespace

TEST_F(ShippedPickers, TheHeldTemplatesArriveAndTheChipDropPlaysForOneAndAHalfSeconds) {
    Start();
    ASSERT_TRUE(world.StepUntil([&] {
        return hud->effChoumaluoruPre && hud->effShuijingqiu && hud->effShuijingqiuman && hud->uiLimitGamblePre &&
               hud->starLevelItemPre;
    }));
    EXPECT_EQ(hud->effChoumaluoruPre->Name(), "EFF_choumaluoru");
    EXPECT_EQ(hud->effShuijingqiuman->Name(), "EFF_shuijingqiuman");
    EXPECT_EQ(hud->starLevelItemPre->Name(), "starLevelItem");

    auto& bar = engine::SceneObject::Create("Bar", &canvas->transform());
    hud->EffChoumaluoruInit(bar.transform());
    ASSERT_EQ(bar.transform().ChildCount(), 1);
    engine::Transform* chips = bar.transform().GetChild(0);
    EXPECT_EQ(chips->LocalPosition().z, 2);
    world.Step(40);  // 1.25 s
    EXPECT_EQ(bar.transform().ChildCount(), 1);
    world.Step(10);
    EXPECT_EQ(bar.transform().ChildCount(), 0);

    // The held activity page template makes the page; with no activity current it stays empty.
    world.Log().Clear();
    hud->EntranceShowStage = ServiceUpManage::ActivityStage::OPEN;
    hud->LimitGambleOpen();
    EXPECT_FALSE(world.Log().Contains("LimitGambleOpen has no page UILimitGamble"));
    EXPECT_TRUE(world.Log().Contains("Error! curActivity is null"));
    EXPECT_EQ(hud->serviceType, ServiceType::LimitGamble);
    world.Step();
    ASSERT_EQ(Pages(), 1);
    EXPECT_EQ(PageAt(0)->gameObject().Name(), "UILimitGamble(Clone)");
}

TEST_F(ShippedPickers, TheAvatarPickerListsEveryShippedHeadWithItsPicture) {
    assettest::Files files;
    for (const char* path : {"Blueprints/UISelectHead.blueprint", "Blueprints/UISelectHeadGrid.blueprint",
                             "Excel/ExcelAsset/Head.csv"})
        files[path] = testsupport::ShippedContent(path);
    Start(files);
    Manager::ExcelDataHelper::Instance().LoadExcelAsset();
    const auto heads = ShippedHeads();
    ASSERT_GE(heads.size(), 2u);

    hud->SettingChangePlayerHeadOpen();
    UISelectHead* picker = hud->selectHead.Get();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->headList.size(), heads.size());
    for (size_t k = 0; k < heads.size(); ++k) {
        SCOPED_TRACE(heads[k].second);
        EXPECT_EQ(heads[k].first, std::to_string(k));  // cell k + 1 shows head k
        UISelectHeadGrid* cell = picker->headList[k].Get();
        ASSERT_TRUE(cell && cell->headImg);
        ASSERT_TRUE(cell->headImg->sprite);
        EXPECT_EQ(cell->headImg->sprite->name, heads[k].second);
        EXPECT_TRUE(hud->CurSpAtlas->GetSprite(heads[k].second));
    }
}
