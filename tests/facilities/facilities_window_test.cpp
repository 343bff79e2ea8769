// The facilities window: its tabs and their looks, the statistics tab that covers the tab bar,
// the header (map name and icon, power), the staff scroll and the first-open flag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GameEvents.h"
#include "core/UiDataManager.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "hud/UiMainInterface.h"
#include "support/BusRecorder.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/facilities/FacilitiesWindowFixture.h"

namespace {

using facwintest::FacilitiesWindowTest;
using Window = FacilitiesWindowTest;

// Label colours of a closed and an open tab, with channels from 0 to 1: 104 / 255 is about 0.41.
const engine::Color kOffLabel{104 / 255.f, 141 / 255.f, 206 / 255.f, 1};
const engine::Color kOnLabel{1, 1, 1, 1};

// Pages open by growing in y alone, so this one figure tells a closed page (0), a growing one
// (between 0 and 1) and a full one (1).
float HeightScale(const engine::RectTransform* page) { return page->transform().LocalScale().y; }

// A null image and an image without a sprite both give "", so a missing sprite fails the name
// comparison instead of being dereferenced.
std::string SpriteName(const engine::Image* image) { return image && image->sprite ? image->sprite->name : ""; }

// The look of tab i, open or not.
void ExpectTabLook(const FacilitiesManagement& w, int i, bool open) {
    // The icon and the label swap: a closed tab shows indexIco, an open one indexText, and the
    // title sprite changes with them. titleRect may hold no object for a tab, so that check is
    // made only where one is set.
    SCOPED_TRACE("tab " + std::to_string(i) + (open ? " open" : " closed"));
    EXPECT_EQ(w.informationPage[i]->gameObject().ActiveSelf(), open);
    EXPECT_EQ(w.indexIco[i]->ActiveSelf(), !open);
    EXPECT_EQ(w.indexText[i]->gameObject().ActiveSelf(), open);
    EXPECT_EQ(SpriteName(w.titleIma[i].Get()), open ? "qw2_common_btn_007_anniu09" : "qw2_common_btn_007_anniu08");
    if (w.titleRect[i]) EXPECT_EQ(w.titleRect[i]->gameObject().ActiveSelf(), open);
}

class FacilitiesWindowPage : public FacilitiesWindowTest {
protected:
    // The main atlas arrives a few frames after the controller starts.
    bool AtlasLoaded() {
        // Waits for a sprite the tests compare by name, not just for the atlas pointer, since
        // SpriteName would otherwise have nothing to tell the tabs apart by.
        return world.StepUntil([&] { return hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("qw2_common_btn_007_anniu09"); },
                               60);
    }
    // The window with the main atlas loaded, so that its sprites can be told apart.
    FacilitiesManagement* OpenWithAtlas(bool statistics = false) {
        // EXPECT is used because gtest's ASSERT macros return without a value and so can't stand
        // in a function that returns a pointer. The window is opened even when the atlas failed to
        // load.
        EXPECT_TRUE(AtlasLoaded());
        return Open(statistics);
    }
};

// Follows one window through its tabs: 0 on opening, then 2, 2 again, an unknown name, and 1. Each
// stage relies on the tab the one before left open, so the order of the clicks matters.
TEST_F(FacilitiesWindowPage, TabsSwitchWithTheirLooksAndTheOpenTabClickedAgainSetsItsPageAtOnce) {
    FacilitiesManagement* w = OpenWithAtlas();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->informationPage.size(), 4u);
    EXPECT_EQ(w->curIndex, 0);
    EXPECT_EQ(w->curRectTf.Get(), w->TabButton(0));
    ExpectTabLook(*w, 0, true);
    for (int i = 1; i < 4; ++i) ExpectTabLook(*w, i, false);
    EXPECT_EQ(SpriteName(w->OxygenDataBg.Get()), "qw2_common_frame_017_quyuxinxizhanshidikuang");
    EXPECT_EQ(SpriteName(w->titleRect[2].Get()), "qw2_common_frame_017_quyuxinxizhanshidikuang");
    // The build page grows to full height in 0.3 s.
    EXPECT_LT(HeightScale(w->informationPage[0].Get()), 1);
    // Frames last 1/32 s, so 0.3 s ends between the ninth frame (0.28125 s) and the tenth (0.3125
    // s); 0.32 s is just enough to see the full height.
    world.Seconds(0.32);
    EXPECT_EQ(HeightScale(w->informationPage[0].Get()), 1);

    // No frame is run between this click and the checks on the looks, so the switch itself must
    // record the old and new tab, swap the looks and drop the left page to height 0. Only the new
    // page's growth takes time.
    ASSERT_TRUE(w->employeeButton->Click());
    EXPECT_EQ(w->curIndex, 2);
    EXPECT_EQ(w->oldRectTf.Get(), w->TabButton(0));
    EXPECT_EQ(w->curRectTf.Get(), w->TabButton(2));
    ExpectTabLook(*w, 0, false);
    ExpectTabLook(*w, 2, true);
    EXPECT_EQ(HeightScale(w->informationPage[0].Get()), 0);
    EXPECT_EQ(w->indexText[0]->color, kOffLabel);
    EXPECT_EQ(w->indexText[0]->fontSize, 32);
    EXPECT_EQ(w->indexText[2]->color, kOnLabel);
    EXPECT_EQ(w->indexText[2]->fontSize, 36);
    EXPECT_TRUE(world.Log().Contains("EmployeePage   facilitiesManagement(Clone)"));
    // Two frames are 0.0625 s of the growth, so the height must lie strictly between 0 and 1. This
    // also makes sure that the next click really lands mid-growth.
    world.Step(2);
    const float growing = HeightScale(w->informationPage[2].Get());
    EXPECT_GT(growing, 0);
    EXPECT_LT(growing, 1);

    // Clicked again mid-growth: the page is at full height at once and stays there.
    ASSERT_TRUE(w->employeeButton->Click());
    EXPECT_EQ(w->curIndex, 2);
    ExpectTabLook(*w, 2, true);
    EXPECT_EQ(HeightScale(w->informationPage[2].Get()), 1);
    // One more frame shows that no growth still running sets the height back below 1.
    world.Step();
    EXPECT_EQ(HeightScale(w->informationPage[2].Get()), 1);

    // A name of no tab keeps the tab and lays it out again.
    w->OnClickDown("SomeOtherButton");
    EXPECT_EQ(w->curIndex, 2);
    ExpectTabLook(*w, 2, true);
    EXPECT_EQ(HeightScale(w->informationPage[2].Get()), 1);

    ASSERT_TRUE(w->advertisingButton->Click());
    ExpectTabLook(*w, 1, true);
    ExpectTabLook(*w, 2, false);
    // The tab bar stays visible on tab 1, unlike on the statistics tab, which hides it.
    EXPECT_TRUE(w->titlePanelRt->gameObject().ActiveSelf());
}

// While ExtendUpdate runs, isExtend is true and a tab click leaves curIndex alone. The routine is
// started by hand here, so the test decides when the click falls inside it.
TEST_F(FacilitiesWindowPage, TabClicksWaitForTheTabWidthAnimation) {
    FacilitiesManagement* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->employeeButton->Click());
    w->StartRoutine(w->ExtendUpdate());
    world.Step();
    EXPECT_TRUE(w->isExtend);
    // The button still takes the click, so Click returns true; only the change of tab is refused,
    // and curIndex stays at 2.
    ASSERT_TRUE(w->buildButton->Click());
    EXPECT_EQ(w->curIndex, 2);
    // After 0.15 s the routine has ended with the left tab 160 wide and the open one 220, and the
    // same click now goes through.
    world.Seconds(0.15);
    EXPECT_FALSE(w->isExtend);
    EXPECT_EQ(w->oldRectTf->sizeDelta.x, 160);
    EXPECT_EQ(w->curRectTf->sizeDelta.x, 220);
    ASSERT_TRUE(w->buildButton->Click());
    EXPECT_EQ(w->curIndex, 0);
}

// Opening for the statistics starts at tab 3 and hides the background, the title panel and the
// header, showing the statistics background in their place. Choosing tab 0 later changes curIndex
// but brings neither the title panel nor the background back.
TEST_F(FacilitiesWindowPage, OpenedForTheStatisticsTheTabBarIsHiddenForGoodAndOnlyClosingRemains) {
    FacilitiesManagement* w = OpenWithAtlas(true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->curIndex, 3);
    ExpectTabLook(*w, 3, true);
    ExpectTabLook(*w, 0, false);
    EXPECT_FALSE(w->bg->gameObject().ActiveSelf());
    EXPECT_FALSE(w->titlePanelRt->gameObject().ActiveSelf());
    EXPECT_FALSE(w->titleInformationRt->gameObject().ActiveSelf());
    EXPECT_TRUE(w->statisticalBgRt->gameObject().ActiveSelf());
    EXPECT_TRUE(world.Log().Contains("StatisticalDataPage   facilitiesManagement(Clone)"));
    // Another tab does not bring the bar back.
    w->OnClickDown("BuildPageButton");
    EXPECT_EQ(w->curIndex, 0);
    EXPECT_FALSE(w->titlePanelRt->gameObject().ActiveSelf());
    EXPECT_FALSE(w->bg->gameObject().ActiveSelf());

    // The close button closes the window through the controller's fade.
    ASSERT_TRUE(w->closeButton->Click());
    // The window goes with a fade, so it is looked for only after half a second; by then the
    // controller's serviceType must be back at nullPage as well.
    world.Seconds(0.5);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
}

// The shade is a second way to close, and it gets the same half second for the window to go.
TEST_F(FacilitiesWindowPage, TheShadeClosesTheWindowToo) {
    FacilitiesManagement* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->sunshadeButton->Click());
    world.Seconds(0.5);
    EXPECT_EQ(Window(), nullptr);
}

// The Scene row leads to both parts of the header. Its name, "MapName1", finds the language row
// whose English cell is the text, and its area_icon_English cell names the sprite. The Chinese
// cell is filled too, so that picking the wrong language would show.
TEST_F(FacilitiesWindowPage, TheHeaderShowsTheMapNameAndIconOfTheLanguageOrNothingWithoutASceneRow) {
    struct Case {
        const char* name;
        bool sceneRow;
        const char* text;
        const char* icon;
    } cases[] = {
        {"with its row", true, "Sunny Bay Resort", "qw2_facilities_mapname_1_English"},
        {"without a row", false, "", ""},
    };
    ASSERT_TRUE(AtlasLoaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        worldtest::Tables own;
        // The language row is installed in both cases, so an empty header in the second comes from
        // the absent Scene row alone.
        own.Row("Launguage", "1", {{"name", "MapName1"}, {"English", "Sunny Bay Resort"}});
        if (c.sceneRow)
            own.Row("Scene", "1",
                    {{"id", "1"}, {"name", "MapName1"}, {"area_icon_English", "qw2_facilities_mapname_1_English"},
                     {"area_icon_Chinese", "qw2_facilities_mapname_1_Chinese"}});
        own.Install();
        hud->FacilitiesManagementInit(false, "");
        world.Step();
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->areaNameText->text, c.text);
        EXPECT_EQ(SpriteName(Window()->areaNameIco.Get()), c.icon);
        // Without a row the icon is switched off, not merely left without a sprite.
        EXPECT_EQ(Window()->areaNameIco->enabled(), c.sceneRow);
        ClosePages();
    }
}

// The window picks the figures up by itself as frames pass; nothing here tells it to redraw.
TEST_F(FacilitiesWindowPage, ThePowerTextFollowsTheMainScreensFiguresOnceTheyAreSet) {
    tables.Install();
    hud->FacilitiesManagementInit(false, "");
    FacilitiesManagement* w = Window();
    ASSERT_NE(w, nullptr);
    // A marker text no figures could produce, so that the check after Power(0, 0) proves the text
    // wasn't written at all. With 0 and 0 counted as not yet set, "0/0" must not appear.
    w->oxygenValText->text = "as made";
    Power(0, 0);
    world.Step(2);
    EXPECT_EQ(w->oxygenValText->text, "as made");
    Power(12, 40);
    world.Step();
    EXPECT_EQ(w->oxygenValText->text, "12/40");
    EXPECT_EQ(w->curOxygenVal, 12);
    EXPECT_EQ(w->oxygenMaxSum, 40);
    // Only the maximum changes here, so a redraw that watched the current figure alone would leave
    // "12/40" standing.
    Power(12, 55);
    world.Step();
    EXPECT_EQ(w->oxygenValText->text, "12/55");
}

// A call that returns true also starts the cooldown over, so asking is not free of effect: the
// second of two calls in the same frame gets false.
TEST_F(FacilitiesWindowPage, TheClickCooldownPassesOnceEveryTenthOfASecond) {
    FacilitiesManagement* w = Open();
    ASSERT_NE(w, nullptr);
    w->keyDownCd = 0;
    EXPECT_FALSE(w->IsKeyDownUpButton());
    // Three frames come to 0.09375 s, just under the tenth of a second; the fourth makes 0.125 s
    // and lets the click pass.
    world.Step(3);  // 0.09375 s
    EXPECT_FALSE(w->IsKeyDownUpButton());
    world.Step();
    EXPECT_TRUE(w->IsKeyDownUpButton());
    EXPECT_FALSE(w->IsKeyDownUpButton());
}

// The flag is set once, before the loop. The first round shows it being cleared, the second that
// another opening and closing leaves it cleared and still hides and returns the lower menu.
TEST_F(FacilitiesWindowPage, ClosingClearsTheFirstOpenFlagOnceAndTheLowerMenusReturn) {
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface); }, 60));
    UiMainInterface* view = hud->uiMainInterface.Get();
    UiDataManager::GetInstance().playerSaveData.isFirstOpenBuildPage = true;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_NE(Open(), nullptr);
        if (view->rightLowerInterface) EXPECT_FALSE(view->rightLowerInterface->gameObject().ActiveSelf());
        ClosePages();
        EXPECT_FALSE(UiDataManager::GetInstance().playerSaveData.isFirstOpenBuildPage);
        // Reads the save back from the preferences, since a flag cleared only in memory would
        // return at the next start.
        PlayerSaveData stored;
        ASSERT_TRUE(PlayerSaveData::FromJson(engine::Prefs::GetString(UiDataManager::playerData, ""), stored));
        EXPECT_FALSE(stored.isFirstOpenBuildPage);
        if (view->rightLowerInterface) EXPECT_TRUE(view->rightLowerInterface->gameObject().ActiveSelf());
    }
}

// The hint needs both conditions: the flag still set and the first row not built out. Each of the
// other two cases breaks one of them, and then buttonRcTf stays empty and nothing is logged.
TEST_F(FacilitiesWindowPage, TheFirstOpenHintPointsAtTheFirstRowsBuildButtonOnlyWhileItIsDue) {
    Area("140", "spa", "5", "3");
    Region("spa", false);
    struct Case {
        const char* name;
        bool flag, builtOut, hinted;
    } cases[] = {{"due", true, false, true}, {"flag cleared", false, false, false}, {"row built out", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDataManager::GetInstance().playerSaveData.isFirstOpenBuildPage = c.flag;
        FacilitiesManagement* w = Open();
        ASSERT_NE(w, nullptr);
        SingleFacilityItem* first = Row("spa");
        ASSERT_NE(first, nullptr);
        // The done mark is set by hand after opening, so the case doesn't depend on how the row
        // was filled in.
        first->doneMark->SetActive(c.builtOut);
        // Cleared so that only what the call below logs is counted.
        world.Log().Clear();
        w->FirstOpenBuildPage();
        // The hint comes with a delay: in no case is a target set after 0.25 s, and a due one is
        // there by 0.35 s.
        world.Seconds(0.25);
        EXPECT_FALSE(w->buttonRcTf);
        world.Seconds(0.1);
        EXPECT_EQ(w->buttonRcTf.Get(), c.hinted ? first->buildButton->GetComponent<engine::RectTransform>() : nullptr);
        EXPECT_EQ(world.Log().Contains("出现手指提示了"), c.hinted);
        ClosePages();
    }
}

// The recorder listens across both openings. The count is still 0 after the one outside the
// tutorial, so the single message at the end belongs to the second.
TEST_F(FacilitiesWindowPage, DuringTheTutorialTheWindowTellsItOpened) {
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialOpenBuildUI};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenBuildUI), 0u);
    ClosePages();
    Tutorial::TutorialManager::IsTutorial = true;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenBuildUI), 1u);
}

// The staff scroll as the staff rows call it, on a window made by hand with that many rows.
TEST_F(FacilitiesWindowPage, TheStaffScrollBringsARowIntoViewAndWithoutRowsGoesToTheTop) {
    // The position is 1 - index / rows: row 5 of 10 gives 0.5, row 1 of 4 gives 0.75 and row 0
    // gives 1. With no rows that division has no usable result (0 / 0 is NaN), so the expected
    // position is 0 whatever the index.
    struct Case {
        int rows, index;
        float position;
    } cases[] = {{10, 5, 0.5f}, {10, 0, 1.0f}, {4, 1, 0.75f}, {0, 3, 0.0f}, {0, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, row " + std::to_string(c.index));
        auto& root = engine::SceneObject::Create("facilitiesManagement");
        auto& rows = engine::SceneObject::Create("Content");
        rows.transform().SetParent(&root.transform(), false);
        for (int i = 0; i < c.rows; ++i) engine::SceneObject::Create("row").transform().SetParent(&rows.transform(), false);
        auto& scroll = engine::SceneObject::Create("Scroll").AddComponent<engine::ScrollRect>();
        scroll.transform().SetParent(&root.transform(), false);
        auto& w = root.AddComponent<FacilitiesManagement>();
        // Entry 2 is the staff tab's list, matching that tab's index; the first two entries stay
        // empty because this test never uses them.
        w.childParentTf = {{}, {}, &rows.AddComponent<engine::RectTransform>()};
        w.employeeManagerScroll = &scroll;
        // The rows must be in place before this frame, after which childSum holds their number.
        // The scroll position is worked out from that count.
        world.Step();
        EXPECT_EQ(w.childSum, c.rows);
        w.SetverticalNormalizedPosition(c.index);
        // Placing the row leaves the scroll Unrestricted, and it stays so until SetElastic is
        // called; the two calls belong together.
        EXPECT_EQ(scroll.movementType, engine::ScrollRect::MovementType::Unrestricted);
        EXPECT_FALSE(std::isnan(scroll.VerticalNormalizedPosition()));
        EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), c.position);
        w.SetElastic();
        EXPECT_EQ(scroll.movementType, engine::ScrollRect::MovementType::Elastic);
        // Removes this case's window and runs a frame, so that the next case starts with its own
        // objects.
        engine::SceneObject::Destroy(&root);
        world.Step();
    }
}

}  // namespace
