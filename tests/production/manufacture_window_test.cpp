#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "hud/CostConfirmationPage.h"
#include "tests/production/ProductionFixture.h"

namespace {

using productiontest::ProductionTest;

GlobalDataManater& Player() { return GlobalDataManater::Instance(); }

// ---- Laying out the lines ----

TEST_F(ProductionTest, FreeBoughtAndPurchasableLinesAreLaidOutFromTheMapsNumbers) {
    region->BuyedProduceNum = 1;
    Open();
    ASSERT_EQ(window->itemsBoxList.size(), 5u);  // 2 free + 3 to buy; positions 5 and 6 unused
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Line(i).iIndex, i);
        EXPECT_EQ(Line(i).isOpen, i < 3);
        EXPECT_EQ(Line(i).gameObject().Name(), "ItemsBox0");  // the tiles' drop target
        // An open line hides its lock overlay on its first frame.
        EXPECT_EQ(Line(i).noOpenAreaRt->ActiveSelf(), i >= 3);
    }
    EXPECT_TRUE(Line(3).gameObject().ActiveSelf());
    EXPECT_EQ(Line(3).priceText->text, "200");  // the second price: one line is bought
    EXPECT_EQ(window->boxRt[3]->GetComponent<engine::Image>()->sprite->name, "qw2_zz_frame_016_weijieshuozhizaowei");
    EXPECT_FALSE(Line(4).gameObject().ActiveSelf());
    EXPECT_FALSE(window->boxRt[4]->gameObject().ActiveSelf());
    EXPECT_EQ(Line(4).priceText->text, "300");
    for (int i : {5, 6}) EXPECT_FALSE(window->boxRt[static_cast<size_t>(i)]->gameObject().ActiveSelf()) << i;
    EXPECT_EQ(window->productionCasingIndex, 3);
    EXPECT_EQ(window->completeAreaList.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Tray(i).isOpen);
    // The slots stand where the template's positions are.
    EXPECT_EQ(Line(2).GetComponent<engine::RectTransform>()->PivotWorldPosition(), window->boxRt[2]->PivotWorldPosition());
    EXPECT_NE(window->boxRt[2]->PivotWorldPosition(), window->boxRt[1]->PivotWorldPosition());
}

TEST_F(ProductionTest, RunningEntriesTakeTheLinesInOrderThenWaitingOnesWithTheirEstimateAndFinishedOnesTheTray) {
    region->BuyedProduceNum = 1;
    Lines({{"1", 90}, {"2", 0}, {"3", 200}, {"1", -3}});
    region->ProduceWaitDatas = {"2", "3"};
    Open();
    EXPECT_EQ(LineItems(), (std::vector<int>{201, 203, 202, 0, 0}));
    EXPECT_EQ(Line(0).produceDatasId, 0);
    EXPECT_EQ(Line(1).produceDatasId, 2);
    EXPECT_EQ(Line(2).produceDatasId, -1);
    EXPECT_DOUBLE_EQ(Line(1).timeCount, 200);
    EXPECT_DOUBLE_EQ(Line(2).timeCount, 30.0 / 4);  // need_power over the facility's power
    EXPECT_EQ(window->productivityPerSecond, 4);
    EXPECT_EQ(Line(0).itemIco->sprite->name, "icon_bread");
    EXPECT_FALSE(window->IsFreeProductionQueue());  // the second waiting entry is not shown
    EXPECT_EQ(TrayItems(), (std::vector<int>{202, 201, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Tray(0).sum, 1);
    EXPECT_EQ(Tray(1).sum, 2);
    EXPECT_TRUE(Tray(0).itemIco->raycastTarget);
    EXPECT_TRUE(window->isTimeUpdate);
    EXPECT_TRUE(FinishNowShown());
    EXPECT_EQ(window->acceleratorName, "The bread");
}

TEST_F(ProductionTest, QueueWaitCountsTheRegionsLineEntries) {
    Open();
    for (int entries : {0, 6, 7, 9}) {
        std::vector<std::pair<std::string, float>> lines(static_cast<size_t>(entries), {"1", 10.f});
        Lines(lines);
        EXPECT_EQ(window->IsQueueWait(), entries > 6) << entries;
    }
}

// ---- The countdown ----

TEST_F(ProductionTest, CountdownTextsAndFinishNowPrices) {
    Open();
    struct Case {
        double seconds;
        const char* text;
        int price;  // at 60 s per unit and 2 diamonds per unit
    };
    for (const Case c : {Case{3725, "01:02:05", 126}, Case{2700, "00:45:00", 90}, Case{97200, "27:00:00", 3240},
                         Case{360000, "100:00:00", 12000}, Case{61, "00:01:01", 4}, Case{60, "00:01:00", 2},
                         Case{0.9, "00:00:00", 2}, Case{0, "00:00:00", 0}, Case{-0.2, "00:00:00", 0}}) {
        EXPECT_EQ(ProductionInterface::FormatCountdown(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(window->FinishNowPrice(c.seconds), c.price) << c.seconds;
    }
}

TEST_F(ProductionTest, TheFirstLineCountsDownOnTheFrameTimeAndRewritesItsTextsOnceASecond) {
    Lines({{"1", 3725}});
    Open();
    EXPECT_EQ(TimeText(), "01:02:04");  // the first frame rewrote it, one frame of time spent
    EXPECT_EQ(PriceText(), "126");
    world.Seconds(0.5);
    EXPECT_EQ(TimeText(), "01:02:04");  // not rewritten within the second
    world.Seconds(0.5);
    EXPECT_EQ(TimeText(), "01:02:03");
    EXPECT_NEAR(window->timeCount, 3725 - 1 - 1.0 / 32, 1e-6);
    // The region's own list is not touched by the window.
    EXPECT_FLOAT_EQ(region->ProduceDatas[0].SurplusTime, 3725);
}

TEST_F(ProductionTest, AFinishedFirstLineGoesToTheTrayAndTheNextProductMovesUp) {
    region->BuyedProduceNum = 1;
    Lines({{"1", 2}, {"3", 50}});
    region->ProduceWaitDatas = {"2"};
    Open();
    region->ProduceDatas[1].SurplusTime = 47;  // the state's own tick went on
    world.Seconds(2);
    EXPECT_EQ(TrayItems()[0], 201);
    EXPECT_EQ(LineItems(), (std::vector<int>{203, 202, 0, 0, 0}));
    EXPECT_EQ(Line(0).produceDatasId, 1);
    EXPECT_EQ(Line(1).produceDatasId, -1);
    EXPECT_DOUBLE_EQ(Line(1).timeCount, 7.5);  // a waiting entry keeps its own estimate
    EXPECT_TRUE(window->isTimeUpdate);
    EXPECT_NEAR(window->timeCount, 47, 0.1);  // restarted from the entry's current time
    EXPECT_EQ(window->acceleratorName, "The sandwich");
    EXPECT_EQ(TimeText(), "00:00:46");
    EXPECT_TRUE(FinishNowShown());
}

TEST_F(ProductionTest, AFinishedFirstLineWithNothingAfterItEmptiesAndStopsTheProductionLook) {
    Lines({{"1", 1}});
    Open();
    EXPECT_TRUE(window->IsProductionLookRunning());
    EXPECT_TRUE(window->productionAnimation->IsPlaying());
    world.Seconds(1.5);
    EXPECT_EQ(TrayItems()[0], 201);
    EXPECT_EQ(Line(0).itemId, 0);
    EXPECT_FALSE(Line(0).itemIco->enabled());
    EXPECT_FALSE(window->isTimeUpdate);
    EXPECT_FALSE(window->IsProductionLookRunning());
    EXPECT_FALSE(window->productionAnimation->IsPlaying());
    EXPECT_FALSE(FinishNowShown());
    EXPECT_FALSE(window->effShanDianTf->gameObject().ActiveSelf());
    EXPECT_EQ(TimeText(), "00:00:00");
}

// ---- The tray: filled and collected ----

TEST_F(ProductionTest, TheSeventhProductFillsTheTrayFreezesTheCountdownAndACollectionRestartsIt) {
    Lines({{"1", 1}, {"3", 40}, {"2", 0}, {"2", 0}, {"2", 0}, {"2", 0}, {"2", 0}, {"2", 0}});
    Open();
    ASSERT_EQ(window->CountCompleteProductionSum(), 6);
    ASSERT_FALSE(window->isFull);
    world.Seconds(1.5);
    EXPECT_EQ(window->CountCompleteProductionSum(), 7);
    EXPECT_EQ(TrayItems()[6], 201);
    EXPECT_TRUE(window->isFull);
    EXPECT_FALSE(FinishNowShown());
    // The next product still moved up, but its time stands while the tray is full.
    EXPECT_EQ(Line(0).itemId, 203);
    EXPECT_TRUE(window->isTimeUpdate);
    const double frozen = window->timeCount;
    world.Seconds(3);
    EXPECT_DOUBLE_EQ(window->timeCount, frozen);
    window->AtOnceCompleteOnClick();  // no finish-now on a full tray
    EXPECT_FALSE(Dialog().IsRender());

    // A tap on a filled tray slot collects with the counter, which goes on at once.
    Player().addId = 40;
    ASSERT_TRUE(Tray(2).GetComponent<engine::Button>()->Click());
    EXPECT_EQ(Sent("7046"), (std::vector<std::vector<std::string>>{{"7046", "40", "104", "-1"}}));
    EXPECT_EQ(Player().addId, 41);

    // The server's pushes: the tray's entries are gone, the bread was counted.
    Lines({{"3", 36}});
    Map().MaterialDic["101"] = "0|4";
    Map().MaterialDic["202"] = "6|9";
    Map().MaterialDic["201"] = "1|1";
    window->FinishedProductRuturn();
    EXPECT_EQ(window->iItemId[0], 202);  // the first entry, in map order, that gained
    EXPECT_EQ(window->finishedSum[0], 6);
    EXPECT_FALSE(window->isFull);
    EXPECT_EQ(window->CountCompleteProductionSum(), 0);
    EXPECT_EQ(Line(0).itemId, 203);
    world.Seconds(1);
    EXPECT_LT(window->timeCount, 36);
    EXPECT_TRUE(FinishNowShown());
    EXPECT_EQ(Player().addId, 41);  // the answer does not advance it again
}

TEST_F(ProductionTest, ACollectionWithNothingLeftOnTheLinesLeavesTheTrayEmpty) {
    Lines({{"1", 1}, {"2", 0}, {"2", 0}, {"2", 0}, {"2", 0}, {"2", 0}, {"2", 0}});
    Open();
    world.Seconds(1.5);
    ASSERT_TRUE(window->isFull);
    ASSERT_EQ(Line(0).itemId, 0);
    // Everything collected: the countdown goes on, but there is nothing left to finish.
    Lines({});
    window->FinishedProductRuturn();
    world.Seconds(2);
    EXPECT_EQ(window->CountCompleteProductionSum(), 0);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Tray(i).itemIco->enabled()) << i;
    EXPECT_FALSE(window->isTimeUpdate);
    EXPECT_FALSE(FinishNowShown());
}

TEST_F(ProductionTest, ATapOnAnEmptyTraySlotSendsNothing) {
    Lines({{"2", 0}});
    Open();
    EXPECT_EQ(Tray(1).GetComponent<engine::Button>(), nullptr);
    EXPECT_FALSE(Tray(1).itemIco->raycastTarget);
    ASSERT_NE(Tray(0).GetComponent<engine::Button>(), nullptr);
    // Once bound, a slot stays bound: after a redraw that empties it a tap still sends.
    Lines({});
    window->RefreshQueue();
    EXPECT_TRUE(Tray(0).isOpenBgRayCast);
    EXPECT_TRUE(Sent("7046").empty());
}

// ---- Buying a line ----

TEST_F(ProductionTest, ALineIsBoughtThroughTheDialogAndTheCounterAdvancesOnTheAnswer) {
    Open();
    ASSERT_EQ(window->productionCasingIndex, 2);
    Player().addId = 7;
    ASSERT_TRUE(Line(2).addIcoButton->Click());
    world.Step();  // the dialog's first frame binds its buttons
    ASSERT_TRUE(Dialog().IsRender());
    EXPECT_EQ(Dialog().Type(), 1);
    EXPECT_FALSE(Dialog().isGoTo);
    EXPECT_EQ(Dialog().Title(), "T:tipsTex");
    EXPECT_EQ(Dialog().Cost(), "100");
    EXPECT_EQ(Dialog().Text0(), "T:sureToSpend");
    EXPECT_EQ(Dialog().Text1(), " T:addQueue");
    ASSERT_TRUE(Dialog().confirmButton->Click());
    EXPECT_EQ(Sent("7044"), (std::vector<std::vector<std::string>>{{"7044", "7", "104"}}));
    EXPECT_EQ(Player().addId, 7);

    region->BuyedProduceNum = 1;
    Player().m_diamondNum = 150;  // fewer than the next line's 200
    window->ProductionCasingReturn(true);
    EXPECT_EQ(Player().addId, 8);
    EXPECT_TRUE(Line(2).isOpen);
    EXPECT_FALSE(Line(2).noOpenAreaRt->ActiveSelf());
    EXPECT_EQ(window->boxRt[2]->GetComponent<engine::Image>()->sprite->name, "qw2_zz_frame_016_daishengchan");
    EXPECT_EQ(window->productionCasingIndex, 3);
    EXPECT_TRUE(Line(3).gameObject().ActiveSelf());
    EXPECT_TRUE(window->boxRt[3]->gameObject().ActiveSelf());
    EXPECT_EQ(Line(3).addIco->material, hud->curUiGray);
    EXPECT_EQ(Line(4).addIco->material, hud->curUiGray);
    EXPECT_FALSE(Dialog().IsRender());
    EXPECT_TRUE(window->IsFreeProductionQueue());
}

TEST_F(ProductionTest, TheNextLinesAddButtonIsGreyOnlyWhileTheDiamondsFallShort) {
    struct Case {
        int diamonds;
        bool grey;
    };
    for (const Case c : {Case{99, true}, Case{100, false}}) {
        SCOPED_TRACE(c.diamonds);
        Player().m_diamondNum = c.diamonds;
        Open();
        EXPECT_EQ(Line(2).addIco->material != nullptr, c.grey);
        EXPECT_NE(Line(3).addIco->material, nullptr);  // later lines are always grey
        engine::SceneObject::Destroy(panel);
        world.Step();
    }
}

TEST_F(ProductionTest, TooFewDiamondsForALineOfferTheShopAndConfirmingClosesThePanel) {
    Player().m_diamondNum = 50;
    Open();
    ASSERT_TRUE(Line(2).addIcoButton->Click());
    world.Step();
    EXPECT_TRUE(Dialog().isGoTo);
    EXPECT_EQ(Dialog().Cost(), "");
    EXPECT_EQ(Dialog().Text0(), "T:buyingDiamond");
    EXPECT_EQ(Dialog().confirmTex->text, "T:gotoTex");
    engine::Ref<engine::SceneObject> panelRef(panel);
    ASSERT_TRUE(Dialog().confirmButton->Click());
    world.Step();
    EXPECT_FALSE(panelRef);
    EXPECT_TRUE(Sent("7044").empty());
    EXPECT_TRUE(hud->IsNullPage());
}

// ---- Finishing at once ----

TEST_F(ProductionTest, FinishNowSendsTheRequestAndTheAnswerStopsTheCountdownAndRedraws) {
    Lines({{"3", 61}});
    Open();
    Player().addId = 3;
    ASSERT_TRUE(window->atOnceCompleteBut->Click());
    ASSERT_TRUE(Dialog().IsRender());
    EXPECT_EQ(Dialog().Type(), 0);
    EXPECT_EQ(Dialog().Cost(), "4");
    EXPECT_EQ(Dialog().Text1(), "to finish The sandwich now");
    world.Seconds(1.1);  // the once-a-second rewrite refreshes the open dialog
    EXPECT_EQ(Dialog().Cost(), "2");
    ASSERT_TRUE(Dialog().confirmButton->Click());
    EXPECT_EQ(Sent("7047"), (std::vector<std::vector<std::string>>{{"7047", "3", "104"}}));
    EXPECT_EQ(Player().addId, 3);

    Lines({{"3", 0}});
    window->AtOnceFinishReturn();
    EXPECT_EQ(Player().addId, 4);
    EXPECT_FALSE(window->isTimeUpdate);
    EXPECT_EQ(TimeText(), "00:00:00");
    EXPECT_EQ(TrayItems()[0], 203);
    EXPECT_EQ(Line(0).itemId, 0);
    EXPECT_FALSE(Dialog().IsRender());
}

TEST_F(ProductionTest, FinishNowWithAnEmptyFirstLineDoesNothingAndTooFewDiamondsOfferTheShop) {
    Open();
    window->AtOnceCompleteOnClick();
    EXPECT_FALSE(Dialog().IsRender());

    Lines({{"1", 600}});
    window->RefreshQueue();
    world.Step();
    Player().m_diamondNum = 19;  // 600 s cost 20
    window->AtOnceCompleteOnClick();
    EXPECT_TRUE(Dialog().IsRender());
    EXPECT_TRUE(Dialog().isGoTo);
    EXPECT_EQ(Dialog().Text0(), "T:buyingDiamond");
    world.Seconds(1.1);  // the go-to dialog is not refilled with a cost
    EXPECT_EQ(Dialog().Cost(), "");
}

// ---- Divisors of 0 and a list that changed under the slots ----

TEST_F(ProductionTest, ARateOfZeroShowsAFinishNowPriceOfZeroWithOneLogLine) {
    tables.Row("Cost", "2001", {{"id", "2001"}, {"numValue", "0"}});
    productiontest::RestaurantTables(tables);
    tablesWritten = true;
    // The first Cost row wins: the one written above.
    Lines({{"1", 100}});
    Open();
    world.Seconds(3);
    EXPECT_EQ(window->rates, 0);
    EXPECT_EQ(PriceText(), "0");
    EXPECT_EQ(CountLog("finishing now shows 0"), 1u);
}

TEST_F(ProductionTest, AFacilityWithoutPowerShowsWaitingEntriesAtZeroAndDoesNotProduceThem) {
    // Only the first placed facility, whose level has no production power, makes the recipes.
    productiontest::RestaurantTables(tables);
    tables.Row("SceneProductRecipe", "6",
               {{"id", "6"}, {"area", "104"}, {"area_item", "10400"}, {"level", "1"}, {"product", "101"},
                {"count", "1"}, {"need_power", "5"}});
    tablesWritten = true;
    Lines({{"1", 1}});
    region->ProduceWaitDatas = {"2", "3"};
    Open();
    EXPECT_EQ(window->productivityPerSecond, 0);
    EXPECT_DOUBLE_EQ(Line(1).timeCount, 0);
    world.Seconds(2);
    // The bread finished; the waiting salad moved up but is not counted down into the tray.
    EXPECT_EQ(TrayItems()[0], 201);
    EXPECT_EQ(Line(0).itemId, 202);
    EXPECT_FALSE(window->isTimeUpdate);
    EXPECT_FALSE(FinishNowShown());
    world.Seconds(3);
    EXPECT_EQ(window->CountCompleteProductionSum(), 1);
    EXPECT_EQ(TimeText(), "00:00:00");
    EXPECT_EQ(CountLog("has no production power"), 1u);
}

TEST_F(ProductionTest, AnEntryIndexPastTheEndOfTheListRedrawsFromTheRegionState) {
    Lines({{"1", 1}, {"3", 50}});
    Open();
    ASSERT_EQ(Line(1).produceDatasId, 1);
    // The server's list shrank without a redraw: the sandwich is done and gone.
    Lines({{"2", 20}});
    world.Seconds(1.5);
    EXPECT_EQ(CountLog("is gone (1 entries)"), 1u);
    EXPECT_EQ(LineItems()[0], 202);
    EXPECT_EQ(Line(0).produceDatasId, 0);
    EXPECT_EQ(LineItems()[1], 0);
    EXPECT_TRUE(window->isTimeUpdate);
    EXPECT_NEAR(window->timeCount, 19.5, 0.1);  // redrawn after 1 s, counted down since
}

// ---- Missing tables ----

TEST_F(ProductionTest, MissingNumbersAndRowsReadAsZeroAndAreLogged) {
    // No SceneNumber and no Cost row; a line entry whose recipe is unknown.
    tables.Row("SceneProductRecipe", "1",
               {{"id", "1"}, {"area", "104"}, {"area_item", "10401"}, {"level", "1"}, {"product", "201"}});
    tablesWritten = true;
    Lines({{"99", 30}});
    Open();
    EXPECT_EQ(window->produceLine, 0);
    EXPECT_EQ(window->canActivateSum, 0);
    EXPECT_EQ(window->procTimePrice, 0);
    EXPECT_EQ(window->rates, 0);
    EXPECT_TRUE(window->itemsBoxList.empty());
    for (const auto& position : window->boxRt) EXPECT_FALSE(position->gameObject().ActiveSelf());
    EXPECT_FALSE(window->IsFreeProductionQueue());
    EXPECT_GE(CountLog("no SceneNumber row for map 1"), 1u);
    EXPECT_GE(CountLog("no Cost row 2001"), 1u);
    world.Seconds(2);
    window->AtOnceCompleteOnClick();
    EXPECT_FALSE(Dialog().IsRender());
}

TEST_F(ProductionTest, AnUnknownRecipeOrARegionTheMapLacksShowsNothingAndSurvives) {
    Lines({{"99", 30}, {"98", 0}});
    Open();
    EXPECT_EQ(LineItems()[0], 0);
    EXPECT_EQ(TrayItems()[0], 0);
    EXPECT_GE(CountLog("no SceneProductRecipe row 99"), 1u);
    engine::SceneObject::Destroy(panel);
    world.Step();

    Map().RegionDatas.clear();
    Open();
    EXPECT_EQ(window->CurRegionData(), nullptr);
    EXPECT_EQ(window->itemsBoxList.size(), 5u);  // nothing bought: the two free lines are open
    EXPECT_TRUE(Line(1).isOpen);
    EXPECT_FALSE(Line(2).isOpen);
    EXPECT_TRUE(window->IsFreeProductionQueue());
    EXPECT_FALSE(window->IsQueueWait());
    window->FinishedProductRuturn();
    EXPECT_GE(CountLog("has no region restaurant"), 1u);
}

// ---- Tabs, the queue-full hint, the information page ----

TEST_F(ProductionTest, ChoosingATabMovesTheMarkColoursTheCaptionsAndSwapsTheIcons) {
    Open();
    EXPECT_FALSE(window->selectItemRt[1]->gameObject().ActiveSelf());
    // The two lists lie on one spot: only the chosen tab's list shows.
    const auto listShown = [&](int tab) { return window->curScrollRect[static_cast<size_t>(tab)]->gameObject().ActiveSelf(); };
    EXPECT_TRUE(listShown(0));
    EXPECT_FALSE(listShown(1));
    window->curScrollRect[1]->SetHorizontalNormalizedPosition(0.7f);
    ASSERT_TRUE(window->selectItemBut[1]->Click());
    EXPECT_EQ(window->curSel, 1);
    EXPECT_FALSE(window->selectItemRt[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(window->selectItemRt[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(listShown(0));
    EXPECT_TRUE(listShown(1));
    EXPECT_EQ(window->selectItemTex[0]->color, engine::Color(111 / 255.f, 133 / 255.f, 176 / 255.f, 1));
    EXPECT_EQ(window->selectItemTex[1]->color, engine::Color(62 / 255.f, 120 / 255.f, 249 / 255.f, 1));
    EXPECT_EQ(window->curSelIco[0]->sprite->name, "qw2_zz_icon_016_chujitubiao02");
    EXPECT_EQ(window->curSelIco[1]->sprite->name, "qw2_zz_icon_016_gaojitubiao01");
    EXPECT_FLOAT_EQ(window->curScrollRect[1]->HorizontalNormalizedPosition(), 0);
    EXPECT_EQ(window->isArrowsRender, (std::array<bool, 2>{true, false}));
    ASSERT_TRUE(window->selectItemBut[0]->Click());
    EXPECT_EQ(window->curSelIco[1]->sprite->name, "qw2_zz_icon_016_gaojitubiao02");
    EXPECT_EQ(window->curSelIco[0]->sprite->name, "qw2_zz_icon_016_chujitubiao01");
    EXPECT_TRUE(listShown(0));
    EXPECT_FALSE(listShown(1));
    window->SetCurSelectItem(5);  // no such tab
    EXPECT_EQ(window->curSel, 0);
    EXPECT_TRUE(listShown(0));
}

TEST_F(ProductionTest, TheArrowsFollowTheTabsScrollPosition) {
    Open();
    window->SetCurSelectItem(0);
    struct Case {
        float p;
        bool first, second;
    };
    // From {true, false}: each step applies the rules to the shown state it finds.
    for (const Case c : {Case{0.5f, true, true}, Case{0.95f, false, true}, Case{0.5f, true, true},
                         Case{0.05f, true, false}, Case{0.f, true, false}, Case{1.f, false, false}}) {
        window->curScrollRect[0]->SetHorizontalNormalizedPosition(c.p);  // the list tells the window
        EXPECT_EQ(window->isArrowsRender, (std::array<bool, 2>{c.first, c.second})) << c.p;
        EXPECT_EQ(window->arrowsRt[0]->gameObject().ActiveSelf(), c.first) << c.p;
        EXPECT_EQ(window->arrowsRt[1]->gameObject().ActiveSelf(), c.second) << c.p;
    }
    // Switching tabs rewinds the new tab's list; the old tab's position does not count then.
    window->curScrollRect[0]->SetHorizontalNormalizedPosition(0.5f);
    window->SetCurSelectItem(1);
    window->curScrollRect[1]->SetHorizontalNormalizedPosition(0.95f);
    ASSERT_FALSE(window->isArrowsRender[0]);
    window->SetCurSelectItem(0);
    EXPECT_EQ(window->isArrowsRender, (std::array<bool, 2>{true, false}));
}

TEST_F(ProductionTest, TheQueueFullHintHidesAfterOneAndAHalfSecondsAndASecondShowingRestartsIt) {
    Open();
    window->queueFullRt->gameObject().SetActive(true);
    window->IsQueueFullTs(true);
    world.Seconds(1);
    window->IsQueueFullTs(true);
    world.Seconds(1);
    EXPECT_TRUE(window->queueFullRt->gameObject().ActiveSelf());
    world.Seconds(0.6);
    EXPECT_FALSE(window->queueFullRt->gameObject().ActiveSelf());
    EXPECT_FALSE(window->IsQueueFullTs());
}

TEST_F(ProductionTest, TheInformationPageStandsSixtyUnitsAboveThePointItIsGiven) {
    Open();
    window->SetInformationPageState(true, {10, 20, 0});
    EXPECT_TRUE(window->informationPageRt->gameObject().ActiveSelf());
    const engine::Vector3 at = window->informationPageRt->PivotWorldPosition();
    EXPECT_NEAR(at.x, 10, 1e-3);
    EXPECT_NEAR(at.y, 80, 1e-3);
    window->SetInformationPageState(false, {0, 0, 0});
    EXPECT_FALSE(window->informationPageRt->gameObject().ActiveSelf());
    // Every showing and hiding starts from the point given: the page never climbs press after press.
    for (int press = 0; press < 3; ++press) {
        window->SetInformationPageState(true, {10, 20, 0});
        EXPECT_NEAR(window->informationPageRt->PivotWorldPosition().y, 80, 1e-3) << press;
        window->SetInformationPageState(false, {10, 20, 0});
    }
    EXPECT_NEAR(window->informationPageRt->PivotWorldPosition().y, 80, 1e-3);
}

TEST_F(ProductionTest, TilesAreMadeForTheAreasRecipesInTheirTabs) {
    Open();
    ASSERT_EQ(window->curDrag.size(), 4u);
    EXPECT_EQ(window->refreshIsGrey, std::vector<bool>(4, false));
    EXPECT_EQ(window->contentRt[0]->transform().ChildCount(), 2);
    EXPECT_EQ(window->contentRt[1]->transform().ChildCount(), 2);
    window->DragAction({}, {});
    EXPECT_EQ(window->refreshIsGrey, std::vector<bool>(4, true));
}

}  // namespace
