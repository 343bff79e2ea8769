// The activity's main page over its shipped templates: what the opener builds, the looks and
// bar fills of the task points over the income, claims ("706e") with their queued awards and
// the award popup on the server's "a06b", the long press's reward popup, the countdown, income
// and rank texts, the gift cells' bought state, the hint arrow, and the failures it survives.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "casino/UILimitGambleShopGrid.h"
#include "casino/UILimitGambleTaskInfo.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/ui/PointerEventData.h"
#include "hud/UIGetItem.h"
#include "hud/UIGetItemGrid.h"
#include "hud/UILongPressEvent.h"
#include "tests/casino/ActivityPagesFixture.h"

namespace {

using activitytest::ActivityPagesTest;
using Requests = std::vector<std::vector<std::string>>;

// The pages are started before each test but none is opened, so a test can still change the
// tables, the activity or the clock before it calls OpenMain.
struct MainPage : ActivityPagesTest {
    void SetUp() override { StartPages(); }

    // The long press component sits on the object of the point's click button. Points count from
    // 1, and the page must be open with its track built, since the result is dereferenced at once.
    UILongPressEvent& PressOn(int k) {
        return *Point(k).isClickBtn->gameObject().GetComponent<UILongPressEvent>();
    }
    // One step between down and up stays well short of the hold time, so the press ends as a tap.
    // The click is sent after the release, and a last step lets its effects settle.
    void TapPoint(int k) {
        PressOn(k).OnPointerDown(engine::PointerEventData{});
        world.Step();
        PressOn(k).OnPointerUp(engine::PointerEventData{});
        PressOn(k).OnPointerClick(engine::PointerEventData{});
        world.Step();
    }
    // The click is sent here too, as it follows a release on the same object. A long press
    // therefore has to keep that click from counting as a tap.
    void HoldPoint(int k, float seconds) {
        PressOn(k).OnPointerDown(engine::PointerEventData{});
        world.Seconds(seconds);
        PressOn(k).OnPointerUp(engine::PointerEventData{});
        PressOn(k).OnPointerClick(engine::PointerEventData{});
        world.Step();
    }
    // A point that never got an animator counts as not shaking, and so does one whose animator is
    // disabled or sits on an inactive object.
    static bool Shaking(UILimitGambleTaskGrid& p) { return p.shakeAnim && p.shakeAnim->IsActiveAndEnabled(); }
    // The total is stored before the message is fired, because the message carries only the word
    // "income" and no amount. Firing first would redraw the page from the old total.
    void Income(int64_t income) {
        GlobalDataManater::Instance().ActivityTotalIncome = income;
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("income")});
        world.Step();
    }
    // The pointers are plain and last only as long as the open page's cells, so tests fetch them
    // again instead of keeping them over a close.
    std::vector<UILimitGambleShopGrid*> Gifts() {
        std::vector<UILimitGambleShopGrid*> out;
        for (auto& c : hud->limitgamble->shopObjList) out.push_back(c.Get());
        return out;
    }
};

}  // namespace

TEST_F(MainPage, TheOpenerBuildsTheTrackAndTheGiftsOfTheActivitysGroupsOnceAndAsksForTheRanking) {
    UILimitGamble* page = OpenMain();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(hud->serviceType, ServiceType::LimitGamble);
    // Opening the page sends one ranking request that carries the activity's number, here 1.
    EXPECT_EQ(Sent("706f"), (Requests{{"706f", "1"}}));
    EXPECT_EQ(page->curActivitySceneID, 101);
    EXPECT_EQ(page->curActivityTaskID, 7);
    EXPECT_EQ(page->curActivityShopID, 8);

    ASSERT_EQ(page->taskPointNum, 5);
    engine::Transform& track = page->topContent->transform();
    ASSERT_EQ(track.ChildCount(), 5);
    // Each point's nextNum is the target of the point after it: point 2 has target 1000 and
    // nextNum 5000. The last point has no successor and holds 0.
    const char* targets[] = {"0", "1000", "5000", "8000", "12000"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        UILimitGambleTaskGrid& p = Point(k);
        EXPECT_EQ(track.GetChild(k - 1)->gameObject().Name(), "task" + std::to_string(k));
        EXPECT_EQ(p.gridID, k);
        EXPECT_EQ(p.MAXGRIDNUM, 5);
        EXPECT_EQ(TextOf(p.targetTxt), targets[k - 1]);
        EXPECT_EQ(p.nextNum, k < 5 ? std::stoi(targets[k]) : 0);
    }
    // Gifts of group 8 in table order; the VIP offer of group "4" is no cell.
    ASSERT_EQ(page->shopItemNum, 3);
    std::vector<std::string> gifts;
    // Object name, item id and title are joined into one string per cell, so a single comparison
    // checks the order and the pairing of all three.
    for (UILimitGambleShopGrid* g : Gifts()) gifts.push_back(g->gameObject().Name() + ":" + g->itemID + ":" + TextOf(g->Introduce1));
    EXPECT_EQ(gifts, (std::vector<std::string>{"item1:301:Gift 301", "item2:302:Gift 302", "item3:303:Gift 303"}));
    EXPECT_EQ(SpriteOf(Gifts()[0]->itemBg), "hddc_icon_02_baoxiang02");
    // The offer that has no cell is still remembered by every gift cell under this id. The bought
    // test below relies on 309 marking all the cells.
    EXPECT_EQ(Gifts()[0]->BIGGIFTID, 309);

    // Open already: nothing more, no second request.
    hud->LimitGambleOpen();
    // The step gives a wrongly opened second page the time to appear, so the counts that follow
    // would show it.
    world.Step();
    EXPECT_EQ(Pages(), 1);
    EXPECT_EQ(track.ChildCount(), 5);
    EXPECT_EQ(Sent("706f").size(), 1u);
}

TEST_F(MainPage, PointsLightShakeAndFillWithTheIncomeAndStayFinalOnceClaimed) {
    ASSERT_NE(OpenMain(), nullptr);
    // A bar fills from its own target to the next and is held between 0 and 1. At 3000, point 2
    // gives (3000 - 1000) / (5000 - 1000) = 0.5, point 1 would give 3 and is cut to 1, and point 3
    // would be negative and stays at 0.
    Income(3000);
    struct Look {
        int point;
        bool award, pointBg, dot, lit, shaking, claimed;
        float fill;
    };
    const Look looks[] = {
        // Target 0, pays nothing: no icon, no point, never shakes; its bar is full past 1000.
        {1, false, false, false, true, false, false, 1.0f},
        // Reached: lit and shaking; halfway from 1000 to 5000.
        {2, true, true, true, true, true, false, 0.5f},
        {3, true, true, true, false, false, false, 0.0f},
        {4, true, true, true, false, false, false, 0.0f},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.point);
        UILimitGambleTaskGrid& p = Point(l.point);
        EXPECT_EQ(Shown(p.awardImg), l.award);
        EXPECT_EQ(Shown(p.awardBgImg), l.award);
        EXPECT_EQ(Shown(p.pointBgImg), l.pointBg);
        EXPECT_EQ(Shown(p.pointImg), l.dot);
        // The lit star and the filled bar sprite go together, both chosen by whether the income
        // has reached the point's target.
        EXPECT_EQ(SpriteOf(p.pointImg), l.lit ? "main_icon_02_jianglidachengxingxing01" : "main_icon_02_jianglidachengxingxing02");
        EXPECT_EQ(SpriteOf(p.rightImg),
                  l.lit ? "main_progress_01_huodongjianglijindutiao02" : "main_progress_01_huodongjianglijindutiao01");
        EXPECT_EQ(Shaking(p), l.shaking);
        EXPECT_EQ(Shown(p.isGet), l.claimed);
        EXPECT_FLOAT_EQ(p.finalProcessValue, l.fill);
        // The fill is drawn by scaling the bar along x, so the computed value and the transform
        // have to agree.
        EXPECT_FLOAT_EQ(p.rightImg->transform().LocalScale().x, l.fill);
    }
    // An enabled animator alone would not prove the right motion, so the playing state is checked
    // by name as well.
    EXPECT_TRUE(Point(2).shakeAnim->GetCurrentAnimatorStateInfo(0).IsName("IconShake"));
    // The last point has no bar towards a next one.
    EXPECT_FALSE(Shown(Point(5).rightImg));
    EXPECT_FALSE(Shown(Point(5).rightBgImg));
    EXPECT_EQ(SpriteOf(Point(3).awardImg), "hddc_icon_02_baoxiang01");
    EXPECT_EQ(SpriteOf(Point(4).awardImg), "icon_ty_zs");
    EXPECT_EQ(SpriteOf(Point(5).awardImg), "hddc_icon_02_kapai");

    // The server's list of claimed points: point 2 gets its marker and stops shaking.
    Line({"a06b", "0", "[2]"});
    // The claimed mark comes from the answer's list and not from a tap, since no point has been
    // tapped in this test.
    EXPECT_TRUE(Shown(Point(2).isGet));
    EXPECT_TRUE(Point(2).isOpen);
    EXPECT_FALSE(Shaking(Point(2)));
    // Its look is final; the bar still follows the income.
    Income(500);
    // An income of 500 is below point 2's target of 1000, which would turn an unclaimed point
    // dark. The claimed one keeps its lit star while its bar drops to 0.
    EXPECT_EQ(SpriteOf(Point(2).pointImg), "main_icon_02_jianglidachengxingxing01");
    EXPECT_FLOAT_EQ(Point(2).finalProcessValue, 0.0f);
    EXPECT_EQ(SpriteOf(Point(3).pointImg), "main_icon_02_jianglidachengxingxing02");
    // 20000 is past the last target of 12000, so the three unclaimed points shake. Point 4's bar
    // would give (20000 - 8000) / 4000 = 3 and is held at 1.
    Income(20000);
    for (int k : {3, 4, 5}) EXPECT_TRUE(Shaking(Point(k))) << k;
    EXPECT_FLOAT_EQ(Point(4).finalProcessValue, 1.0f);
}

TEST_F(MainPage, ATapClaimsAReachedPointOnceAndQueuesWhatItPaysForThePopup) {
    ASSERT_NE(OpenMain(), nullptr);
    // With every target passed, each of the four paying points can be claimed, and only the kind
    // of award differs between the cases.
    Income(20000);
    struct Claim {
        int point;
        std::vector<std::string> queued;  // id, kind and count as the popup reads them; none for a box
        std::string boxid;
    };
    const Claim claims[] = {
        {2, {"-1", "zuan", "50"}, ""},
        {3, {}, "1"},
        {4, {"2", "general", "1"}, ""},
        {5, {"3", "card", "2"}, ""},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.point);
        // The award list, the box id and the sent requests outlive a tap. Without clearing them, a
        // case would also see what the earlier ones left.
        hud->showAwardList.clear();
        GlobalDataManater::Instance().boxid.clear();
        socket->ClearSentRequests();
        TapPoint(c.point);
        // The request names the activity first and the point second, so a tap on point 3 sends
        // "706e", "1", "3".
        EXPECT_EQ(Sent("706e"), (Requests{{"706e", "1", std::to_string(c.point)}}));
        if (c.queued.empty()) {
            // A box award takes the other path: nothing is queued for the popup, and the box's id
            // is left in the player's boxid.
            EXPECT_TRUE(hud->showAwardList.empty());
        } else {
            ASSERT_EQ(hud->showAwardList.size(), 1u);
            std::vector<std::string> got;
            // The queued fields are std::any values, so they are compared through the same text
            // conversion the popup's cells use.
            for (const std::any& v : hud->showAwardList[0]) got.push_back(UIGetItemGrid::Text(v));
            EXPECT_EQ(got, c.queued);
        }
        EXPECT_EQ(GlobalDataManater::Instance().boxid, c.boxid);
        // Only the answer marks the point.
        EXPECT_FALSE(Shown(Point(c.point).isGet));
    }
}

TEST_F(MainPage, TheAnswerToAClaimOpensTheAwardPopupWithTheQueuedAwards) {
    ASSERT_NE(OpenMain(), nullptr);
    Income(20000);
    // Both taps come before the answer, so two awards are waiting when it arrives. One popup then
    // shows both, in the order of the taps.
    TapPoint(2);
    TapPoint(5);
    Line({"a06b", "0", "[2,5]"});
    UIGetItem* popup = hud->uiMailGetItem.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->awardObjList.size(), 2u);
    EXPECT_EQ(SpriteOf(popup->awardObjList[0]->itemImg), "icon_ty_zs");
    EXPECT_EQ(TextOf(popup->awardObjList[0]->itemNumTxt), "50");
    EXPECT_EQ(SpriteOf(popup->awardObjList[1]->itemImg), "hddc_icon_02_kapai");
    // The same answer that opens the popup marks every point in its list, so both are shown as
    // claimed at once.
    EXPECT_TRUE(Shown(Point(2).isGet));
    EXPECT_TRUE(Shown(Point(5).isGet));
}

TEST_F(MainPage, TapsThatCannotClaimOnlyLogTheirReason) {
    ASSERT_NE(OpenMain(), nullptr);
    Income(3000);
    // Point 2 is reached at 3000 and would be claimable, so the refusal rests on the finished list
    // alone. The second income message makes the points read that list.
    GlobalDataManater::Instance().ActivityFinishedChests = {2};
    Income(3000);
    struct Refusal {
        int point;
        const char* logged;
    };
    const Refusal refusals[] = {
        {3, "当前任务进度未达到，无法领取"},
        {2, "当前任务奖励已领取，无法重复领取"},
        // Point 1 takes no tap at all.
        {1, ""},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.point);
        // The log is emptied for each case, so a line left by an earlier refusal cannot satisfy
        // the next check.
        world.Log().Clear();
        TapPoint(r.point);
        // An empty expected text marks the tap that must leave no trace at all, not even the line
        // that names the tapped point.
        if (*r.logged) {
            EXPECT_TRUE(world.Log().Contains("点击了第" + std::to_string(r.point) + "个任务点"));
            EXPECT_TRUE(world.Log().Contains(r.logged));
        } else {
            // This is the tail of the line every accepted tap logs, so its absence shows that the
            // tap never reached the handler.
            EXPECT_FALSE(world.Log().Contains("任务点"));
        }
        EXPECT_TRUE(Sent("706e").empty());
        EXPECT_TRUE(hud->showAwardList.empty());
    }
}

TEST_F(MainPage, ALongPressShowsWhatThePointPaysInTheHudsLanguageAndClaimsNothing) {
    ASSERT_NE(OpenMain(), nullptr);
    Income(20000);
    struct Info {
        int point;
        const char* icon;
        const char* num;
    };
    const Info infos[] = {
        {2, "hddc_icon_02_zuanshi", "x50"},
        {3, "hddc_icon_02_baoxiang01", "x1"},
        {4, "icon_ty_zs", "x1"},
        {5, "hddc_icon_02_kapai", "x2"},
    };
    for (const Info& i : infos) {
        SCOPED_TRACE(i.point);
        // The hold is split around the limit: after 0.9 s nothing may show, and after 1.15 s in
        // total the popup must be open.
        PressOn(i.point).OnPointerDown(engine::PointerEventData{});
        world.Seconds(0.9);
        EXPECT_EQ(hud->limitgambletaskinfo.Get(), nullptr) << "before the hold time";
        world.Seconds(0.25);
        // The release that ends the long press is no tap.
        PressOn(i.point).OnPointerUp(engine::PointerEventData{});
        PressOn(i.point).OnPointerClick(engine::PointerEventData{});
        world.Step();
        UILimitGambleTaskInfo* popup = hud->limitgambletaskinfo.Get();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(SpriteOf(popup->itemImg), i.icon);
        EXPECT_EQ(TextOf(popup->itemNumTxt), i.num);
        // The 11th and 12th cells for English.
        EXPECT_EQ(TextOf(popup->itemNameTxt), "Point " + std::to_string(i.point));
        EXPECT_EQ(TextOf(popup->itemInfoTxt), "About point " + std::to_string(i.point));
        // The popup is closed in each round, because the next one starts by checking that none is
        // open before its hold time is over.
        popup->closeBtn->onClick.Invoke();
        world.Step();
        EXPECT_EQ(hud->limitgambletaskinfo.Get(), nullptr);
    }
    // All four points were reached and a tap on any of them would have claimed, so an empty list
    // shows that the clicks after the long presses were ignored.
    EXPECT_TRUE(Sent("706e").empty());
    // Point 1 takes no long press.
    HoldPoint(1, 2);
    // Two seconds is far beyond the hold time, so it is the point that refuses and not a press
    // that was too short.
    EXPECT_EQ(hud->limitgambletaskinfo.Get(), nullptr);
}

TEST_F(MainPage, ThePopupOfAPointThatPaysNoCardsOrNothingLogsAndKeepsItsTemplate) {
    // The second row is point 2. Its diamonds become 0 and its card award a count of 0, which
    // leaves it nothing to show. The tables are installed before the page opens because the points
    // are built from them.
    points[1].zuan = "0";
    points[1].card = "3#0";
    InstallTables();
    ASSERT_NE(OpenMain(), nullptr);
    struct Case {
        const RowData* row;
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, "Error! ServiceUpManage.instance.ShowItemInfo is null"},
        {Point(2).itemData, "Error! curSpriteName is null"},
        {Point(1).itemData, "Error! curSpriteName is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        world.Log().Clear();
        // The popup takes its row from the HUD's shared ShowItemInfo, so it has to be set before
        // the action that opens it. Setting it directly reaches cases that a press cannot, such as
        // no row at all.
        hud->ShowItemInfo = c.row;
        hud->LimitGambleAction("TaskGridIsClickBtn");
        world.Step();
        UILimitGambleTaskInfo* popup = hud->limitgambletaskinfo.Get();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(world.Log().Contains(c.logged));
        // The popup still opens in every case, but it stops before filling anything, so the name
        // stays as empty as the picture.
        EXPECT_EQ(SpriteOf(popup->itemImg), "");
        EXPECT_EQ(TextOf(popup->itemNameTxt), "");
        // The popup's object is destroyed directly, and the step lets the removal take effect
        // before the next case asks for a new one.
        engine::SceneObject::Destroy(&popup->gameObject());
        world.Step();
    }
}

TEST_F(MainPage, TheCountdownShowsDaysAndAtLeastOneHour) {
    struct Case {
        std::chrono::milliseconds left;
        const char* shown;
    };
    using namespace std::chrono;
    // Days are whole days and hours are what remains, raised to 1 when it would be 0. So 48 h 30
    // min shows 2d 1h and not 2d 0h, and 20 minutes shows 0d 1h. The spare minutes keep the hour
    // from changing while the page opens.
    const Case cases[] = {
        {hours(48) + minutes(30), "Ends in 2d 1h"},
        {hours(5) + minutes(10), "Ends in 0d 5h"},
        {hours(3 * 24 + 7) + minutes(10), "Ends in 3d 7h"},
        {minutes(20), "Ends in 0d 1h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The closing time is moved before the page opens, and the page is closed after each case,
        // since the opener does nothing while one is already open.
        CloseIn(c.left);
        UILimitGamble* page = OpenMain();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(TextOf(page->overtimeTxt), c.shown);
        page->CloseView();
        world.Step();
    }
}

TEST_F(MainPage, IncomeAndOwnRankTexts) {
    struct Case {
        int64_t income;
        const char* shown;
    };
    // A single digit above zero gets a leading zero, so 5 becomes "05", while 0 stays as it is.
    // Commas start at four digits: 999 has none and 1234 becomes "1,234".
    const Case cases[] = {{0, "0"}, {5, "05"}, {999, "999"}, {1234, "1,234"}, {1234567, "1,234,567"}};
    ASSERT_NE(OpenMain(), nullptr);
    for (const Case& c : cases) {
        Income(c.income);
        EXPECT_EQ(TextOf(hud->limitgamble->earningTxt), c.shown) << c.income;
    }
    // The formatter is called directly for a negative amount. The sign stays in front and is not
    // counted among the groups of three.
    EXPECT_EQ(UILimitGamble::EarningText(-1500), "-1,500");

    struct Rank {
        const char* record;
        const char* shown;
    };
    // The rank may come as a number or as text and reads the same. A missing rank and an empty one
    // both count as not ranked.
    const Rank ranks[] = {
        {R"({})", "My rank: Not ranked"},
        {R"({"r": "", "n": "Ann"})", "My rank: Not ranked"},
        {R"({"r": 12, "n": "Ann"})", "My rank: No. 12"},
        {R"({"r": "3"})", "My rank: No. 3"},
    };
    for (const Rank& r : ranks) {
        SCOPED_TRACE(r.record);
        // The page is closed first so that the opener builds a new one, whose rank text is then
        // drawn from the record set here.
        hud->limitgamble->CloseView();
        world.Step();
        GlobalDataManater::Instance().ActivityMyRankData = GlobalDataManater::Json::parse(r.record);
        ASSERT_NE(OpenMain(), nullptr);
        EXPECT_EQ(TextOf(hud->limitgamble->rankTxt), r.shown);
    }
}

TEST_F(MainPage, GiftCellsShowBoughtForTheirOwnIdOrForTheVipOffer) {
    ASSERT_NE(OpenMain(), nullptr);
    struct Case {
        const char* what;
        // No value means that no list has come from the server yet, which is kept apart from a
        // list that came and is empty. Neither marks a cell.
        std::optional<std::vector<int>> bought;
        std::vector<bool> shownBought;
    };
    // A cell is bought if the list holds its own id or 309. Ids of no cell, such as 1, change
    // nothing. The last case follows one with every cell marked, so it also shows that the marks
    // are taken back.
    const Case cases[] = {
        {"no list yet", std::nullopt, {false, false, false}},
        {"gift 302", std::vector<int>{302}, {false, true, false}},
        {"another pack", std::vector<int>{1, 303}, {false, false, true}},
        {"the VIP offer only", std::vector<int>{309}, {true, true, true}},
        {"nothing", std::vector<int>{}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalDataManater::Instance().ShopBuyList = c.bought;
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_GetActivityShopData);
        world.Step();
        std::vector<bool> marks, buttons;
        for (UILimitGambleShopGrid* g : Gifts()) {
            marks.push_back(Shown(g->IsBuyImg));
            // The buy button is recorded inverted: a hidden button counts as bought. Both lists
            // can then be held against the same expected values.
            buttons.push_back(!Shown(g->buyBtn));
        }
        EXPECT_EQ(marks, c.shownBought);
        EXPECT_EQ(buttons, c.shownBought);
    }
}

TEST_F(MainPage, TheArrowSwingsAndShowsWhileTheTrackCanScrollRight) {
    UILimitGamble* page = OpenMain();
    ASSERT_NE(page, nullptr);
    world.Step();
    EXPECT_TRUE(page->showArrowImg);
    EXPECT_TRUE(Shown(page->arrowImg));
    // Back and forth over 6 units, 0.3 s each way.
    float lowest = 1e9f, highest = -1e9f;
    // The bounds start far outside the track, so the first sample replaces both. The steps have to
    // cover both ends of the swing, or the measured width would fall short of 6.
    for (int i = 0; i < 40; ++i) {
        world.Step();
        const float x = page->arrowImg->transform().LocalPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(highest - lowest, 6, 0.5f);
    // A position of 1 is the right end of the track, where nothing is left to scroll to. Moving
    // back to the middle must bring the arrow back.
    page->scroll->SetHorizontalNormalizedPosition(1);
    world.Step();
    EXPECT_FALSE(page->showArrowImg);
    EXPECT_FALSE(Shown(page->arrowImg));
    page->scroll->SetHorizontalNormalizedPosition(0.5f);
    world.Step();
    EXPECT_TRUE(Shown(page->arrowImg));
}

TEST_F(MainPage, TheReturnButtonSendsThePreviousMapAndTheCloseButtonFreesThePageArea) {
    UILimitGamble* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // With no previous map there is nowhere to return to, so the click only logs and sends
    // nothing. Once the id is set, the same button sends it.
    GlobalDataManater::Instance().PrevMapId = "";
    page->ReturnNormalSceneBtn->onClick.Invoke();
    EXPECT_TRUE(world.Log().Contains("Error! GlobalDataManater.Instance.PrevMapId is null"));
    EXPECT_TRUE(Sent("702d").empty());
    GlobalDataManater::Instance().PrevMapId = "1";
    page->ReturnNormalSceneBtn->onClick.Invoke();
    EXPECT_EQ(Sent("702d"), (Requests{{"702d", "1"}}));

    // The counter is read after the two return clicks, so the difference of one belongs to the
    // close button alone.
    const int clicks = Clicks();
    page->closeBtn->onClick.Invoke();
    world.Step();
    EXPECT_EQ(hud->limitgamble.Get(), nullptr);
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_EQ(Clicks(), clicks + 1);
    // The income message no longer reaches it, and the page can open again.
    Income(100);
    // Opening again also proves that closing cleared the HUD's reference, since a page still held
    // there would make the opener do nothing.
    ASSERT_NE(OpenMain(), nullptr);
}

TEST_F(MainPage, WithoutACurrentActivityThePageStaysEmptyAndLogsWhy) {
    // The activity has to be unset before opening, because the page looks up its groups and sends
    // the ranking request while it opens.
    hud->curActivity = -1;
    UILimitGamble* page = OpenMain();
    ASSERT_NE(page, nullptr);
    for (const char* line : {"Error! curActivity is null", "Error! SendGetRankDataMessage isWrong because curActivity is null",
                             "Error! taskExcelList is null", "Error! taskObjList is null"})
        EXPECT_TRUE(world.Log().Contains(line)) << line;
    EXPECT_TRUE(Sent("706f").empty());
    EXPECT_EQ(page->topContent->transform().ChildCount(), 0);
    EXPECT_EQ(page->bottomContent->transform().ChildCount(), 0);
    // The income message still reaches this page, so an update has to cope with a track that has
    // no points.
    Income(5000);
    page->closeBtn->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Pages(), 0);
}

// There is no SetUp here, because the test itself starts the pages and names the cell blueprints
// they have to do without.
struct MainPageWithoutCells : ActivityPagesTest {};

TEST_F(MainPageWithoutCells, PointsOrGiftsThatCannotBeMadeAreLoggedAndThePageStillOpens) {
    StartPages({"Blueprints/UILimitGambleTaskGrid.blueprint", "Blueprints/UILimitGambleShopGrid.blueprint"});
    UILimitGamble* page = OpenMain();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(world.Log().Contains("Error! TaskItem Instantiate Is Wrong"));
    EXPECT_TRUE(world.Log().Contains("Error! ItemGrid Is Null"));
    EXPECT_TRUE(page->taskObjList.empty());
    // The total is set and announced by hand, in the same order as the helper of the other
    // fixture, which this one does not have.
    GlobalDataManater::Instance().ActivityTotalIncome = 3000;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("income")});
    world.Step();
    // The income text does not depend on the points or the gifts, so it is still updated when
    // neither could be made.
    EXPECT_EQ(TextOf(page->earningTxt), "3,000");
}
