/*
 * Tests the main HUD view built from the shipped template: its element references, button routing,
 * money, clock and countdown texts, prosperity stars, guest figures and screen layout. Figures
 * reach the view either from the player state, after a scripted login and server pushes, or from a
 * HudTotals object that a test changes by hand. Some texts are refreshed by the view's own frames
 * and others by direct calls to its setters, so a test steps the world once after MakeView before
 * it judges anything. The last tests edit the template's JSON and check that the packer refuses
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/NumberFormat.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/hud/MainViewFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"

namespace {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;
using Json = nlohmann::ordered_json;

using hudtest::HudTotals;
using hudtest::Shown;
using hudtest::TextOf;

// Adds nothing to the shared fixture; it only gives these tests their suite name.
class MainView : public hudtest::MainViewTest {};

}  // namespace

// Goes through the view's references group by group. A field that the template leaves unset fails
// here, before any code in the game would follow it.
TEST_F(MainView, TheShippedTemplateGivesTheViewEveryElement) {
    world.Log().Clear();
    UiMainInterface* view = MakeView();
    ASSERT_TRUE(view);
    world.Step();
    EXPECT_EQ(view->gameObject().Name(), "uiMainInterface(Clone)");
    EXPECT_EQ(UiMainInterface::instance.Get(), view);
    // The list holds pointers to the reference fields, so each one is tested for being set without
    // being copied.
    for (const auto* button :
         {&view->buyButton, &view->functionSelect, &view->selectMapButton, &view->selectMapButton1,
          &view->selectMapButton2, &view->selectMapButton3, &view->handlerButton, &view->storeButton, &view->taskButton,
          &view->facilitiesButton, &view->settingButton, &view->earningsButton, &view->starsButton, &view->adButton,
          &view->receptionBoxButton, &view->specialServiceButton, &view->limitActiveIsClickBtn,
          &view->rapidChangeButton, &view->cardButton, &view->statisticsButton, &view->specialShopButton})
        EXPECT_TRUE(*button);
    for (const auto* text : {&view->greenBackSumText, &view->diamondSumText, &view->goldText, &view->amText,
                             &view->hourlyEarningsText, &view->receptionValText, &view->oxygenText, &view->bufTimeText,
                             &view->newTask, &view->notOpenCountdownTxt, &view->notSceneCountDownTxt,
                             &view->nextProcessTxt, &view->activityEndTime})
        EXPECT_TRUE(*text);
    for (const auto* rect :
         {&view->bufRtTf, &view->progressBarParent, &view->pictureFrameRect, &view->warehouseRt, &view->functionParentTf,
          &view->leftLowerInterface, &view->rightLowerInterface, &view->eventManagerTf, &view->newFunctionPromptRt,
          &view->hintIcoRt, &view->bunnyGirlStateRt, &view->rouletteTips, &view->redDotIco, &view->taskRedDotIco,
          &view->starLevelRedIco, &view->cardRedIcoRt, &view->truckSchedule, &view->limitGamble,
          &view->openProcessContent, &view->limitGambleYuRe, &view->limitGambleNoScene, &view->limitGambleOpen,
          &view->limitGambleShow, &view->activiteRedPoint, &view->limitActiveIsClickBtnSize, &view->specialServiceRt,
          &view->curUiMainInterfaceRt, &view->playerInformation, &view->progressRect})
        EXPECT_TRUE(*rect);
    for (const auto* image : {&view->progressImg, &view->taskHintImage, &view->gambleIconImg, &view->openProcessBgImg,
                              &view->adButtonIco, &view->peopleLackHintIco, &view->functionSelectImg})
        EXPECT_TRUE(*image);
    EXPECT_TRUE(view->superstratumCanvas);
    EXPECT_TRUE(view->curTaskAnimator);
    EXPECT_TRUE(view->curRaycaster);
    // The view must use the same service object that the singleton gives out, not a second one.
    EXPECT_EQ(view->serviceUpManage.Get(), ServiceUpManage::instance.Get());
    ASSERT_EQ(view->starRt.size(), 5u);  // one per threshold of the map
    // The stars exist from the start but are hidden; prosperity shows them later.
    for (const auto& star : view->starRt) {
        ASSERT_TRUE(star);
        EXPECT_FALSE(Shown(star.Get()));
    }
    EXPECT_TRUE(view->eventManagerTf->transform().Find("EventManager"));
    // Sprites come from the main atlas; the special-shop button's from the map's row.
    ASSERT_TRUE(view->specialShopButton->GetComponent<engine::Image>()->sprite);
    EXPECT_EQ(view->specialShopButton->GetComponent<engine::Image>()->sprite->name, "zjm_market");
    const auto& buffIcon = view->bufRtTf->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite;
    ASSERT_TRUE(buffIcon);
    EXPECT_EQ(buffIcon->name, "icon_ty_sjjm_xhqb");
    EXPECT_EQ(view->initialGoldVal, 8000);
    // fY must equal the menu's resting height at the start, as that is the position this test
    // finds it in after the first frame.
    EXPECT_EQ(view->fY, view->functionParentTf->anchoredPosition.y);
    // Started hidden: the buff box, the shortage hint, the star badge.
    EXPECT_FALSE(Shown(view->bufRtTf.Get()));
    EXPECT_FALSE(Shown(view->peopleLackHintIco.Get()));
    EXPECT_FALSE(Shown(view->starLevelRedIco.Get()));
    for (auto& e : world.Log().Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

// Clicks each button with the router replaced by a recorder. The names are what the routing
// depends on, and some differ from the field names, such as "Stars" for starsButton.
TEST_F(MainView, EveryButtonPassesItsNameToTheRouterUntilTheViewIsGone) {
    UiMainInterface* view = MakeView();
    ASSERT_TRUE(view);
    world.Step();
    std::vector<std::string> routed;
    view->createAction = [&](const std::string& name) { routed.push_back(name); };
    const std::vector<std::pair<engine::Ref<engine::Button>*, std::string>> buttons = {
        {&view->buyButton, "buyIcoButton"},         {&view->functionSelect, "FunctionSelect"},
        {&view->selectMapButton, "SelectMapButton"}, {&view->selectMapButton1, "SelectMapButton1"},
        {&view->selectMapButton2, "SelectMapButton2"}, {&view->selectMapButton3, "SelectMapButton3"},
        {&view->handlerButton, "HandlerButton"},     {&view->storeButton, "StoreButton"},
        {&view->taskButton, "TaskButton"},           {&view->facilitiesButton, "FacilitiesButton"},
        {&view->settingButton, "SettingButton"},     {&view->earningsButton, "EarningsButton"},
        {&view->starsButton, "Stars"},               {&view->adButton, "adButton"},
        {&view->receptionBoxButton, "ReceptionBoxBg"}, {&view->specialServiceButton, "SpecialServiceButton"},
        {&view->limitActiveIsClickBtn, "limitGambleIsClickBtn"},
        {&view->rapidChangeButton, "RapidChangeButton"}, {&view->cardButton, "CardButton"},
        {&view->statisticsButton, "StatisticsButton"}, {&view->specialShopButton, "SpecialShopButton"}};
    for (const auto& [button, name] : buttons) {
        SCOPED_TRACE(name);
        routed.clear();
        // Hidden buttons take no clicks; the routing is what is checked here.
        for (engine::Transform* t = &(*button)->transform(); t; t = t->Parent()) t->gameObject().SetActive(true);
        (*button)->Click();
        // Comparing the whole list also catches a button that was wired twice, which would record
        // its name two times.
        EXPECT_EQ(routed, std::vector<std::string>{name});
    }
    // The view gone, its buttons route nothing.
    routed.clear();
    // Kept apart from the view, so the button can still be clicked once the view's fields are
    // gone.
    engine::Ref<engine::Button> task = view->taskButton;
    engine::SceneObject::Destroy(view);
    world.Step();
    EXPECT_FALSE(UiMainInterface::instance);
    ASSERT_TRUE(task);
    // Destroying the view component leaves the button in place. It still takes the click and
    // returns true, but nothing arrives at the recorder.
    EXPECT_TRUE(task->Click());
    EXPECT_TRUE(routed.empty());
}

TEST_F(MainView, FiguresAfterTheLoginSnapshotAndAfterEachChange) {
    ASSERT_TRUE(LogIn());
    auto map = Player().GetCurMapData();
    map->TotalIncome = 1520.5;
    map->EmployeePay = 300;
    UiMainInterface* view = MakeView();
    ASSERT_TRUE(view);
    world.Step();
    EXPECT_EQ(TextOf(view->greenBackSumText), "1,000");  // map cash "1000"
    EXPECT_EQ(TextOf(view->diamondSumText), "250");
    // 1520.5 income less 300 pay is 1220.5. From 1000 on, day earnings are shown whole and halves
    // round away from zero, which gives 1,221.
    EXPECT_EQ(TextOf(view->hourlyEarningsText), "<color=#5EFF44>1,221/day</color>");
    map->CurrentCapacity = 12;
    // A change of capacity in the map data reaches the text through this call.
    view->SetCurReceptionMaxVal();
    EXPECT_EQ(TextOf(view->receptionValText), "<color=#ff8827>0</color>/12");

    // A figure is written only when it changed: a text touched by hand stays until then.
    view->greenBackSumText->text = view->diamondSumText->text = view->goldText->text = "kept";
    // Several frames with unchanged figures must leave the hand-written texts alone, which shows
    // that the view compares values before writing.
    world.Step(3);
    EXPECT_EQ(TextOf(view->greenBackSumText), "kept");
    EXPECT_EQ(TextOf(view->diamondSumText), "kept");
    EXPECT_EQ(TextOf(view->goldText), "kept");

    // The server changes the map's cash and stars, then the diamonds and the gold.
    server.Push({"a020", "0", "1", "2500.25", "2"});
    server.Push({"a010", "0", "1", "zuan", "1234567"});
    server.Push({"a010", "0", "1", "gold", "5000"});
    // Gold is pushed last, so once its text has changed the earlier cash, star and diamond updates
    // have been handled too.
    ASSERT_TRUE(world.StepUntil([&] { return TextOf(view->goldText) == "5000"; }, 10));
    EXPECT_EQ(TextOf(view->greenBackSumText), "2,500.25");
    EXPECT_EQ(TextOf(view->diamondSumText), "1234567");  // a plain integer
    EXPECT_EQ(map->StarNum, 2);
}

TEST_F(MainView, TheGoldTextKeepsTheTemplateWhileGoldIsZero) {
    // Gold comes after the login, with its own update; diamonds at 0 are written at once.
    ASSERT_TRUE(LogIn(coretest::Snapshot().Set(coretest::Login::diamondNum, "0")));
    UiMainInterface* view = MakeView();
    ASSERT_TRUE(view);
    // Written before the first frame, so any text the view sets on its own replaces this marker.
    view->goldText->text = view->diamondSumText->text = "template";
    world.Step(2);
    EXPECT_EQ(TextOf(view->goldText), "template");
    EXPECT_EQ(TextOf(view->diamondSumText), "0");
    EXPECT_EQ(TextOf(view->greenBackSumText), "1,000");
}

// Message 7048 carries the number of lit stars. The view remembers the last count it reported and
// sends again only when the count differs, and it keeps the redrawing of the bar separate from
// that.
TEST_F(MainView, LitStarCountIsReportedOncePerChange) {
    ASSERT_TRUE(LogIn());
    auto totals = std::make_shared<HudTotals>();
    UiMainInterface* view = MakeView(totals);
    ASSERT_TRUE(view);
    world.Step();
    const int addId = Player().addId;

    view->UrbanProsperityUpdate(false);  // the first call of a scene always reports
    view->UrbanProsperityUpdate(false);
    ASSERT_EQ(Sent("7048").size(), 1u);
    // The last field is the star count from the login snapshot, 1, and the field before it is the
    // player's addId.
    EXPECT_EQ(Sent("7048")[0], (std::vector<std::string>{"7048", std::to_string(addId), "1"}));
    EXPECT_EQ(ReceivedAtServer("7048", 1), 1u);

    // Stars change while prosperity does not: reported, and the bar is not redrawn.
    view->progressImg->fillAmount = 0.77f;
    server.Push({"a020", "0", "1", "1000", "3"});
    // The push has to arrive in the player state first; an update made earlier would still see the
    // old count.
    ASSERT_TRUE(world.StepUntil([&] { return Player().GetCurMapData()->StarNum == 3; }, 10));
    view->UrbanProsperityUpdate(true);
    view->UrbanProsperityUpdate(true);
    // Two calls after the change add a single message, since the second finds 3 already reported.
    ASSERT_EQ(Sent("7048").size(), 2u);
    EXPECT_EQ(ReceivedAtServer("7048", 2), 2u);
    // 0.77 matches no value the bar would compute here, so finding it intact proves that the bar
    // was not drawn again.
    EXPECT_FLOAT_EQ(view->progressImg->fillAmount, 0.77f);
    EXPECT_EQ(view->curLightStarSum, 3);

    // Prosperity changes with the stars unchanged: redrawn, not reported.
    totals->prosperity = 150;
    view->UrbanProsperityUpdate(false);
    EXPECT_EQ(Sent("7048").size(), 2u);
    // 150 lies between the thresholds 100 and 300, so the fill is (150 - 100) / (300 - 100) =
    // 0.25.
    EXPECT_FLOAT_EQ(view->progressImg->fillAmount, 0.25f);
}

// Walks prosperity up through the thresholds 100, 300, 600, 1000 and 1500 and then down again.
// starIndex is the highest threshold reached, -1 for none, and the bar shows the way from that
// threshold to the next.
TEST_F(MainView, ProsperityBarAndStars) {
    ASSERT_TRUE(LogIn());
    auto totals = std::make_shared<HudTotals>();
    UiMainInterface* view = MakeView(totals);
    ASSERT_TRUE(view);
    world.Step();
    // Counts the stars that are shown now, apart from starIndex, so the index and the display are
    // checked against each other.
    auto lit = [&] {
        int n = 0;
        for (auto& star : view->starRt) n += Shown(star.Get());
        return n;
    };

    // Below the first threshold: no star, the bar shows p / up[0].
    totals->prosperity = 50;
    view->UrbanProsperityUpdate(false);
    // 50 is below the first threshold of 100, so no index is reached and the bar is filled to 50 /
    // 100.
    EXPECT_EQ(view->starIndex, -1);
    EXPECT_EQ(lit(), 0);
    EXPECT_FLOAT_EQ(view->progressImg->fillAmount, 0.5f);

    // Two thresholds at once: both stars, each with its effect and sound, and the flourish at
    // the fill point.
    totals->prosperity = 450;
    view->UrbanProsperityUpdate(true);
    // 450 passes 100 and 300 but not 600, so the index goes from -1 to 1 and two stars are gained
    // in one call.
    EXPECT_EQ(view->starIndex, 1);
    EXPECT_EQ(lit(), 2);
    EXPECT_FLOAT_EQ(view->progressImg->fillAmount, 0.5f);  // (450 - 300) / (600 - 300)
    EXPECT_EQ(totals->sounds, (std::vector<std::string>{"getStar", "getStar"}));
    EXPECT_EQ(totals->starEffects, (std::vector<std::string>{"Star0", "Star1"}));
    ASSERT_EQ(totals->flourishes.size(), 1u);
    // The flourish is placed along the bar by the fill amount; at 0.5 that is the midpoint between
    // startPos and endPos.
    EXPECT_FLOAT_EQ(totals->flourishes[0].x, (view->startPos.x + view->endPos.x) / 2);
    EXPECT_LT(view->startPos.x, view->endPos.x);
    // The gained stars' images are off for 0.5 s of game time while their effect plays.
    auto* image = view->starRt[1]->GetComponent<engine::Image>();
    EXPECT_FALSE(image->enabled());
    world.Seconds(0.25);
    EXPECT_FALSE(image->enabled());
    // 0.25 and 0.3 add up to 0.55 s, just past the half second.
    world.Seconds(0.3);
    EXPECT_TRUE(image->enabled());

    // The last star fills the bar; a drop lights no star off.
    totals->prosperity = 1600;
    view->UrbanProsperityUpdate(false);
    // 1600 is above the last threshold, so there is no next one to measure against and the bar
    // stays full.
    EXPECT_EQ(view->starIndex, 4);
    EXPECT_EQ(lit(), 5);
    EXPECT_FLOAT_EQ(view->progressImg->fillAmount, 1.0f);
    EXPECT_EQ(totals->sounds.size(), 2u);  // no effects without isEffectInit
    totals->prosperity = 10;
    view->UrbanProsperityUpdate(false);
    // Stars are only ever added in this sequence: at 10 the five stars remain and so does the
    // index.
    EXPECT_EQ(lit(), 5);
    EXPECT_EQ(view->starIndex, 4);  // no threshold reached: the highest stays
    EXPECT_TRUE(world.Log().Contains("当前的繁荣度为：10    总数为：1500"));
}

// Without a HudTotals the view takes its figures from the player's map data, thresholds included.
TEST_F(MainView, ThePlayerStateGivesTheMapsThresholds) {
    ASSERT_TRUE(LogIn());
    Player().GetCurMapData()->ProsperityNum = 320.9;
    UiMainInterface* view = MakeView();
    ASSERT_TRUE(view);
    world.Step();
    EXPECT_EQ(view->source->ProsperityUp(), (std::vector<double>{100, 300, 600, 1000, 1500}));
    view->UrbanProsperityUpdate(false);
    // The fraction is cut off and not rounded: 320.9 becomes 320.
    EXPECT_EQ(view->urbanProsperity, 320);
    EXPECT_EQ(view->starIndex, 1);
    // 320 is 20 past the threshold of 300 on a stretch of 300, so the fill is 20 / 300. Had the
    // fraction been kept, it would be 20.9 / 300.
    EXPECT_NEAR(view->progressImg->fillAmount, 20.0 / 300, 1e-6);
}

// The pattern is chosen from the value before rounding. So 9.96 is formatted with one decimal and
// becomes "10", and 999.999 per day still uses the pattern for smaller amounts and becomes
// "1,000".
TEST(MainViewFormat, MoneyFormats) {
    struct Case {
        double val;
        bool everyDay;
        const char* shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // below 10, and every negative value: "0.#"
        {3.14, false, "3.1"},
        {0, false, "0"},
        {5.25, true, "5.3"},  // halves away from zero
        {0.05, false, "0.1"},
        {0.04, false, "0"},
        {9.96, false, "10"},
        {0.1 + 0.2, false, "0.3"},
        {-123.46, false, "-123.5"},
        {-0.04, false, "0"},  // no sign on a zero
        {-2500000.25, true, "-2500000.3"},  // no group marks
        // from 10: "0,0.##"
        {10, false, "10"},
        {12.5, false, "12.5"},
        {10.675, false, "10.68"},
        {999.999, true, "1,000"},
        {2500.25, false, "2,500.25"},
        {1234567.891, false, "1,234,567.89"},
        // from 1000 for the day earnings: "0,0"
        {1000, true, "1,000"},
        {2500.7, true, "2,501"},
        {2500.4, true, "2,500"},
        // big values keep 15 significant digits
        {123456789012345678.0, false, "123,456,789,012,346,000"},
        {1e21, true, "1,000,000,000,000,000,000,000"},
        {nan, false, "NaN"},
    };
    // The trace names the value and the mode, since one value may be formatted differently for a
    // single amount and for day earnings.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.val) + (c.everyDay ? " per day" : ""));
        EXPECT_EQ(UiMainInterface::FormatMoney(c.val, c.everyDay), c.shown);
    }
    // This padding is why the pattern suits large values: a 7 would come out as "07". Day earnings
    // use it from 1000 on and so do not meet the case.
    EXPECT_EQ(NumberFormat::Custom(7.0, "0,0"), "07");  // two digits at least, as the pattern says
    EXPECT_EQ(NumberFormat::Custom(1234567.0, "0"), "1234567");
}

// The sign picks the colour, with zero counted as green. A negative amount uses the one-decimal
// pattern without group marks, so -1234.56 becomes -1234.6.
TEST_F(MainView, DayEarningsInGreenOrRed) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    const std::pair<double, const char*> cases[] = {
        {1234.5, "<color=#5EFF44>1,235/day</color>"},
        {0, "<color=#5EFF44>0/day</color>"},
        {12.345, "<color=#5EFF44>12.35/day</color>"},
        {-1234.56, "<color=#FE5252>-1234.6/day</color>"},
    };
    for (const auto& [val, shown] : cases) {
        SCOPED_TRACE(val);
        view->SetDayEarnings(val);
        EXPECT_EQ(TextOf(view->hourlyEarningsText), shown);
    }
}

// Hour 0 is shown as 12 AM and hour 12 as 12 PM; from 13 on, 12 is taken off, so 13:40 becomes
// 01:40. A one-digit hour is accepted and padded.
TEST_F(MainView, TwelveHourClock) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    const std::pair<const char*, const char*> cases[] = {
        {"00:05", "12:05  AM"}, {"00:00", "12:00  AM"}, {"12:00", "12:00  PM"}, {"13:40", "01:40  PM"},
        {"09:00", "09:00  AM"}, {"23:59", "11:59  PM"}, {"11:59", "11:59  AM"}, {"6:05", "06:05  AM"},
    };
    for (const auto& [time, shown] : cases) {
        SCOPED_TRACE(time);
        view->SetAMTime(time);
        EXPECT_EQ(TextOf(view->amText), shown);
    }
    // Covers an hour and a minute out of range, text that is no number, an empty string, a missing
    // colon and a negative hour.
    for (const char* bad : {"24:00", "12:60", "ab:cd", "", "1200", "-1:30"}) {
        SCOPED_TRACE(bad);
        world.Log().Clear();
        view->SetAMTime(bad);
        // "06:05  AM" was written by the last valid case above, so that case has to stay last in
        // its table.
        EXPECT_EQ(TextOf(view->amText), "06:05  AM");  // untouched
        EXPECT_TRUE(world.Log().Contains("is not a time of day"));
    }
}

// From 3600 seconds on the text is hours and minutes, below that minutes and seconds. 3725 s is 1
// h 2 min 5 s and shows "01:02", while 3599 s shows "59:59". Hours are not wrapped at a day, so
// 90000 s shows "25:00".
TEST_F(MainView, BuffCountdownTexts) {
    auto totals = std::make_shared<HudTotals>();
    UiMainInterface* view = MakeView(totals);
    ASSERT_TRUE(view);
    world.Step();
    EXPECT_FALSE(Shown(view->bufRtTf.Get()));
    const std::pair<int, const char*> cases[] = {
        {3725, "01:02"}, {59, "00:59"}, {90000, "25:00"}, {3600, "01:00"}, {3599, "59:59"}, {600, "10:00"}, {1, "00:01"},
        {-2, "00:00"},  // a pause taken off the count
    };
    // The countdown is written only while the buff runs, so this has to be set before the cases.
    totals->timeRun = true;
    for (const auto& [seconds, shown] : cases) {
        SCOPED_TRACE(seconds);
        totals->buffSeconds = seconds;
        world.Step();
        EXPECT_EQ(TextOf(view->bufTimeText), shown);
    }
    // Rewritten only when the seconds change, and not while the buff stands still.
    view->bufTimeText->text = "kept";
    world.Step(2);
    EXPECT_EQ(TextOf(view->bufTimeText), "kept");
    totals->timeRun = false;
    // The seconds do change here, but the buff is stopped, so the text must stay as it is.
    totals->buffSeconds = 10;
    world.Step();
    EXPECT_EQ(TextOf(view->bufTimeText), "kept");

    // SetBufLastTime shows the box with hours and minutes, whatever the length.
    world.Log().Clear();
    view->SetBufLastTime(59);
    // The same 59 seconds show as "00:59" in the running countdown; here the seconds are dropped
    // and zero minutes remain.
    EXPECT_EQ(TextOf(view->bufTimeText), "00:00");
    EXPECT_TRUE(Shown(view->bufRtTf.Get()));
    EXPECT_TRUE(world.Log().Contains("总秒数为：59"));
    view->SetBufLastTime(90000);
    EXPECT_EQ(TextOf(view->bufTimeText), "25:00");
}

// The buff is already running when the view is created, so it is the first frame, not a change of
// the seconds later on, that has to bring up the box.
TEST_F(MainView, TheBuffBoxShowsOnTheFirstFrameWhileTheBuffRuns) {
    auto totals = std::make_shared<HudTotals>();
    totals->timeRun = true;
    totals->buffSeconds = 3725;
    UiMainInterface* view = MakeView(totals);
    ASSERT_TRUE(view);
    EXPECT_FALSE(Shown(view->bufRtTf.Get()));  // hidden when created
    world.Step();
    EXPECT_TRUE(Shown(view->bufRtTf.Get()));
    EXPECT_EQ(TextOf(view->bufTimeText), "01:02");
}

// The figure is the sum of guests inside and guests in rooms. Up to 60 % of capacity it is orange,
// and up to half the shortage hint shows as well.
TEST_F(MainView, GuestsAgainstCapacityAndTheShortageHint) {
    ASSERT_TRUE(LogIn());
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    struct Case {
        int capacity, inside, rooms;
        const char* shown;
        bool hint;
    };
    // The colour and the hint have different limits: 5 of 10 is orange with the hint, 6 is orange
    // without it, and 7 is white. With no capacity, 0 guests count as a shortage and 1 guest does
    // not.
    const Case cases[] = {
        {10, 5, 0, "<color=#ff8827>5</color>/10", true},  // half or less: the hint
        {10, 3, 3, "<color=#ff8827>6</color>/10", false},  // 60 % is still orange; above half hides the hint
        {10, 4, 3, "<color=#ffffff>7</color>/10", false},
        {10, 1, 0, "<color=#ff8827>1</color>/10", true},
        {0, 0, 0, "<color=#ff8827>0</color>/0", true},
        {0, 1, 0, "<color=#ffffff>1</color>/0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Player().GetCurMapData()->CurrentCapacity = c.capacity;
        view->SetCurReceptionMaxVal();
        // The room count is set before the inside count, so the last call works with this case's
        // numbers and not with those left by the case before.
        view->SetCurRoomPeopleSum(c.rooms);
        view->SetCurReceptionVal(c.inside);
        EXPECT_EQ(TextOf(view->receptionValText), c.shown);
        EXPECT_EQ(Shown(view->peopleLackHintIco.Get()), c.hint);
        EXPECT_EQ(view->isLackHintActive, c.hint);
    }

    // While the tutorial runs the figure changes and the hint does not.
    Tutorial::TutorialManager::IsTutorial = true;
    // Outside the tutorial, 0 of 0 brings up the hint, as the table above shows.
    view->SetCurReceptionVal(0);
    EXPECT_EQ(TextOf(view->receptionValText), "<color=#ff8827>0</color>/0");
    EXPECT_FALSE(Shown(view->peopleLackHintIco.Get()));
    // The flag is static and outlives the fixture, so leaving it set would hold back the hint in
    // later tests.
    Tutorial::TutorialManager::IsTutorial = false;
}

// After the player has acknowledged the hint it stays away for 30 seconds of game time, even when
// a new count would call for it. When the time is up the flags are cleared, but the hint returns
// only with the next count.
TEST_F(MainView, TheAcknowledgedShortageHintWaitsThirtySeconds) {
    ASSERT_TRUE(LogIn());
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    Player().GetCurMapData()->CurrentCapacity = 10;
    view->SetCurReceptionMaxVal();
    view->SetCurReceptionVal(2);
    ASSERT_TRUE(Shown(view->peopleLackHintIco.Get()));
    // The reception box tapped while the hint shows, as the button routing acknowledges it.
    view->peopleLackHintIco->gameObject().SetActive(false);
    // The waiting time is counted from zero, and the flag on the next line marks the hint as
    // acknowledged.
    view->lackHintActiveTime = 0;
    view->isLackHintKeyDown = true;

    world.Seconds(29.5);
    // 1 of 10 is well below half, so only the running wait keeps the hint hidden.
    view->SetCurReceptionVal(1);
    EXPECT_FALSE(Shown(view->peopleLackHintIco.Get()));
    // Brings the total to 30.1 s, just past the limit.
    world.Seconds(0.6);
    EXPECT_FALSE(view->isLackHintKeyDown);
    EXPECT_FALSE(view->isLackHintActive);
    EXPECT_FALSE(Shown(view->peopleLackHintIco.Get()));  // until the next count
    view->SetCurReceptionVal(2);
    EXPECT_TRUE(Shown(view->peopleLackHintIco.Get()));
}

// Use turns orange from 90 % of capacity: 9 of 10 is orange and 89 of 100 is still white. Nothing
// used of nothing available counts as reaching the limit.
TEST_F(MainView, PowerInUseAgainstCapacity) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    const std::tuple<int, int, const char*> cases[] = {
        {8, 10, "<color=#ffffff>8</color>/10"},
        {9, 10, "<color=#ff8827>9</color>/10"},
        {12, 10, "<color=#ff8827>12</color>/10"},
        {0, 0, "<color=#ff8827>0</color>/0"},
        {89, 100, "<color=#ffffff>89</color>/100"},
    };
    for (const auto& [use, cap, shown] : cases) {
        SCOPED_TRACE(shown);
        view->SetOxygenTextUpdate(use, cap);
        EXPECT_EQ(TextOf(view->oxygenText), shown);
    }
}

TEST_F(MainView, TheActivityMapHidesTheStarsAndExchangeButtons) {
    ASSERT_TRUE(LogIn());
    // Set before the view is made, so that the view finds an activity map when it sets up its
    // buttons.
    Player().GetCurMapData()->IsActivityScene = true;
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    EXPECT_FALSE(Shown(view->starsButton.Get()));
    EXPECT_FALSE(Shown(view->rapidChangeButton.Get()));
    // The task button serves as the counterpart: the view hides particular buttons and not the
    // whole bar.
    EXPECT_TRUE(Shown(view->taskButton.Get()));
}

// Each case damages one thing in the template and expects an error that names the field concerned.
// Elements are reached by position in the JSON, so the name checks inside the edits fail first if
// the template is rearranged.
TEST_F(MainView, ThePackerRefusesATemplateThatLacksAnElement) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the edits capture nothing.
        void (*change)(Json& root);
        const char* error;
    };
    const Case cases[] = {
        {"a field unset", [](Json& r) { r["components"][1]["fields"]["goldText"] = nullptr; },
         "uiMainInterface.blueprint: the view's field 'goldText' is not set"},
        {"no stars", [](Json& r) { r["components"][1]["fields"]["starRt"] = Json::array(); },
         "the view's field 'starRt' lists nothing"},
        {"the shortage hint missing",
         [](Json& r) {
             Json& reception = r["children"][2]["children"][1]["children"][2];
             ASSERT_EQ(reception["name"], "ReceptionBoxBg");
             // Removes the fourth child, index 3, which leaves the box with fewer than the 4
             // children the view needs.
             reception["children"].erase(3);
         },
         "the object of 'receptionBoxButton' needs at least 4 children"},
        {"no event manager",
         [](Json& r) {
             Json& events = r["children"][3];
             ASSERT_EQ(events["name"], "EventManagerTf");
             // The child is renamed and not removed, which shows that it is looked up by name and
             // not by position.
             events["children"][0]["name"] = "Events";
         },
         "the object of 'eventManagerTf' needs a child named 'EventManager'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so one edit does not remain in the document of the next.
        Json doc = Json::parse(ShippedTemplate());
        // The edits address component 1, so this check has to hold before they run.
        ASSERT_EQ(doc["root"]["components"][1]["type"], "UiMainInterface");
        c.change(doc["root"]);
        auto report = Pack(doc.dump());
        EXPECT_FALSE(report.ok);
        EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
    }
    // The untouched template packs, so the refusals above come from the edits.
    EXPECT_TRUE(Pack(ShippedTemplate()).ok);
}

TEST_F(MainView, TheLayoutKeepsEveryShownButtonOnTheScreenApart) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    auto& canvas = engine::SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // With false the view keeps its local placement, so it takes its position from the canvas and
    // not from where it stood before.
    view->transform().SetParent(&canvas.transform(), false);
    // The buttons a player sees, checked once a layout pass has run: each on the 1080x1920
    // screen, none over another. Hidden ones, and the folded function menu under its mask,
    // are left out.
    auto check = [&](size_t least) {
        world.Step(2);
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (engine::Button* b : canvas.GetComponentsInChildren<engine::Button>()) {
            auto* image = b->GetComponent<engine::Image>();
            // Skips a button that is inactive, has no image or is cut away by a mask, since the
            // player cannot press it there.
            if (!b->gameObject().ActiveInHierarchy() || !image || !image->IsShownThroughMasks()) continue;
            const engine::Rect r = b->GetComponent<engine::RectTransform>()->ScreenRect();
            SCOPED_TRACE(b->gameObject().Name());
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, 1080);
            EXPECT_LE(r.y + r.height, 1920);
            shown.emplace_back(b->gameObject().Name(), r);
        }
        // Without a minimum, a view that showed no buttons at all would pass, as there would be
        // nothing to overlap.
        EXPECT_GE(shown.size(), least);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rect& a = shown[i].second;
                const engine::Rect& b = shown[j].second;
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Equal edges count as apart, so buttons may touch.
                const bool apart =
                    a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << shown[i].first << " overlaps " << shown[j].first;
            }
    };
    check(14);
    // Unfolded, the function menu's four buttons show above the lower bar.
    view->functionParentTf->anchoredPosition.y = 0;
    // The 14 buttons from before and the 4 of the menu make 18, and the check for overlaps now
    // covers the menu as well.
    check(18);
}
