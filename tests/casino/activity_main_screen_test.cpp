// The main screen's side of the activity: the stage over the schedule and its looks, the
// return to the previous map at the close, the eligibility rule, the close countdown, the red
// point and the task track with its fills, sizes and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino/UIOpenPoint.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/casino/ActivityFixture.h"
#include "world/SpecialEffectAdaptation.h"

namespace {

using activitytest::At;
using activitytest::Stage;
using activitytest::Time;

// Reads the main screen's entrance and task track back for the tests. Most of them move the server
// clock with SetNow and then run OneSecond, because the stage is worked out in a once-a-second
// step.
class ActivityMainScreen : public activitytest::ActivityTest {
public:
    // Gives an empty name when the image has no sprite.
    std::string Icon() const {
        const auto& s = View().gambleIconImg->sprite;
        return s ? s->name : "";
    }
    size_t ErrorsSaying(const std::string& text) {
        size_t n = 0;
        for (const auto& e : world.Log().Entries()) n += e.level == engine::LogLevel::Error && e.text == text;
        return n;
    }
    // Leaves out references that no longer hold a point, so the result can be shorter than the
    // view's own list.
    std::vector<UIOpenPoint*> Points() const {
        std::vector<UIOpenPoint*> out;
        for (const auto& p : View().openPointList)
            if (p) out.push_back(p.Get());
        return out;
    }
    // Four points: 0, 100, 300 and 600 of activity income.
    void FourPoints() {
        TaskRow("7", 0, "100");
        TaskRow("7", 100, "0", "7");
        TaskRow("7", 300, "50");
        TaskRow("7", 600, "0", "0", "0", "12#3");
        TaskRow("8", 5, "999");  // another activity's group
    }
};

// Activity 1 warms up from 19 March 12:00, opens on 20 March 12:00, closes on 23 March 12:00 and
// shows its ranking until 24 March 12:00. The cases run forward in time on one view, since the
// stage moves by transitions and each case starts from the state the last one left.
TEST_F(ActivityMainScreen, TheStageAndTheEntranceFollowTheScheduleAndTheCloseSendsThePlayerBack) {
    Begin(At(2031, 3, 19, 11, 59, 0));
    GlobalDataManater::Instance().PrevMapId = "4";
    UiMainInterface& view = View();
    struct Case {
        const char* what;
        Time now;
        Stage stage;
        int activity;
        const char* icon;
    };
    const Case cases[] = {
        {"before the warm-up", At(2031, 3, 19, 11, 59, 30), Stage::Null, -1, ""},
        {"in the warm-up", At(2031, 3, 19, 12), Stage::YURE, 1, "main_icon_02_huodongchangjing"},
        {"open on another map", At(2031, 3, 20, 12), Stage::NOSCENE, 1, "main_icon_02_huodongchangjing"},
        {"closed: the ranking", At(2031, 3, 23, 12, 0, 1), Stage::RANK, 1, "main_icon_01_paihangbang"},
        {"after the ranking", At(2031, 3, 24, 12, 0, 1), Stage::Null, -1, "main_icon_01_paihangbang"},
        // The second activity has no warm-up: within the scene it never shows.
        {"the second activity's open window", At(2031, 8, 11), Stage::Null, -1, "main_icon_01_paihangbang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock is set and then runs a second, so the first case is judged at about 11:59:31,
        // still before the warm-up.
        SetNow(c.now);
        OneSecond();
        EXPECT_EQ(hud->EntranceShowStage, c.stage);
        EXPECT_EQ(hud->curActivity, c.activity);
        // The switch and the visible entrance go with any stage but Null, while each of the four
        // looks belongs to one stage. OPEN does not occur here because the player is on map "1".
        const bool on = c.stage != Stage::Null;
        EXPECT_EQ(view.limitGambleSwitch, on);
        EXPECT_EQ(Shown(view.limitGamble.Get()), on);
        EXPECT_EQ(view.limitGambleYuRe->gameObject().ActiveSelf(), c.stage == Stage::YURE);
        EXPECT_EQ(view.limitGambleNoScene->gameObject().ActiveSelf(), c.stage == Stage::NOSCENE);
        EXPECT_EQ(view.limitGambleOpen->gameObject().ActiveSelf(), c.stage == Stage::OPEN);
        EXPECT_EQ(view.limitGambleShow->gameObject().ActiveSelf(), c.stage == Stage::RANK);
        // An empty icon in the table means that it is not checked. After the ranking the entrance
        // is hidden, but its image keeps the ranking icon.
        if (*c.icon) EXPECT_EQ(Icon(), c.icon);
    }
    // The close sent the player back to the map they came from, once.
    EXPECT_EQ(Sent("702d"), (std::vector<std::vector<std::string>>{{"702d", "4"}}));
}

// Begins one second before the close, with the activity still open. The previous map is cleared
// before the clock passes the close, as that is the moment it is read; the stage must still move
// on to the ranking without it.
TEST_F(ActivityMainScreen, WithoutAPreviousMapTheCloseSendsNothing) {
    Begin(At(2031, 3, 23, 11, 59, 59));
    GlobalDataManater::Instance().PrevMapId.clear();
    EXPECT_EQ(hud->EntranceShowStage, Stage::NOSCENE);
    SetNow(At(2031, 3, 23, 13));
    OneSecond();
    EXPECT_EQ(hud->EntranceShowStage, Stage::RANK);
    EXPECT_TRUE(Sent("702d").empty());
}

// The stage and the current activity can disagree: the stage stays NOSCENE while curActivity is
// reset to -1. Code that reads one must not take the other for granted.
TEST_F(ActivityMainScreen, AnIneligiblePlayerGetsNoEntranceButKeepsTheComputedStage) {
    Begin(At(2031, 3, 21), "1", false);
    // The scene start found the activity; the first frame's step turned the entrance off.
    EXPECT_EQ(hud->EntranceShowStage, Stage::NOSCENE);
    EXPECT_EQ(hud->curActivity, -1);
    EXPECT_FALSE(View().limitGambleSwitch);
    EXPECT_FALSE(Shown(View().limitGamble.Get()));
    EXPECT_TRUE(View().notOpenCountdownTxt->text.empty());
    // Map "4" below 3 stars is no better, nor is a single ordinary map.
    GlobalDataManater::Instance().m_mapDataDic["4"] = std::make_shared<MapData>();
    // Two stars is one short of the three the rule asks for.
    GlobalDataManater::Instance().m_mapDataDic["4"]->StarNum = 2;
    OneSecond();
    EXPECT_FALSE(Shown(View().limitGamble.Get()));
    GlobalDataManater::Instance().m_mapDataDic["4"]->StarNum = 3;
    OneSecond();
    // Eligible again, but the stage machine only moves on a transition: the entrance stays off
    // until the close.
    EXPECT_FALSE(Shown(View().limitGamble.Get()));
    // Passing the close at 12:00 is a real stage change, from NOSCENE to RANK. Eligibility now
    // holds, so the activity is set again and the entrance comes back.
    SetNow(At(2031, 3, 23, 13));
    OneSecond();
    EXPECT_EQ(hud->EntranceShowStage, Stage::RANK);
    EXPECT_EQ(hud->curActivity, 1);
    EXPECT_TRUE(Shown(View().limitGamble.Get()));
}

TEST_F(ActivityMainScreen, TheCloseCountdownOnTheEntrance) {
    Begin(At(2031, 3, 20, 13));
    struct Case {
        Time now;
        const char* text;
        int days, hours, minutes;
    };
    // The activity closes on 23 March at 12:00. In the first case 2d 3h 40m and some seconds
    // remain and the text gives days and hours. With 5h 10m left it still does, as "0d 5h"; with
    // 40 minutes left it changes to hours and minutes.
    const Case cases[] = {
        {At(2031, 3, 21, 8, 20), "2d 3h", 2, 3, 40},
        {At(2031, 3, 23, 6, 50), "0d 5h", 0, 5, 10},
        {At(2031, 3, 23, 11, 20), "0h 40m", 0, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Half a minute earlier: the second that passes never tips a whole minute.
        SetNow(c.now - std::chrono::seconds(30));
        OneSecond();
        EXPECT_EQ(View().activityEndTime->text, c.text);
        // The three numbers are kept in full even where the text leaves one out, such as the 40
        // minutes behind "2d 3h".
        EXPECT_EQ(View().countdownDay, c.days);
        EXPECT_EQ(View().countdownHour, c.hours);
        EXPECT_EQ(View().CountDownMinute, c.minutes);
    }
}

// The current activity is 1. Having joined none (0) or a different one (2) shows the point, and a
// match hides it. The method is called directly, so no frame has to pass.
TEST_F(ActivityMainScreen, TheRedPointShowsUntilThePlayerJoinedTheCurrentActivity) {
    struct Case {
        int joined;
        bool shown;
    };
    Begin(At(2031, 3, 21));
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.joined);
        GlobalDataManater::Instance().ActivityId = c.joined;
        View().IsShowActivityRedPoint();
        EXPECT_EQ(View().activiteRedPoint->gameObject().ActiveSelf(), c.shown);
    }
}

// Each point but the last fills a bar from its own target to the next one. The targets are 0, 100,
// 300 and 600, so an income of 200 fills the first bar and half of the second: (200 - 100) / (300
// - 100) = 0.5.
TEST_F(ActivityMainScreen, OnTheActivityMapTheTrackFillsWithTheIncome) {
    FourPoints();
    GlobalDataManater::Instance().ActivityTotalIncome = 0;
    Begin(At(2031, 3, 21), "101");
    ASSERT_EQ(hud->EntranceShowStage, Stage::OPEN);
    EXPECT_EQ(Icon(), "icon_ty_sjjm_xhqb");
    const auto points = Points();
    ASSERT_EQ(points.size(), 4u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i]->transform().Parent(), &View().openProcessContent->transform());
        // Grid ids start at 1, while the list index starts at 0.
        EXPECT_EQ(points[i]->gridId, static_cast<int>(i) + 1);
        EXPECT_EQ(points[i]->taskCount, 4);
    }
    EXPECT_EQ(points[1]->targetNum, 100);
    EXPECT_EQ(points[1]->nextNum, 300);
    // The last point has no next target and keeps 0 there, so a fill must not be computed from it.
    EXPECT_EQ(points[3]->nextNum, 0);
    // Track and tap area grow by 59 px a point.
    EXPECT_FLOAT_EQ(View().openProcessBgImg->GetComponent<engine::RectTransform>()->RectSize().x, 59 * 3 + 137.5f);
    const auto tap = View().limitActiveIsClickBtn->GetComponent<engine::RectTransform>()->RectSize();
    EXPECT_FLOAT_EQ(tap.x, 59 * 3 + 127.32f);
    EXPECT_FLOAT_EQ(tap.y, 124);

    struct Case {
        int64_t income;
        const char* text;
        float fill0, fill1, fill2;
        bool lit1, lit2, lit3;
    };
    // A point lights up once the income reaches its target, equality included: 100 lights the
    // second point. Fills stop at 1 however high the income goes. A single digit other than zero
    // is padded to two, and thousands are separated by commas.
    const Case cases[] = {
        {0, "0", 0, 0, 0, false, false, false},
        {7, "07", 0.07f, 0, 0, false, false, false},
        {100, "100", 1, 0, 0, true, false, false},
        {200, "200", 1, 0.5f, 0, true, false, false},
        {300, "300", 1, 1, 0, true, true, false},
        {1000, "1,000", 1, 1, 1, true, true, true},
        {1234567, "1,234,567", 1, 1, 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.income);
        GlobalDataManater::Instance().ActivityTotalIncome = c.income;
        // One frame is enough for a new income to reach the text, the fills and the lights.
        world.Step();
        EXPECT_EQ(View().nextProcessTxt->text, c.text);
        EXPECT_FLOAT_EQ(points[0]->finalProcessValue, c.fill0);
        EXPECT_FLOAT_EQ(points[1]->finalProcessValue, c.fill1);
        EXPECT_FLOAT_EQ(points[2]->finalProcessValue, c.fill2);
        // The fill is drawn by scaling the bar horizontally, so the scale has to equal the
        // computed value.
        EXPECT_FLOAT_EQ(points[1]->processImg->transform().LocalScale().x, c.fill1);
        EXPECT_EQ(points[1]->pointImg->gameObject().ActiveSelf(), c.lit1);
        EXPECT_EQ(points[2]->pointImg->gameObject().ActiveSelf(), c.lit2);
        EXPECT_EQ(points[3]->pointImg->gameObject().ActiveSelf(), c.lit3);
    }
    // The first point (target 0) shows neither background nor light; the last has no bar.
    EXPECT_FALSE(points[0]->PointBgImg->gameObject().ActiveSelf());
    EXPECT_FALSE(points[0]->pointImg->gameObject().ActiveSelf());
    EXPECT_TRUE(points[0]->processImg->gameObject().ActiveSelf());
    EXPECT_FALSE(points[3]->processImg->gameObject().ActiveSelf());
    EXPECT_FALSE(points[3]->ProcessBgImg->gameObject().ActiveSelf());
    // The points are made once per view.
    for (int i = 0; i < 40; ++i) world.Step();
    EXPECT_EQ(View().openProcessContent->transform().ChildCount(), 5);  // the income text and the points
}

// With one point there are no gaps, so the 59 px step is multiplied by zero and just the base
// widths remain. The point is first and last at once, and the rule for the last one decides that
// it has no bar.
TEST_F(ActivityMainScreen, ASingleTaskPointIsTheLastWithoutABar) {
    TaskRow("7", 100, "100");
    Begin(At(2031, 3, 21), "101");
    const auto points = Points();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FALSE(points[0]->processImg->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(View().openProcessBgImg->GetComponent<engine::RectTransform>()->RectSize().x, 137.5f);
    const auto tap = View().limitActiveIsClickBtn->GetComponent<engine::RectTransform>()->RectSize();
    EXPECT_FLOAT_EQ(tap.x, 127.32f);
    EXPECT_FLOAT_EQ(tap.y, 124);
}

// The task rows exist, but the track is not built in NOSCENE. The tap area then has the fixed
// width 126 and does not grow with the number of points.
TEST_F(ActivityMainScreen, OffTheActivityMapTheTapAreaIsTheClosedButton) {
    FourPoints();
    Begin(At(2031, 3, 21), "1");
    ASSERT_EQ(hud->EntranceShowStage, Stage::NOSCENE);
    EXPECT_TRUE(Points().empty());
    // An ordinary map keeps its quick-change button and shows no VIP button.
    EXPECT_FALSE(View().vipButton->gameObject().ActiveSelf());
    EXPECT_TRUE(View().rapidChangeButton->gameObject().ActiveSelf());
    const auto tap = View().limitActiveIsClickBtn->GetComponent<engine::RectTransform>()->RectSize();
    EXPECT_FLOAT_EQ(tap.x, 126);
    EXPECT_FLOAT_EQ(tap.y, 124);
}

// Seventy frames give the missing points ample chance to be reported again, so a count of one
// shows that the error is not repeated on each frame. The income text is still written.
TEST_F(ActivityMainScreen, AnActivityWithoutTaskRowsReportsItsMissingPointsOnce) {
    Begin(At(2031, 3, 21), "101");
    ASSERT_EQ(hud->EntranceShowStage, Stage::OPEN);
    for (int i = 0; i < 70; ++i) world.Step();
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(ErrorsSaying("Error! openPointList is null"), 1u);
    EXPECT_EQ(View().nextProcessTxt->text, "0");
}

TEST_F(ActivityMainScreen, WithoutTheCalendarTheScreenReportsItAndShowsNoEntrance) {
    // The fixture's tables are emptied before Begin installs them, so the schedule has no rows to
    // read.
    tables = worldtest::Tables();
    Begin(At(2031, 3, 21));
    for (int i = 0; i < 100; ++i) world.Step();
    // One or two reports are accepted over the hundred frames; more would mean that the error is
    // repeated as frames pass.
    EXPECT_GE(ErrorsSaying("Error! activityTimeStampList is null or zero"), 1u);
    EXPECT_LE(ErrorsSaying("Error! activityTimeStampList is null or zero"), 2u);
    EXPECT_EQ(hud->EntranceShowStage, Stage::Null);
    EXPECT_EQ(hud->curActivity, -1);
    EXPECT_FALSE(Shown(View().limitGamble.Get()));
}

// Checks that the click obeys the stage: the warm-up and an open activity on another map lead to
// the page, and Null leads nowhere.
TEST_F(ActivityMainScreen, TheEntranceButtonOpensTheEntrancePageInTheWarmUpAndOnAnotherMap) {
    struct Case {
        Time now;
        Stage stage;
        bool page;
    };
    const Case cases[] = {
        {At(2031, 3, 19, 13), Stage::YURE, true},
        {At(2031, 3, 21), Stage::NOSCENE, true},
        {At(2031, 6, 1), Stage::Null, false},
    };
    Begin(At(2031, 6, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        // The page from the last case has to be gone, with a frame stepped so that the HUD's
        // reference empties. Otherwise the Null case would find the page opened by the NOSCENE
        // case.
        if (UILimitActivityEntrance* old = hud->limitactivityentrance.Get()) engine::SceneObject::Destroy(&old->gameObject());
        world.Step();
        SetNow(c.now);
        // Resetting the stage keeps the last case's result from carrying over. InitActivityStage
        // then works it out from the new clock at once, without waiting for the once-a-second
        // step.
        hud->EntranceShowStage = Stage::Null;
        View().InitActivityStage();
        ASSERT_EQ(hud->EntranceShowStage, c.stage);
        View().CreateUiInterfaceOnClick("limitGambleIsClickBtn");
        world.Step();
        EXPECT_EQ(bool(hud->limitactivityentrance), c.page);
    }
}

// The activity map swaps the buttons the other way round from an ordinary map: VIP shown, quick
// change and stars hidden.
TEST_F(ActivityMainScreen, TheActivityMapShowsTheVipButtonWithItsEffectInPlaceOfTheQuickChange) {
    Begin(At(2031, 3, 21), "101");
    UiMainInterface& view = View();
    EXPECT_TRUE(view.vipButton->gameObject().ActiveSelf());
    EXPECT_FALSE(view.rapidChangeButton->gameObject().ActiveSelf());
    EXPECT_FALSE(view.starsButton->gameObject().ActiveSelf());
    // The effect is looked up by its instance name under the button, so renaming it would break
    // this check. It must also carry the adaptation component.
    engine::Transform* effect = view.vipButton->transform().Find("EFF_VIP(Clone)");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->gameObject().GetComponent<SpecialEffectAdaptation>());
}

}  // namespace
