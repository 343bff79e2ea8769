// The recipe tiles of the manufacture window: locked and grey looks, unlocking, the hold that
// shows the information page, drops on the line slots and the queue that send "7045" or
// refuse, the answer, a drag cut short by the tile going, and missing rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "production/ItemsBox.h"
#include "production/MaterialItem.h"
#include "support/BusRecorder.h"
#include "tests/production/DragFixture.h"

namespace {

using recipetest::DragTest;

// Recipe order in the window: 0 bread (cash 500), 1 salad (2 vegetables), 2 sandwich
// (bread + salad), 3 banquet (9 stars, slot 1), 4 feast (slot 1); the others are made at
// slot 0.
constexpr size_t kBread = 0, kSalad = 1, kSandwich = 2, kBanquet = 3;

class DragTiles : public DragTest {};

TEST_F(DragTiles, LockedTilesShowWhyAndTakeNoTouches) {
    struct Case {
        const char* what;
        std::vector<int> levels;  // of slots 0 and 1
        int stars;
        size_t tile;
        bool locked;
        const char* text;
    };
    const Case cases[] = {
        {"built, star level short", {1, 1}, 3, kBanquet, true, "Needs 9 stars"},
        {"not built, star level reached", {0, 1}, 3, kBread, true, "Build it first"},
        {"neither", {1, 0}, 3, kBanquet, true, "Needs 9 stars"},
        {"built and reached", {1, 1}, 9, kBanquet, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->MapItemDetails.clear();
        hud->goodsUpAttribute.clear();
        Restaurant({3, 4}, c.levels);
        Map().StarNum = c.stars;
        ProductionInterface& w = Open();
        Drag& tile = Tile(w, c.tile);
        EXPECT_EQ(tile.IsInteractive(), !c.locked);
        EXPECT_EQ(tile.curIco->raycastTarget, !c.locked);
        EXPECT_EQ(tile.conditionText->gameObject().ActiveSelf(), c.locked);
        if (c.locked) {
            EXPECT_EQ(tile.conditionText->text, c.text);
            ASSERT_TRUE(tile.curIco->sprite);
            EXPECT_EQ(tile.curIco->sprite->name, "qw2_zz_icon_016_shuo");
            EXPECT_FALSE(tile.parentRt->transform().GetChild(0)->gameObject().ActiveSelf());
            // A drop of a locked tile sends nothing: its picture takes no press.
            DropOn(tile, Target("ItemsBox0"));
            EXPECT_TRUE(Sent("7045").empty());
        } else {
            ASSERT_TRUE(tile.curIco->sprite);
            EXPECT_EQ(tile.curIco->sprite->name, "icon_banquet");
        }
        engine::SceneObject::Destroy(w.gameObject().ParentObject());
        world.Step();
    }
}

TEST_F(DragTiles, AFacilityBuiltWhileTheWindowIsOpenUnlocksItsTileButAStarShortTileStaysLocked) {
    Restaurant({3, 4}, {0, 1});
    Map().StarNum = 3;
    ProductionInterface& w = Open();
    Drag& bread = Tile(w, kBread);
    Drag& banquet = Tile(w, kBanquet);
    ASSERT_FALSE(bread.IsInteractive());
    const engine::Vector2 tileSize = bread.originalSize;
    EXPECT_NE(bread.curRt->sizeDelta, tileSize);  // the lock icon at its own size

    // Not yet built: nothing changes.
    w.UnLockStateUpdate();
    EXPECT_FALSE(bread.IsInteractive());

    bread.curGoodsUpAttribute->level = 1;
    w.UnLockStateUpdate();
    EXPECT_TRUE(bread.IsInteractive());
    EXPECT_TRUE(bread.curisUnLock);
    EXPECT_EQ(bread.curRt->sizeDelta, tileSize);
    EXPECT_FALSE(bread.conditionText->gameObject().ActiveSelf());
    ASSERT_TRUE(bread.curIco->sprite);
    EXPECT_EQ(bread.curIco->sprite->name, "icon_bread");

    // The banquet's facility was built at set-up; the stars reached later do not unlock it.
    Map().StarNum = 9;
    w.UnLockStateUpdate();
    EXPECT_FALSE(banquet.IsInteractive());
    EXPECT_EQ(banquet.conditionText->text, "Needs 9 stars");
}

TEST_F(DragTiles, ACashRecipeIsGreyBelowItsPriceAndAMaterialRecipeBelowItsCounts) {
    Restaurant({3, 4});
    Map().CashNum = 499;
    Stock("102", 2);
    ProductionInterface& w = Open();
    Drag& bread = Tile(w, kBread);
    Drag& salad = Tile(w, kSalad);
    Drag& sandwich = Tile(w, kSandwich);
    EXPECT_EQ(bread.greyType, 0);
    EXPECT_TRUE(bread.isGrey);
    EXPECT_EQ(bread.curIco->material, hud->curUiGray);
    Map().CashNum = 500;
    world.Step();
    EXPECT_FALSE(bread.isGrey);
    EXPECT_EQ(bread.curIco->material, nullptr);

    EXPECT_EQ(salad.greyType, 1);
    EXPECT_FALSE(salad.isGrey);  // 2 vegetables held, 2 needed
    EXPECT_TRUE(world.Log().Contains("可以生产！！！"));
    EXPECT_TRUE(sandwich.isGrey);  // neither bread nor salad is on the map
    EXPECT_TRUE(world.Log().Contains("无法生产！！！"));

    // Material tiles look again only when the window flags them.
    Stock("102", 1);
    world.Step();
    EXPECT_FALSE(salad.isGrey);
    w.RefreshIsGreyStateUpdate();
    world.Step();
    EXPECT_TRUE(salad.isGrey);
    EXPECT_FALSE(w.refreshIsGrey[kSalad]);
    Map().MaterialDic.erase("102");
    Stock("201", 1);
    Stock("202", 1);
    w.RefreshIsGreyStateUpdate();
    world.Step();
    EXPECT_TRUE(salad.isGrey);  // missing from the map's materials
    EXPECT_FALSE(sandwich.isGrey);
}

TEST_F(DragTiles, HoldingATileForAThirdOfASecondShowsTheRecipesInformation) {
    Restaurant({3, 4});
    Stock("102", 5);
    ProductionInterface& w = Open();
    Drag& salad = Tile(w, kSalad);
    const engine::Vector2 at = CentreOf(*salad.curRt);
    engine::RectTransform& page = *w.informationPageRt;

    Press(at);
    world.Seconds(0.2);
    Release(at);
    EXPECT_FALSE(page.gameObject().ActiveSelf());

    Press(at);
    world.Seconds(0.35);
    ASSERT_TRUE(page.gameObject().ActiveSelf());
    EXPECT_EQ(w.productName->text, "En salad");
    EXPECT_EQ(w.tradingValue->text, "$30");
    EXPECT_EQ(w.needMoney->text, "0");
    EXPECT_EQ(w.productionVal->text, "2");
    // 10 work units at 3 a second, in single precision, written as a double.
    EXPECT_EQ(w.productivityVal->text, "3.33333325386047 s");
    EXPECT_DOUBLE_EQ(salad.GetParturitionTime(), static_cast<double>(10.0f / 3.0f));
    EXPECT_FALSE(w.consumptionMoneyItemRt->gameObject().ActiveSelf());
    ASSERT_EQ(w.materialItemsRt->transform().ChildCount(), 1);
    auto* row = w.materialItemsRt->transform().GetChild(0)->gameObject().GetComponent<MaterialItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->needCount->text, "×2");
    ASSERT_TRUE(row->ico->sprite);
    EXPECT_EQ(row->ico->sprite->name, "icon_vegetables");

    Release(at);
    world.Step();
    EXPECT_FALSE(page.gameObject().ActiveSelf());
    EXPECT_EQ(w.materialItemsRt->transform().ChildCount(), 0);
    EXPECT_EQ(salad.timeCount, 0);

    // A cash recipe shows the money row instead.
    Press(CentreOf(*Tile(w, kBread).curRt));
    world.Seconds(0.35);
    EXPECT_TRUE(w.consumptionMoneyItemRt->gameObject().ActiveSelf());
    EXPECT_FALSE(w.materialItemsRt->gameObject().ActiveSelf());
    EXPECT_EQ(w.needMoney->text, "500");
}

TEST_F(DragTiles, APressStopsTheOrderJumpBobbingAndHidesTheJumpPage) {
    Restaurant({3, 4});
    ProductionInterface& w = Open();
    Drag& bread = Tile(w, kBread);
    bread.tWeen = hud->MyPingPong(*bread.curRt, 10);
    world.Seconds(0.2);
    ASSERT_TRUE(bread.tWeen.IsActive());
    ASSERT_NE(bread.transform().LocalPosition().y, 0);
    ASSERT_TRUE(w.orderJumpToInformationPage->gameObject().ActiveSelf());
    Press(CentreOf(*bread.curRt));
    EXPECT_FALSE(bread.tWeen.IsActive());
    EXPECT_EQ(bread.transform().LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(bread.curRt->anchoredPosition, (engine::Vector2{0, 0}));
    EXPECT_FALSE(w.orderJumpToInformationPage->gameObject().ActiveSelf());
    world.Seconds(0.6);
    EXPECT_EQ(bread.transform().LocalPosition(), (engine::Vector3{0, 0, 0}));
    Release(CentreOf(*bread.curRt));
}

TEST_F(DragTiles, DropsOnTheTargetsSendTheStartRequestOrAreRefused) {
    struct Case {
        const char* what;
        size_t tile;
        const char* target;
        double cash;
        int lineEntries;  // finished entries, in the tray
        int running;      // entries on the lines
        bool tutorial;
        const char* mode;  // nullptr: nothing sent
        bool fullHint;
    };
    const Case cases[] = {
        {"a free cash recipe on a line", kBread, "ItemsBox0", 500, 0, 0, false, "1", false},
        {"on the queue with 6 entries", kBread, "WaitProduction", 500, 6, 0, false, "1", false},
        {"on the add button with 7 entries", kBread, "addIco", 500, 7, 0, false, "2", false},
        {"during the tutorial", kBread, "WaitProduction", 500, 7, 0, true, "3", false},
        {"a grey recipe on a free line", kBread, "ItemsBox0", 499, 0, 0, false, nullptr, true},
        {"every open line busy", kSalad, "ItemsBox0", 500, 0, 2, false, nullptr, true},
        {"outside every target", kBread, "Elsewhere", 500, 0, 0, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->MapItemDetails.clear();
        hud->goodsUpAttribute.clear();
        Restaurant({3, 4});
        Stock("102", 9);
        Map().CashNum = c.cash;
        region->ProduceDatas.clear();
        for (int i = 0; i < c.lineEntries; ++i) region->ProduceDatas.push_back({"1", 0, 0});
        for (int i = 0; i < c.running; ++i) region->ProduceDatas.push_back({"2", 0, 100});
        Tutorial::TutorialManager::IsTutorial = c.tutorial;
        testsupport::BusRecorder bus{GameEvents::Msg_TutorialDragItem};
        socket->ClearSentRequests();
        GlobalDataManater::Instance().addId = 41;
        ProductionInterface& w = Open();
        Drag& tile = Tile(w, c.tile);
        engine::Transform* tileTf = &tile.parentRt->transform();

        DragTo(tile, Target(c.target));
        // While dragged the picture is drawn above the slots, under the pointer.
        EXPECT_EQ(tile.transform().Parent(), &w.transform());
        EXPECT_FALSE(tile.curIco->raycastTarget);
        const engine::Vector2 pictureAt = CentreOf(*tile.curRt);
        EXPECT_NEAR(pictureAt.x, Target(c.target).x, 0.5);
        EXPECT_NEAR(pictureAt.y, Target(c.target).y, 0.5);
        Release(Target(c.target));

        const auto sent = Sent("7045");
        if (c.mode) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], (std::vector<std::string>{"7045", "41", std::to_string(tile.formulaId), c.mode}));
            EXPECT_EQ(w.CurDrag.Get(), &tile);
            // The picture waits where it was dropped for the answer.
            EXPECT_EQ(tile.transform().Parent(), &w.transform());
            EXPECT_EQ(GlobalDataManater::Instance().addId, 41);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(tile.transform().Parent(), tileTf);
            EXPECT_EQ(tile.curRt->anchoredPosition, (engine::Vector2{0, 0}));
            EXPECT_TRUE(tile.curIco->raycastTarget);
        }
        EXPECT_EQ(w.queueFullRt->gameObject().ActiveSelf(), c.fullHint);
        EXPECT_EQ(w.IsQueueFullTs(), c.fullHint);
        if (c.tutorial) {
            ASSERT_EQ(bus.entries.size(), 2u);
            EXPECT_EQ(std::any_cast<int>(bus.entries[0].args.at(0)), 0);
            EXPECT_EQ(std::any_cast<int>(bus.entries[1].args.at(0)), 1);
            EXPECT_TRUE(std::any_cast<bool>(bus.entries[1].args.at(1)));
        } else {
            EXPECT_TRUE(bus.entries.empty());
        }
        engine::SceneObject::Destroy(w.gameObject().ParentObject());
        world.Step();
        Tutorial::TutorialManager::IsTutorial = false;
    }
}

TEST_F(DragTiles, TheAnswerPutsThePictureBackAdvancesTheCounterAndRedrawsTheQueue) {
    Restaurant({3, 4});
    Tutorial::TutorialManager::IsTutorial = true;
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialDragItem};
    GlobalDataManater::Instance().addId = 7;
    ProductionInterface& w = Open();
    Drag& bread = Tile(w, kBread);
    DropOn(bread, Target("ItemsBox0"));
    ASSERT_EQ(Sent("7045").size(), 1u);
    // The server put the bread on a line before answering.
    region->ProduceDatas.push_back({"1", 0, 30});
    bread.StartMakingRecipesReturn();
    EXPECT_EQ(GlobalDataManater::Instance().addId, 8);
    EXPECT_EQ(bread.transform().Parent(), &bread.parentRt->transform());
    EXPECT_EQ(bread.curRt->anchoredPosition, (engine::Vector2{0, 0}));
    EXPECT_TRUE(bread.curIco->raycastTarget);
    EXPECT_FLOAT_EQ(static_cast<float>(bread.GetParturitionTime()), 10.0f / 3.0f);
    ASSERT_FALSE(w.itemsBoxList.empty());
    EXPECT_EQ(w.itemsBoxList[0]->itemId, 201);
    EXPECT_TRUE(std::all_of(w.refreshIsGrey.begin(), w.refreshIsGrey.end(), [](bool b) { return b; }));
    ASSERT_FALSE(bus.entries.empty());
    EXPECT_EQ(std::any_cast<int>(bus.entries.back().args.at(0)), 3);

    // A drop outside every target during the tutorial says so.
    DropOn(bread, Target("Elsewhere"));
    EXPECT_EQ(std::any_cast<int>(bus.entries.back().args.at(0)), 1);
    EXPECT_FALSE(std::any_cast<bool>(bus.entries.back().args.at(1)));
}

TEST_F(DragTiles, ADragWhoseTileGoesMidwayEndsWithoutARequest) {
    Restaurant({3, 4});
    ProductionInterface& w = Open();
    Drag& bread = Tile(w, kBread);
    engine::Ref<Drag> picture(&bread);
    DragTo(bread, Target("ItemsBox0"));
    engine::SceneObject::Destroy(&bread.parentRt->gameObject());
    world.Step();
    ASSERT_TRUE(picture);  // the picture was away under the window
    Release(Target("ItemsBox0"));
    world.Step();
    EXPECT_TRUE(Sent("7045").empty());
    EXPECT_FALSE(picture);
    EXPECT_FALSE(w.CurDrag);

    // The window itself going mid-drag takes the picture along: nothing is sent either.
    Drag& salad = Tile(w, kSalad);
    const engine::Vector2 drop = Target("ItemsBox0");
    DragTo(salad, drop);
    engine::SceneObject::Destroy(w.gameObject().ParentObject());
    world.Step();
    Release(drop);
    world.Step();
    EXPECT_TRUE(Sent("7045").empty());
}

TEST_F(DragTiles, AFreeRecipeWithoutInputsIsNotGreyAndAPowerlessFacilityShowsNoTime) {
    // A recipe that costs neither money nor materials, at a facility that makes nothing.
    tables.Row("SceneProductRecipe", "8", {{"id", "8"}, {"product", "201"}, {"area", "104"}, {"area_item", "10401"},
                                           {"count", "1"}, {"need_power", "10"}, {"need_money", "0"},
                                           {"need_material_list", "0"}, {"need_count_list", "0"}});
    Restaurant({3, 0});
    ProductionInterface& w = Open();
    ASSERT_EQ(w.curDrag.size(), 6u);
    Drag& free = Tile(w, 5);
    EXPECT_EQ(free.greyType, 1);
    EXPECT_FALSE(free.isGrey);
    Press(CentreOf(*free.curRt));
    world.Seconds(0.35);
    EXPECT_EQ(w.productivityVal->text, "0 s");
    EXPECT_TRUE(world.Log().Contains("has no production power"));
    // No input list: the money row shows.
    EXPECT_TRUE(w.consumptionMoneyItemRt->gameObject().ActiveSelf());
    Release(CentreOf(*free.curRt));
}

TEST_F(DragTiles, TilesFindTheWindowAboveThemUnderThePanelsTemplateName) {
    Restaurant({3, 4});
    ProductionInterface& w = Open("goodsproperty(Clone)");
    Drag& bread = Tile(w, kBread);
    EXPECT_EQ(bread.productionInterface.Get(), &w);
    DropOn(bread, Target("ItemsBox0"));
    EXPECT_EQ(Sent("7045").size(), 1u);
}

TEST_F(DragTiles, MissingRowsGiveEmptyTextsAndZerosAndAreLogged) {
    Restaurant({3, 4});
    // A recipe whose product has no material, facade or language row, and no facility.
    tables.Row("SceneProductRecipe", "9", {{"id", "9"}, {"product", "299"}, {"area", "104"}, {"area_item", "10488"}});
    Map().StarNum = 3;
    ProductionInterface& w = Open();
    ASSERT_EQ(w.curDrag.size(), 6u);
    Drag& odd = Tile(w, 5);
    EXPECT_EQ(odd.itemId, 299);
    EXPECT_EQ(odd.formulaId, 9);
    EXPECT_EQ(odd.unlockStarLevel, 0);
    EXPECT_EQ(odd.icoName, "");
    EXPECT_EQ(odd.page.name, "");
    EXPECT_EQ(odd.page.tradingValue, 0);
    EXPECT_EQ(odd.page.productivityVal, 0);
    EXPECT_EQ(odd.greyType, 0);  // the empty money cell is not "0"
    world.Step();
    // Its facility is not found (the window hands the last record it looked at), and the tile
    // still answers a hold.
    odd.OnPointerDown({});
    world.Seconds(0.35);
    EXPECT_TRUE(w.informationPageRt->gameObject().ActiveSelf());
    EXPECT_EQ(w.productName->text, "");
    EXPECT_EQ(w.tradingValue->text, "$0");
    EXPECT_EQ(w.needMoney->text, "");
    odd.OnPointerUp({});
    world.Step();
    EXPECT_TRUE(world.Log().Contains("the product 299 of the recipe 9 lacks its Material or MaterialFacade row"));
}

}  // namespace
