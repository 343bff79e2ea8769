// The facility slots of the area panel: the tiles, the upgrade box, the level-up request and
// what a confirmed upgrade changes, over tables the tests write.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/ui/UiDriver.h"
#include "hud/AreaEmployeeAttribute.h"
#include "support/BusRecorder.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

using Fields = std::vector<std::string>;

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }
std::string SpriteOf(const engine::Ref<engine::Image>& i) {
    return i && i->sprite ? i->sprite->name : std::string("<no sprite>");
}
bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }

// One level of an upgrade list: its price, power use, effect value and production.
struct Level {
    std::string price;
    std::string consume;
    std::string profit;
    std::string productPower = "0";
};

struct Slots : areatest::AreaPagesTest {
    void SetUp() override {
        AreaPagesTest::SetUp();
        Connect();
        BaseTables();
        Money(100000, 1000);
        Power(0, 100);
    }

    // The areas' records, the one model row and its texts, in fresh tables.
    void BaseTables() {
        tables = worldtest::Tables();
        AreaRow("12", "lobby");
        AreaRow("13", "power_area");
        tables.Row("Model", "300", {{"id", "300"}, {"icon", "icon_QW1_K_danrenchuang"}, {"name", "model_bed"}})
            .Row("Launguage", "t1", {{"name", "model_bed"}, {"English", "Bed"}, {"desc_English", "Sleeps one"}});
    }

    // An upgrade list: list id L has the items L×100 + level.
    void List(int listId, int priceType, int profitType, const std::vector<Level>& levels) {
        const std::string list = std::to_string(listId);
        tables.Row("SceneAreaItem", list,
                   {{"list_id", list}, {"lv_max", std::to_string(levels.size())}, {"price_type", std::to_string(priceType)},
                    {"profit_type", std::to_string(profitType)}});
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string lv = std::to_string(i + 1), item = std::to_string(listId * 100 + static_cast<int>(i) + 1);
            tables.Row("SceneAreaItemLvModel", item,
                       {{"item_id", item}, {"list_id", list}, {"lv", lv}, {"model_id", "300"}, {"table_dec", "1"}})
                .Row("SceneAreaItemLvCost", item, {{"item_id", item}, {"price", levels[i].price}})
                .Row("SceneAreaItemLvNum", item,
                     {{"item_id", item},
                      {"consume_total", levels[i].consume},
                      {"profit", levels[i].profit},
                      {"product_power", levels[i].productPower}});
        }
    }

    // The area's slots: (list id, level); an unbuilt slot carries its list's level-1 item.
    void Slots_(const std::string& area, const std::vector<std::pair<int, int>>& slots) {
        auto info = std::make_shared<RegionInfo>();
        info->RegionName = area;
        layout->UnlockRegionInfo.push_back(info);
        ItemDetailsList items;
        for (const auto& [listId, level] : slots) {
            auto item = std::make_shared<ItemDetails>();
            item->ItemID = listId * 100 + std::max(level, 1);
            item->ModelKeyID = listId;
            item->ModelLevel = level;
            item->RegionName = area;
            items.push_back(item);
        }
        layout->MapItemDetails[area] = items;
    }

    void Money(double cash, int diamonds) {
        Map().CashNum = cash;
        GlobalDataManater::Instance().m_diamondNum = diamonds;
        hud->curGreenBackSum = cash;
        hud->curDiamondSum = diamonds;
    }
    void Power(int used, int capacity) {
        Map().OxygenNum = used;
        Map().MaxOxygenNum = capacity;
        hud->curOxygenVal = used;
        hud->oxygenMaxSum = capacity;
    }

    // Opens the panel and lets a frame run the per-frame checks and the click cooldown gather.
    GoodsProperty& Open(const std::string& area = "lobby") {
        tables.Install();
        hud->GoodsPropertyInit(area, {}, -1);
        world.Seconds(0.25);
        GoodsProperty* panel = Panel();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    void Select(int slot) {
        world.Seconds(0.15);
        ASSERT_TRUE(Rows().at(slot)->button->Click());
        world.Step();
    }

    bool PressLevelUp() { return engine::UiDriver::ClickButton(PanelPath("PageLayout/Lower/LevelUpButton")); }

    void ConfirmUpgrades(const std::string& areaId, const std::string& facilityId, const std::string& level) {
        server.Silent("7022", false);
        server.Reply("7022", {{"a023", "28706", areaId, facilityId, level}});
    }

    std::vector<Fields> Upgrades() const { return Received("7022"); }
};

}  // namespace

TEST_F(Slots, AnUnbuiltSlotIsRaisedToItsTopLevelThroughTheServersConfirmations) {
    List(70, 1, 1, {{"100", "1", "5"}, {"400", "3", "12.5"}, {"900", "6", "20"}});
    Slots_("lobby", {{70, 0}});
    GoodsProperty& panel = Open();
    GoodsAttribute* tile = Rows().at(0);
    auto area = hud->CompareAreaEmployeeAttribute("lobby");

    // Not built: the level-1 item is both the record and the next level, so the box shows 0
    // with the whole first level as the increase.
    EXPECT_EQ(TextOf(tile->levelText), "0");
    EXPECT_EQ(SpriteOf(tile->badge), "qw2_zjm_icon_001_jiahao");
    EXPECT_FALSE(Shown(tile->levelBox));
    EXPECT_TRUE(tile->IsSelected());
    EXPECT_EQ(SpriteOf(tile->icon), "icon_QW1_K_danrenchuang03");
    EXPECT_EQ(TextOf(panel.selectLevelText), "LV.0");
    EXPECT_EQ(TextOf(panel.earningsText), "0+<color=#089F7F>5.0</color>");
    EXPECT_EQ(TextOf(panel.oxygenText), "0+<color=#fc4716>1</color>");
    EXPECT_EQ(TextOf(panel.costText), "100");
    EXPECT_EQ(TextOf(panel.goodsNameText), "Bed");
    EXPECT_EQ(TextOf(panel.goodsDescribeText), "Sleeps one");
    EXPECT_EQ(TextOf(panel.progressText), "0%");
    EXPECT_TRUE(panel.IsLevelUp());

    struct Step {
        const char* level;
        const char* tileLevel;
        const char* earnings;
        const char* oxygen;
        const char* cost;
        const char* ring;
        float areaIncome;
        int slotPower;
    } steps[] = {
        {"1", "1", "5+<color=#089F7F>7.5</color>", "1+<color=#fc4716>2</color>", "400", "33%", 5, 1},
        {"2", "2", "12.5+<color=#089F7F>7.5</color>", "3+<color=#fc4716>3</color>", "900", "66%", 12.5f, 3},
        {"3", "3", "20", "6", "900", "100%", 20, 6},
    };
    size_t sent = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("to level ") + s.level);
        ConfirmUpgrades("12", "1200", s.level);
        world.Seconds(0.15);
        ASSERT_TRUE(PressLevelUp());
        ASSERT_TRUE(world.StepUntil([&] { return tile->CurLevel() == std::stoi(s.level); }, 5));
        ASSERT_EQ(Upgrades().size(), ++sent);
        EXPECT_EQ(Upgrades().back(), (Fields{"7022", "12", "1200"}));
        world.Seconds(0.25);
        EXPECT_EQ(TextOf(tile->levelText), s.tileLevel);
        EXPECT_EQ(TextOf(panel.selectLevelText), std::string("LV.") + s.level);
        EXPECT_EQ(TextOf(panel.earningsText), s.earnings);
        EXPECT_EQ(TextOf(panel.oxygenText), s.oxygen);
        EXPECT_EQ(TextOf(panel.costText), s.cost);
        EXPECT_EQ(TextOf(panel.progressText), s.ring);
        EXPECT_FLOAT_EQ(static_cast<float>(area->curEarnings), s.areaIncome);
        EXPECT_EQ(area->goodsConsumeOxygen, s.slotPower);
        // The world records the level in the layout, where the next look-up starts.
        EXPECT_EQ(layout->MapItemDetails["lobby"].at(0)->ModelLevel, std::stoi(s.level));
        EXPECT_EQ(layout->MapItemDetails["lobby"].at(0)->ItemID, 7000 + std::stoi(s.level));
    }

    // The top level: the done badge, the up-finish marker in place of the button, a full ring.
    EXPECT_TRUE(tile->IsMaxVal());
    EXPECT_EQ(SpriteOf(tile->badge), "qw2_common_icon_017_wancheng");
    EXPECT_FALSE(Shown(tile->levelBox));
    EXPECT_TRUE(Shown(panel.upFinishMarker));
    EXPECT_FALSE(panel.levelUpButton->gameObject().ActiveSelf());
    EXPECT_FALSE(PressLevelUp());
    EXPECT_EQ(SpriteOf(panel.progressRing), "qw2_common_progress_007_yuanxingjindu01");
    EXPECT_FLOAT_EQ(static_cast<float>(area->goodsUpAllProgress), 1.0f);
    EXPECT_EQ(TextOf(panel.greenBackValText), "20");

    // A late confirmation at the top level changes nothing.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_upgradeSuccess, {});
    world.Step();
    EXPECT_EQ(tile->CurLevel(), 3);
    EXPECT_EQ(Upgrades().size(), 3u);

    // The cached record keeps the level for the next opening, which reads the layout's level.
    ClosePages();
    auto record = hud->GetCompareGoodsUpAttribute("lobby|0");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->level, 3);
    EXPECT_EQ(record->itemId, 7003);
    GoodsProperty& again = Open();
    EXPECT_EQ(TextOf(Rows().at(0)->levelText), "3");
    EXPECT_EQ(TextOf(again.progressText), "100%");
    EXPECT_TRUE(Shown(again.upFinishMarker));
}

TEST_F(Slots, TheActivityMapAsksToBuildAnUnbuiltSlotAndToRaiseABuiltOne) {
    List(70, 1, 1, {{"100", "1", "5"}, {"400", "3", "10"}});
    Slots_("lobby", {{70, 0}, {70, 1}});
    Map().IsActivityScene = true;
    Map().ActivityID = 9;
    server.Silent("7062", true);
    Open();
    ASSERT_TRUE(PressLevelUp());
    Select(1);
    world.Seconds(0.15);
    ASSERT_TRUE(PressLevelUp());
    ASSERT_TRUE(world.StepUntil([&] { return Received("7062").size() == 2; }, 5));
    EXPECT_EQ(Received("7062")[0], (Fields{"7062", "1", "9", "12", "1200"}));
    EXPECT_EQ(Received("7062")[1], (Fields{"7062", "2", "9", "12", "1201"}));
}

TEST_F(Slots, TheButtonTakesTapsOnlyWhileTheCurrencyAndThePowerSuffice) {
    struct Case {
        const char* name;
        const char* area;
        int priceType;
        const char* price;  // of the level above the slot's level 1
        double cash;
        int diamonds;
        int used, capacity;
        bool enabled;
        const char* costText;
        const char* costIcon;
        const char* buttonSprite;
        bool powerShort;
    } cases[] = {
        {"cash enough", "lobby", 1, "1234.5", 1234.5, 0, 0, 100, true, "1,234.5", "qw2_zjm_icon_001_meichao",
         "qw2_common_btn_007_anniu04", false},
        {"cash short", "lobby", 1, "1234.5", 1234.25, 1000, 0, 100, false, "1,234.5", "qw2_zjm_icon_001_meichao",
         "qw2_common_btn_007_anniu03", false},
        {"small cash price", "lobby", 1, "8.5", 9, 0, 0, 100, true, "8.5", "qw2_zjm_icon_001_meichao",
         "qw2_common_btn_007_anniu04", false},
        {"diamonds enough", "lobby", 2, "5", 0, 5, 0, 100, true, "05", "qw2_zjm_icon_001_zuanshi",
         "qw2_common_btn_007_anniu02", false},
        {"diamonds short", "lobby", 2, "5", 100000, 4, 0, 100, false, "05", "qw2_zjm_icon_001_zuanshi",
         "qw2_common_btn_007_anniu03", false},
        // The next level uses 2 more power: 9 of 10 in use leaves too little.
        {"power short", "lobby", 1, "100", 1000, 0, 9, 10, false, "100", "qw2_zjm_icon_001_meichao",
         "qw2_common_btn_007_anniu03", true},
        // The power area's own upgrades never wait for power.
        {"power area", "power_area", 1, "100", 1000, 0, 9, 10, true, "100", "qw2_zjm_icon_001_meichao",
         "qw2_common_btn_007_anniu04", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a map scene of its own: the slot records are built anew.
        hud->goodsUpAttribute = {};
        BaseTables();
        List(70, c.priceType, 1, {{"50", "1", "5"}, {c.price, "3", "10"}});
        Slots_(c.area, {{70, 1}});
        Money(c.cash, c.diamonds);
        Power(c.used, c.capacity);
        GoodsProperty& panel = Open(c.area);
        EXPECT_EQ(panel.IsLevelUp(), c.enabled);
        EXPECT_EQ(panel.levelUpButton->IsUsable(), c.enabled);
        EXPECT_EQ(panel.levelUpImage->raycastTarget, c.enabled);
        EXPECT_EQ(panel.levelUpOutline->enabled(), c.enabled);
        EXPECT_EQ(panel.levelUpText->color, c.enabled ? engine::Color(1, 1, 1, 1)
                                                     : engine::Color(62 / 255.0f, 75 / 255.0f, 115 / 255.0f, 1));
        EXPECT_EQ(TextOf(panel.costText), c.costText);
        EXPECT_EQ(SpriteOf(panel.costIcon), c.costIcon);
        EXPECT_EQ(SpriteOf(panel.levelUpImage), c.buttonSprite);
        EXPECT_EQ(Shown(panel.oxygenLackMarker), c.powerShort);
        // Diamond slots never move the ring.
        EXPECT_EQ(TextOf(panel.progressText), c.priceType == 2 ? "0%" : "50%");
        const size_t before = Upgrades().size();
        EXPECT_EQ(PressLevelUp(), c.enabled);
        if (c.enabled) EXPECT_TRUE(world.StepUntil([&] { return Upgrades().size() == before + 1; }, 5));

        // Once the player can afford it, the next frame enables the button.
        if (!c.enabled && !c.powerShort) {
            Money(100000, 1000);
            world.Step();
            EXPECT_TRUE(panel.IsLevelUp());
            EXPECT_EQ(SpriteOf(panel.levelUpImage), c.priceType == 2 ? "qw2_common_btn_007_anniu02"
                                                                     : "qw2_common_btn_007_anniu04");
        }
        ClosePages();
        layout->MapItemDetails.erase(c.area);
    }
}

TEST_F(Slots, ACashPriceIsScaledByTheCardsThatLowerUpgradeCosts) {
    List(70, 1, 1, {{"50", "1", "5"}, {"1000", "3", "10"}});
    List(80, 2, 1, {{"5", "1", "5"}, {"40", "3", "10"}});
    Slots_("lobby", {{70, 1}, {80, 1}});
    // One effect of type 2 (upgrade cost) lowering by half, one of type 1 (income) adding 3.
    tables.Row("SceneEffect", "e2", {{"type", "2"}, {"param", "2"}, {"area_limit_type", "0"}})
        .Row("SceneEffect", "e1", {{"type", "1"}, {"param", "1"}, {"area_limit_type", "0"}});
    GlobalDataManater::Instance().CardValueDatas.emplace();
    (*GlobalDataManater::Instance().CardValueDatas)["e2"] = 5000;
    (*GlobalDataManater::Instance().CardValueDatas)["e1"] = 3;
    GoodsProperty& panel = Open();
    EXPECT_EQ(TextOf(panel.costText), "500");
    EXPECT_FLOAT_EQ(panel.NextUpCostVal(), 500);
    // The area's income is the built slots' sum passed through the income effects.
    EXPECT_FLOAT_EQ(panel.CurAreaEarnings(), 10);
    EXPECT_FLOAT_EQ(static_cast<float>(hud->CompareAreaEmployeeAttribute("lobby")->curEarnings), 13);
    EXPECT_TRUE(world.Log().Contains("当前效果的收益为：13  原来收益为：10   区域ID：12   名称为：lobby"));
    // A diamond price is the table's.
    Select(1);
    EXPECT_EQ(TextOf(panel.costText), "40");
    Money(100000, 39);
    world.Step();
    EXPECT_FALSE(panel.IsLevelUp());
}

TEST_F(Slots, TheRingShowsTheTruncatedShareOfLevelsReached) {
    struct Case {
        std::vector<std::pair<int, int>> slots;  // list 70 has 4 levels, list 71 has 3
        const char* shown;
        float fill;
    } cases[] = {
        {{{70, 1}, {70, 2}, {70, 0}, {70, 1}, {70, 1}}, "25%", 0.25f},
        {{{71, 2}}, "66%", 2.0f / 3.0f},
        {{{71, 2}, {70, 0}, {70, 0}, {71, 1}, {70, 4}}, "38%", 7.0f / 18.0f},
    };
    List(70, 1, 1, {{"1", "0", "1"}, {"1", "0", "1"}, {"1", "0", "1"}, {"1", "0", "1"}});
    List(71, 1, 1, {{"1", "0", "1"}, {"1", "0", "1"}, {"1", "0", "1"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        hud->goodsUpAttribute = {};
        Slots_("lobby", c.slots);
        GoodsProperty& panel = Open();
        EXPECT_EQ(TextOf(panel.progressText), c.shown);
        EXPECT_FLOAT_EQ(panel.progressRing->fillAmount, c.fill);
        EXPECT_FLOAT_EQ(static_cast<float>(hud->CompareAreaEmployeeAttribute("lobby")->goodsUpAllProgress), c.fill);
        ClosePages();
    }
}

TEST_F(Slots, ARingOfSevenTenthsReadsSeventyPercent) {
    // 7 of 10 levels: 0.7 in single precision is just below 0.7, and a hundred times it is 70.
    List(70, 1, 1, std::vector<Level>(10, Level{"1", "0", "1"}));
    Slots_("lobby", {{70, 7}});
    GoodsProperty& panel = Open();
    EXPECT_EQ(TextOf(panel.progressText), "70%");
}

TEST_F(Slots, EffectAndServiceTimeSlotsFeedTheAreasFiguresAndEachOpeningRebuildsTheServiceTime) {
    // Profit type 3 changes the area's service time by its value; type 2 shows the capacity.
    List(70, 1, 3, {{"100", "0", "-2.5"}, {"200", "0", "-4"}});
    List(71, 1, 2, {{"100", "0", "50"}, {"200", "0", "80"}});
    Slots_("lobby", {{70, 1}, {70, 1}, {71, 1}});
    Power(0, 140);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        GoodsProperty& panel = Open();
        EXPECT_FLOAT_EQ(static_cast<float>(hud->CompareAreaEmployeeAttribute("lobby")->curAreaTime), -5);
        EXPECT_EQ(TextOf(panel.earningsText), "-2.5<color=#089F7F>-1.5</color>");
        EXPECT_EQ(TextOf(panel.greenBackValText), "140");
        ClosePages();
    }
}

TEST_F(Slots, MissingRowsAndCellsReadAsZeroAndASlotWithoutALevelAboveIsAtTheTop) {
    // List 70 has only its first level row; its cost row and its figures have no cells.
    tables.Row("SceneAreaItemLvModel", "7001", {{"item_id", "7001"}, {"list_id", "70"}, {"lv", "1"}, {"model_id", "999"}})
        .Row("SceneAreaItemLvCost", "7001", {{"item_id", "7001"}})
        .Row("SceneAreaItemLvNum", "7001", {{"item_id", "7001"}, {"profit", "not a number"}});
    // Slot 1 names an item of no table at all.
    Slots_("lobby", {{70, 1}, {70, 1}});
    layout->MapItemDetails["lobby"].at(1)->ItemID = 4242;
    layout->MapItemDetails["lobby"].at(1)->ModelKeyID = 42;
    GoodsProperty& panel = Open();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (GoodsAttribute* tile : rows) {
        SCOPED_TRACE(tile->curIndex);
        EXPECT_TRUE(tile->IsMaxVal());
        EXPECT_EQ(tile->goodsUpData->maxLevel, 0);
        EXPECT_EQ(tile->goodsUpData->upPrice, 0);
        EXPECT_EQ(tile->goodsUpData->profit, 0);
        EXPECT_EQ(tile->goodsUpData->goodsIconName, "");
        EXPECT_EQ(SpriteOf(tile->badge), "qw2_common_icon_017_wancheng");
    }
    EXPECT_EQ(TextOf(panel.costText), "0");
    EXPECT_EQ(TextOf(panel.earningsText), "0");
    // No top levels: the ring stays empty rather than dividing by zero.
    EXPECT_EQ(TextOf(panel.progressText), "0%");
    EXPECT_TRUE(world.Log().Contains("the ring shows 0"));
    EXPECT_TRUE(world.Log().Contains("no level figures for item 4242"));
    EXPECT_TRUE(Shown(panel.upFinishMarker));
    EXPECT_FALSE(PressLevelUp());
}

TEST_F(Slots, SelectingASlotMovesTheSelectionAndShowsItsProductionHint) {
    List(70, 1, 1, {{"100", "1", "5"}, {"400", "3", "10"}});
    List(71, 1, 1, {{"100", "1", "5", "2"}, {"400", "3", "10", "4"}});
    Slots_("lobby", {{70, 1}, {71, 0}});
    GoodsProperty& panel = Open();
    const auto rows = Rows();
    EXPECT_FALSE(Shown(panel.promptProductionButton));
    EXPECT_EQ(SpriteOf(rows[1]->icon), "icon_QW1_K_danrenchuang01");
    EXPECT_EQ(SpriteOf(rows[1]->frame), "qw2_common_frame_017_wupindikuang01");

    Select(1);
    EXPECT_EQ(panel.curSelectId, 1);
    EXPECT_EQ(panel.curSelectGoods, rows[1]->goodsUpData);
    EXPECT_TRUE(rows[1]->IsSelected());
    EXPECT_FALSE(rows[0]->IsSelected());
    EXPECT_EQ(SpriteOf(rows[1]->icon), "icon_QW1_K_danrenchuang03");
    // The slot left behind takes the built look.
    EXPECT_EQ(SpriteOf(rows[0]->icon), "icon_QW1_K_danrenchuang02");
    EXPECT_EQ(SpriteOf(rows[0]->frame), "qw2_common_frame_017_wupindikuang03");
    EXPECT_TRUE(Shown(panel.promptProductionButton));
    EXPECT_EQ(TextOf(panel.earningsText), "0+<color=#089F7F>5.0</color>");

    // A second tap within a tenth of a second is not taken.
    ASSERT_TRUE(rows[0]->button->Click());
    EXPECT_EQ(panel.curSelectId, 1);
    Select(0);
    EXPECT_EQ(panel.curSelectId, 0);
    EXPECT_FALSE(Shown(panel.promptProductionButton));
}
