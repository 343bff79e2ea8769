// The star reward page over the shipped page and row templates, opened through the HUD's
// opener: rows unreached (grey), claimable and claimed, the unlock prompt of the next map's
// level, the claim request, and the marks and fly-ins of later star records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "facilities/ProsperityInterface.h"
#include "facilities/StarLevelItem.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

struct Stars : hudtest::HudPagesTest {
    void SetUp() override {
        Start({{"Blueprints/prosperityInterface.blueprint", testsupport::ShippedContent("Blueprints/prosperityInterface.blueprint")}});
        auto tables = worldtest::Tables();
        tables.Row("Scene", "1", {{"star_id", "9"}}).Row("Scene", "2", {{"star_condition", "3"}});
        const char* types[] = {"1", "2", "3", "1", "0"};
        tables.Row("SceneStar", "1", {{"star_id", "9"}, {"lv", "0"}, {"reward_type", "0"}, {"reward_value", "0"}});
        for (int lv = 1; lv <= 5; ++lv)
            tables.Row("SceneStar", std::to_string(lv + 1),
                       {{"star_id", "9"}, {"lv", std::to_string(lv)}, {"reward_type", types[lv - 1]},
                        {"reward_value", std::to_string(lv * 100)}});
        tables.Row("SceneStar", "20", {{"star_id", "8"}, {"lv", "1"}, {"reward_type", "1"}, {"reward_value", "5"}});
        tables.Install();
        world.Step();
    }
    ProsperityInterface* Open(int stars, std::vector<int> claimed) {
        Map().StarNum = stars;
        Map().FinishedStarRewards = std::move(claimed);
        hud->ProsperityInterfaceInit();
        world.Step(2);
        for (int i = 0; i < Pages(); ++i)
            if (auto* p = PageAt(i)->gameObject().GetComponent<ProsperityInterface>()) return p;
        return nullptr;
    }
    static bool Grey(const StarLevelItem& row) { return !row.getButton->interactable; }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o.Get()->ActiveSelf(); }
    static int Carriers(const std::string& name) {
        engine::SceneObject* root = engine::SceneObject::Find("ObjectsPool");
        int n = 0;
        for (int i = 0; root && i < root->transform().ChildCount(); ++i)
            n += root->transform().GetChild(i)->gameObject().Name() == name;
        return n;
    }
};

TEST_F(Stars, RowsAreUnreachedClaimableOrClaimed) {
    ProsperityInterface* page = Open(3, {1, 3});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->starId, 9);
    EXPECT_EQ(page->nextUnlockLevel, 3);
    EXPECT_TRUE(world.Log().Contains("下一张地图的解锁星级为：3"));
    ASSERT_EQ(page->curStartLevelItem.size(), 5u);  // level 0 has no reward
    for (int i = 0; i < 5; ++i) {
        const StarLevelItem& row = *page->curStartLevelItem[i];
        const int lv = i + 1;
        SCOPED_TRACE(lv);
        EXPECT_EQ(row.StarLevel(), lv);
        EXPECT_EQ(row.awardValText->text, std::to_string(lv * 100));
        for (int s = 0; s < 5; ++s) EXPECT_EQ(Shown(row.starGb[s]), s < lv);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(Shown(row.awardRt[t]), row.CurAwardType() == t + 1);
        EXPECT_EQ(Grey(row), lv > 3);
        const bool claimed = lv == 1 || lv == 3;
        EXPECT_EQ(Shown(row.offStocksIcoRT), claimed);
        EXPECT_EQ(row.getButton->gameObject().ActiveSelf(), !claimed);
        EXPECT_EQ(Shown(row.unlockPromptRt), lv == 3);
    }
    EXPECT_EQ(page->curStartLevelItem[2]->unlockValText->text, "×3");

    page->curStartLevelItem[1]->getButton->Click();
    page->curStartLevelItem[4]->getButton->Click();  // grey: no claim
    EXPECT_EQ(Sent("7050"), (std::vector<std::vector<std::string>>{{"7050", "1", "2"}}));
}

TEST_F(Stars, ALaterRecordMarksItsRowAndPlaysTheEffectOnce) {
    ProsperityInterface* page = Open(5, {1, 3});
    ASSERT_NE(page, nullptr);
    // Each fly-in takes a carrier and the pool makes a fresh copy.
    const int gold = Carriers("EffectInit2"), cash = Carriers("EffectInit0"), diamonds = Carriers("EffectInit1");
    // The server's star record, as its reply gives it.
    Map().UpdateStarRewards("[1,2,3]");
    world.Step();
    StarLevelItem& row = *page->curStartLevelItem[1];
    EXPECT_TRUE(row.isOffStocks);
    EXPECT_TRUE(Shown(row.offStocksIcoRT));
    EXPECT_FALSE(row.getButton->gameObject().ActiveSelf());
    world.Step(3);
    EXPECT_EQ(Carriers("EffectInit2"), gold + 1);
    // A reward type of 0 (level 5) marks its row and plays nothing.
    Map().UpdateStarRewards("[1,2,3,5]");
    world.Step(3);
    EXPECT_TRUE(page->curStartLevelItem[4]->isOffStocks);
    EXPECT_EQ(Carriers("EffectInit2"), gold + 1);
    EXPECT_EQ(Carriers("EffectInit0"), cash);
    EXPECT_EQ(Carriers("EffectInit1"), diamonds);
    // The close button is the page's first child.
    ASSERT_TRUE(page->escButton);
    page->escButton->Click();
    world.Step();
    for (int i = 0; i < Pages(); ++i) EXPECT_EQ(PageAt(i)->gameObject().GetComponent<ProsperityInterface>(), nullptr);
    // A diamond reward (level 3 in a fresh page, claimed by a later record) plays diamonds.
    Map().FinishedStarRewards = {};
    ProsperityInterface* again = Open(5, {});
    ASSERT_NE(again, nullptr);
    Map().FinishedStarRewards = {3};
    world.Step(3);
    EXPECT_EQ(Carriers("EffectInit1"), diamonds + 1);
}

TEST_F(Stars, TheLastMapHasNoUnlockPrompt) {
    worldtest::Tables()
        .Row("Scene", "1", {{"star_id", "8"}})
        .Row("SceneStar", "20", {{"star_id", "8"}, {"lv", "1"}, {"reward_type", "1"}, {"reward_value", "5"}})
        .Install();
    ProsperityInterface* page = Open(1, {});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nextUnlockLevel, -1);
    ASSERT_EQ(page->curStartLevelItem.size(), 1u);
    EXPECT_FALSE(Shown(page->curStartLevelItem[0]->unlockPromptRt));
    EXPECT_FALSE(Grey(*page->curStartLevelItem[0]));
}

}  // namespace
