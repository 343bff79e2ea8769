// The build rows of the facilities window: one row per kind of area, single or numbered, with
// the next instance's price and power, the build button's states and the instance it builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "facilities/BuildingAreaPage.h"
#include "hud/AreaEmployeeAttribute.h"
#include "tests/facilities/FacilitiesWindowFixture.h"
#include "world/RegionData.h"

namespace {

class BuildRows : public facwintest::FacilitiesWindowTest {
protected:
    // Two numbered kinds whose names contain one another, and single kinds built and not.
    void Resort() {
        Area("110", "room_1", "100", "2");
        Area("111", "room_2", "300", "4");
        Area("112", "room_3", "300", "4");
        Area("120", "double_room_1", "900", "7");
        Area("121", "double_room_2", "950", "8");
        Area("130", "bar", "50", "1");
        Area("140", "spa", "5", "3");
        Area("150", "gym", "0", "0");
        Item(5000, "2", "10", "1");
        Item(5001, "3", "4", "3");
        // Built areas are listed first, so "double_room_1" is the first record holding "room";
        // the locked ones go by level, so "double_room_2" comes before "room_2".
        Region("double_room_1", true, {1});
        Region("room_1", true, {1, 2});
        Region("bar", true, {1});
        Region("double_room_2", false, {}, 5);
        Region("room_2", false, {0, 1}, 3);
        Region("spa", false, {}, 2);
        Region("room_3", false, {}, 1);
        Region("gym", false, {}, 0);
        for (const char* owned : {"double_room_1", "room_1", "bar"}) Owned(owned, 0, 0);
        Money(10000);
        Power(0, 100);
    }

    // A row made by hand for a kind, over the records the window caches when it opens.
    SingleFacilityItem& MakeRow(const std::string& kind, int built, int instances) {
        PageData entry;
        entry.areaName = kind;
        entry.buildSum = built;
        entry.buildMaxSum = instances;
        auto& row = engine::SceneObject::Create(SingleFacilityItem::kRowName).AddComponent<SingleFacilityItem>();
        row.SetDataInit(hud, nullptr, entry, nullptr, {});
        return row;
    }
};

TEST_F(BuildRows, EachKindShowsItsCountAndTheNextInstancesPriceAndPower) {
    Resort();
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* kind;
        const char* title;
        const char* count;
        const char* price;
        const char* power;  // nullptr: the power line is hidden
        bool builtOut;
    } cases[] = {
        // Instance 2 of the rooms is priced, with the power of its one built slot (item 5001).
        {"room", "Name of room_1", "1/3", "300", "7", false},
        {"double_room", "Name of double_room_1", "1/2", "950", "8", false},
        {"bar", "Name of bar", "1/1", "50", "3", true},
        {"spa", "Name of spa", "0/1", "05", "3", false},
        {"gym", "Name of gym", "0/1", "00", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SingleFacilityItem* row = Row(c.kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->titleText->text, c.title);
        EXPECT_EQ(row->countText->text, c.count);
        EXPECT_EQ(row->priceText->text, c.price);
        EXPECT_EQ(Shown(row->powerLine.Get()), c.power != nullptr);
        if (c.power) EXPECT_EQ(row->powerText->text, c.power);
        EXPECT_EQ(row->isBuild, c.builtOut);
        EXPECT_EQ(Shown(row->doneMark.Get()), c.builtOut);
        EXPECT_EQ(Shown(row->buildButton.Get()), !c.builtOut);
        EXPECT_EQ(row->IsBuildButton(), !c.builtOut);
    }
    EXPECT_EQ(Row("room")->describeText->text, "About room_1");
    EXPECT_EQ(Row("room")->NeedBuildMax(), 3);
    EXPECT_EQ(Row("room")->BuildSum(), 1);
}

TEST_F(BuildRows, SettingUpTheRowsComputesTheSlotFiguresOfEveryInstance) {
    Resort();
    tables.Install();
    // A record whose figures were computed keeps its income and service time; its power is
    // summed again.
    std::shared_ptr<AreaEmployeeAttribute> bar = hud->CompareAreaEmployeeAttribute("bar");
    bar->curEarnings = 99;
    bar->curAreaTime = 7;
    bar->goodsConsumeOxygen = 50;
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* area;
        int power;
        double earnings, serviceTime;
    } cases[] = {
        {"room_1", 5, 10, 4},  // both slots built: income from item 5000, service time from 5001
        {"room_2", 3, 0, 4},   // its first slot is not built
        {"room_3", 0, 0, 0},   // no placed items: nothing changes
        {"bar", 2, 99, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        std::shared_ptr<AreaEmployeeAttribute> record = hud->CompareAreaEmployeeAttribute(c.area);
        EXPECT_EQ(record->goodsConsumeOxygen, c.power);
        EXPECT_EQ(record->curEarnings, c.earnings);
        EXPECT_EQ(record->curAreaTime, c.serviceTime);
    }
    EXPECT_TRUE(world.Log().Contains("区域名为：room_1    当前耗氧量：3   当前物品ID：5001   总物品耗氧量：5"));
}

TEST_F(BuildRows, TheBuildButtonOpensTheConstructionPageOfTheNextInstanceAndClosesTheWindow) {
    Resort();
    ASSERT_NE(Open(), nullptr);
    // The row itself only looks at the area.
    ASSERT_TRUE(Row("room")->rowButton->Click());
    world.Step();
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(hud->buildingAreaPage);

    ASSERT_TRUE(Row("room")->buildButton->Click());
    BuildingAreaPage* page = hud->buildingAreaPage.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->curAreaName, "room_2");
    EXPECT_EQ(hud->serviceType, ServiceType::only);
    EXPECT_TRUE(world.Log().Contains("当前区域名：BuildButton"));
    world.Step();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(hud->buildingAreaPage);
}

TEST_F(BuildRows, ARowBuildsTheFirstMissingInstanceButPricesTheOneAfterThoseItCounts) {
    Resort();
    Area("113", "room_4", "700", "1");
    Region("room_4", false);
    Open();
    ClosePages();
    struct Case {
        const char* name;
        const char* kind;
        std::vector<const char*> owned;
        int built, instances;
        const char* target;
        float price;
    } cases[] = {
        {"a gap", "room", {"room_1", "room_3"}, 2, 4, "room_2", 300},
        {"none yet", "room", {}, 0, 4, "room_1", 100},
        // All exist: the last is the target, the last is priced.
        {"all", "room", {"room_1", "room_2", "room_3", "room_4"}, 4, 4, "room_4", 700},
        // The window counts 3 of 4 while the player holds 1, 2 and 4: instance 4 is priced,
        // instance 3 is built.
        {"counted apart", "room", {"room_1", "room_2", "room_4"}, 3, 4, "room_3", 700},
        {"single not built", "spa", {}, 0, 1, "spa", 5},
        {"single built", "bar", {"bar"}, 1, 1, "", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map().RegionDatas.clear();
        for (const char* name : c.owned) Owned(name, 0, 0);
        SingleFacilityItem& row = MakeRow(c.kind, c.built, c.instances);
        EXPECT_EQ(row.GotoNamedPlace(), c.target);
        EXPECT_EQ(row.askGreenBackSum, c.price);
        EXPECT_EQ(row.isBuild, c.built >= c.instances);
        engine::SceneObject::Destroy(&row.gameObject());
        world.Step();
    }
}

TEST_F(BuildRows, TheButtonIsEnabledExactlyAtTheCashAndPowerNeededAndTheShortageMarkStays) {
    Area("140", "spa", "500", "3");
    Item(5000, "2", "0", "1");
    Region("spa", false, {1});
    struct Case {
        const char* name;
        double cash;
        int used;
        bool enabled, shortage;
    } cases[] = {
        // The next instance needs 3 and its built slot 2: 95 of 100 in use leaves exactly 5.
        {"exactly enough", 500, 95, true, false},
        {"cash short", 499.5, 95, false, false},
        {"power short", 500, 96, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Money(c.cash);
        Power(c.used, 100);
        ASSERT_NE(Open(), nullptr);
        SingleFacilityItem* row = Row("spa");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsBuildButton(), c.enabled);
        EXPECT_EQ(row->buildButtonImg->raycastTarget, c.enabled);
        EXPECT_EQ(Shown(row->greyBackground.Get()), !c.enabled);
        EXPECT_EQ(row->buildButtonOutline->enabled(), c.enabled);
        EXPECT_EQ(row->buildText->color, c.enabled ? engine::Color(1, 1, 1, 1)
                                                   : engine::Color(62 / 255.f, 75 / 255.f, 112 / 255.f, 1));
        EXPECT_EQ(Shown(row->powerShortage.Get()), c.shortage);
        EXPECT_EQ(Shown(row->describeText.Get()), !c.shortage);
        EXPECT_EQ(world.Log().Contains("当前氧气：" + std::to_string(c.used + 5) + "    最大氧气：100"), !c.enabled);
        ClosePages();
        world.Log().Clear();
    }

    // Each frame: freed power enables the button, the shortage mark stays; less cash greys it.
    Money(500);
    Power(96, 100);
    ASSERT_NE(Open(), nullptr);
    SingleFacilityItem* row = Row("spa");
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->IsBuildButton());
    Power(95, 100);
    world.Step();
    EXPECT_TRUE(row->IsBuildButton());
    EXPECT_TRUE(row->buildButtonImg->raycastTarget);
    EXPECT_FALSE(Shown(row->greyBackground.Get()));
    EXPECT_TRUE(Shown(row->powerShortage.Get()));
    EXPECT_FALSE(Shown(row->describeText.Get()));
    Money(499);
    world.Step();
    EXPECT_FALSE(row->IsBuildButton());
    EXPECT_FALSE(row->buildButtonImg->raycastTarget);
    EXPECT_TRUE(Shown(row->greyBackground.Get()));
    Money(500);
    world.Step();
    EXPECT_TRUE(row->IsBuildButton());
    // A button greyed for cash alone shows no shortage mark; power then gone shows it.
    ClosePages();
    Money(499);
    Power(95, 100);
    ASSERT_NE(Open(), nullptr);
    row = Row("spa");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(Shown(row->powerShortage.Get()));
    Power(99, 100);
    world.Step();
    EXPECT_TRUE(Shown(row->powerShortage.Get()));
    EXPECT_FALSE(row->IsBuildButton());
}

}  // namespace
