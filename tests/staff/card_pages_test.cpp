// The card collection page and the special-staff page with its cards and detail popup: which
// rows get tiles, the redraw of one tile, the first-open flags, the player panel's depth, the
// sections by quality, the progress texts, and the popup's rows and request.
#include <gtest/gtest.h>

#include <string>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "engine/core/Prefs.h"
#include "staff/CardDetails.h"
#include "staff/CardItem.h"
#include "staff/CardParticulars.h"
#include "staff/CardView.h"
#include "staff/SpecialCard.h"
#include "staff/SpecialPersonnelPage.h"
#include "startup/assets/AssetManager.h"
#include "support/BusRecorder.h"
#include "tests/staff/CardScreensFixture.h"

namespace {

using cardtest::CardScreensTest;
using cardtest::Json;

struct CardPages : CardScreensTest {
    void SetUp() override { StartCards(); }

    CardView* OpenCollection() {
        hud->CardViewPlanePageInit();
        world.Step(2);  // the page starts, then its tiles
        return hud->CardViewPlanePage.Get();
    }
    engine::Transform* Tiles(CardView* view) { return &view->ItemParent->transform(); }
    float PanelZ() {
        engine::SceneObject* panel = engine::SceneObject::Find("UiMainInterface/PlayerInformation");
        return panel ? panel->transform().LocalPosition().z : -999;
    }
    template <class T>
    T* Make(const std::string& name) {
        engine::SceneObject* o = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(name));
        if (!o) return nullptr;
        o->transform().SetParent(&hud->FunctionInterfaceTf->transform(), false);
        return o->GetComponent<T>();
    }
};

TEST_F(CardPages, RowsAtTheirPlaceGetTilesAndARedrawFindsTheTileOfItsRow) {
    Hold({{"501", 1}, {"504", 0}});
    CardView* view = OpenCollection();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Tiles(view)->ChildCount(), 3);  // row 3 has code 7 at place 3: no tile
    auto tileName = [&](int k) { return TextAt(&Tiles(view)->GetChild(k)->gameObject(), "headline/name"); };
    EXPECT_EQ(tileName(0), "Card 1");
    EXPECT_EQ(tileName(1), "Card 2");
    EXPECT_EQ(tileName(2), "Card 4");

    // Card 4 gets held: the redraw of row 4 reaches the third tile, not a tile by its place.
    Player().CardLvData->push_back(Json{{"i", "4"}, {"l", "2"}, {"s", "1"}});
    view->SetItem("4", false);
    EXPECT_EQ(TextAt(&Tiles(view)->GetChild(2)->gameObject(), "headline/numBG/num"), "LV.2");
    EXPECT_EQ(TextAt(&Tiles(view)->GetChild(1)->gameObject(), "headline/numBG/num"), "");
    view->SetItem("42", false);  // no such row: nothing
    view->SetItem("3", false);   // a row without a tile: nothing
    EXPECT_EQ(TextAt(&view->gameObject(), "GetDebris/Text"), "Fragments");
    EXPECT_EQ(view->gameObject().Name(), "CardView(Clone)");
}

TEST_F(CardPages, TheFirstOpeningTellsTheTutorialOnceAndTheBackButtonRestoresThePanel) {
    testsupport::BusRecorder bus({GameEvents::Msg_TutorialOpenCardPage, GameEvents::Msg_TutorialOpenCardShop});
    Hold({});
    CardView* view = OpenCollection();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenCardPage), 1u);
    EXPECT_EQ(engine::Prefs::GetString("OpenCardView"), "CCool");
    EXPECT_FLOAT_EQ(PanelZ(), -200);
    ASSERT_TRUE(view->BackBtn->Click());
    world.Step();
    EXPECT_FALSE(hud->CardViewPlanePage);
    EXPECT_FLOAT_EQ(PanelZ(), 0);

    view = OpenCollection();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenCardPage), 1u);
    ASSERT_TRUE(view->GetDebris->Click());
    world.Step();
    EXPECT_FALSE(hud->CardViewPlanePage);
    EXPECT_FLOAT_EQ(PanelZ(), -200);  // the shop takes over with the panel as it is
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenCardShop), 1u);
    view = OpenCollection();
    ASSERT_NE(view, nullptr);
    view->GetDebrisOnClick();
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenCardShop), 1u);
}

TEST_F(CardPages, ClosingTheDetailPopupRedrawsItsTile) {
    Hold({{"501", 1}});
    CardView* view = OpenCollection();
    ASSERT_NE(view, nullptr);
    auto* tile = Tiles(view)->GetChild(0)->gameObject().GetComponent<CardItem>();
    ASSERT_TRUE(tile->buyButton->Click());
    world.Step();
    engine::SceneObject* popup = engine::SceneObject::Find("CardParticulars(Clone)");
    ASSERT_NE(popup, nullptr);
    (*Player().CardData)["501"] = 4;
    popup->GetComponent<CardParticulars>()->BackOnClick();
    EXPECT_EQ(TextAt(&tile->gameObject(), "needNum/num"), "4/5");
}

TEST_F(CardPages, SpecialStaffSectionsByQualityAndTheirProgress) {
    // Card 1: fragments and no record (progress toward activation); card 2: a record but no
    // fragment entry (0/0, grey); card 3: fragments and a record at level 1.
    Hold({{"501", 1}, {"503", 3}}, {{"2", "1", "1"}, {"3", "1", "1"}});
    auto* page = Make<SpecialPersonnelPage>("SpecialPersonnelPage");
    ASSERT_NE(page, nullptr);
    world.Step();
    ASSERT_EQ(page->specialCardRt.size(), 4u);
    for (int q = 0; q < 3; ++q) EXPECT_TRUE(page->specialCardRt[q]->gameObject().ActiveSelf()) << q;
    EXPECT_FALSE(page->specialCardRt[3]->gameObject().ActiveSelf());  // no card of quality 4
    auto card = [&](int q) { return page->contentRt[q]->transform().GetChild(0)->gameObject().GetComponent<SpecialCard>(); };
    for (int q = 0; q < 3; ++q) ASSERT_EQ(page->contentRt[q]->transform().ChildCount(), 1) << q;
    EXPECT_EQ(card(0)->nameTex->text, "Card 1");
    EXPECT_EQ(card(0)->collectProgressTex->text, "1/2");
    EXPECT_EQ(card(0)->levelTex->text, "1");  // the template's level text stays
    EXPECT_EQ(card(0)->roleIco->material, nullptr);
    EXPECT_EQ(card(1)->collectProgressTex->text, "0/0");
    EXPECT_EQ(card(1)->roleIco->material, hud->curUiGray);
    EXPECT_EQ(card(2)->collectProgressTex->text, "3/5");
    EXPECT_TRUE(card(2)->roleIco->raycastTarget);

    // A level raise reaches the tile; one that was grey stays grey.
    CardData raised;
    raised.id = "3", raised.level = "2", raised.order = "1";
    card(2)->LevelUpReturn(raised);
    EXPECT_EQ(card(2)->levelTex->text, "2");
    EXPECT_EQ(card(2)->collectProgressTex->text, "3/10");
    raised.id = "2";
    card(1)->LevelUpReturn(raised);
    EXPECT_EQ(card(1)->collectProgressTex->text, "0/0");
    EXPECT_EQ(card(1)->roleIco->material, hud->curUiGray);

    ASSERT_TRUE(page->closeBut->Click());
    world.Step();
    EXPECT_EQ(hud->FunctionInterfaceTf->transform().ChildCount(), 0);
}

TEST_F(CardPages, TheSpecialStaffPopupShowsRowsByQualityAndAlwaysRaisesTheLevel) {
    struct Case {
        const char* front;
        int rows;
    } cases[] = {{"1", 1}, {"2", 2}, {"4", 4}};  // qualities 1, 2 and one that is not a number
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front);
        Hold({{"501", 0}, {"502", 0}, {"504", 0}}, {{"1", "3", "3"}});
        auto* tile = Make<SpecialCard>("SpecialCard");
        ASSERT_NE(tile, nullptr);
        tile->Init(*Manager::ExcelDataHelper::Instance().GetRow("CardFront", c.front), true);
        world.Step();
        ASSERT_TRUE(tile->roleIcoButton->Click());
        world.Step();
        CardDetails* popup = hud->CurCardDetails.Get();
        ASSERT_NE(popup, nullptr);
        int shown = 0;
        for (const auto& row : popup->attributeRt) shown += row->gameObject().ActiveSelf();
        EXPECT_EQ(shown, c.rows);
        EXPECT_FALSE(popup->curSpecialCard->roleIco->raycastTarget);
        EXPECT_EQ(popup->curSpecialCard->cardId, c.front);
        const size_t before = Sent("7037").size();
        popup->levelUpButton->Click();  // at the top level too: this popup only raises the level
        ASSERT_EQ(Sent("7037").size(), before + 1);
        EXPECT_EQ(Sent("7037").back(), (std::vector<std::string>{"7037", c.front}));
        EXPECT_TRUE(Sent("7038").empty());

        ASSERT_TRUE(popup->escButton->Click());
        EXPECT_FALSE(popup->gameObject().ActiveSelf());
        ASSERT_TRUE(tile->roleIcoButton->Click());  // the same popup again
        EXPECT_TRUE(popup->gameObject().ActiveSelf());
        EXPECT_EQ(hud->CurCardDetails.Get(), popup);
        engine::SceneObject::Destroy(&tile->gameObject());
        engine::SceneObject::Destroy(&popup->gameObject());
        world.Step();
    }
}

}  // namespace
