/*
 * Drives the HUD through the message bus and checks what each message leaves behind: HUD fields,
 * the shared player and map data, and log lines. A test prepares the pages and totals, fires one
 * message, then reads the results, so a page must be open or closed before its message goes out.
 * GlobalDataManater is a singleton and the log gathers lines, so tables that loop over cases take
 * a fresh baseline or clear the log where an earlier round could show through. Only the card
 * record parser is tested without a HUD.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "facilities/EverydayFinancialBalance.h"
#include "facilities/GoodsProperty.h"
#include "production/Drag.h"
#include "production/OrderInterface.h"
#include "production/ProductionInterface.h"
#include "production/WarehouseInterface.h"
#include "shop/AndroidSettingPlanePage.h"
#include "shop/SpecialShopInterface.h"
#include "staff/CardData.h"
#include "support/BusRecorder.h"
#include "tasks/EveryDataTaskPane.h"
#include "tasks/EventManager.h"
#include "tasks/MainTaskPane.h"
#include "tasks/PromptDialogBox.h"
#include "tasks/TaskManagement.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using Json = nlohmann::ordered_json;

// Each argument keeps its exact type inside std::any. Text therefore has to be wrapped in
// std::string by the caller, because a bare literal would be stored as const char*, and 50.0 is
// stored as a double where 50 would be an int.
void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

// A HUD past its first frame, and the pages its answers go to, opened or closed at will.
struct Hub : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    // Kept beside the HUD because the prompt dialog hangs off the event manager: OpenPages and the
    // sponsor test reach it through this pointer, which has to be the same object as
    // hud->eventManager.
    EventManager* events = nullptr;

    void SetUp() override {
        hud = &MakeHud();
        world.Step();
        events = &engine::SceneObject::Create("EventManager").AddComponent<EventManager>();
        hud->eventManager = events;
    }

    // Every call makes a new scene object, even for a name already used, and returns its
    // component. Nothing here destroys the older ones.
    template <class T>
    T* Page(const char* name) {
        return &engine::SceneObject::Create(name).AddComponent<T>();
    }

    // Closing only resets the references by which pages are found; the scene objects live on.
    // Opening again builds a new set, so anything attached to a page, such as a label, must be set
    // after this call.
    void OpenPages(bool open) {
        if (!open) {
            hud->androidSettingPlanePage.Reset();
            hud->goodsProperty.Reset();
            hud->curOrderInterface.Reset();
            hud->warehouseInterface.Reset();
            hud->specialShopInterface.Reset();
            hud->taskManagement.Reset();
            events->promptDialogBoxScr.Reset();
            return;
        }
        hud->androidSettingPlanePage = Page<AndroidSettingPlanePage>("settings");
        // The production page has no reference of its own on the HUD: it hangs off the goods
        // panel, so resetting goodsProperty closes both. The two task panes hang off
        // taskManagement in the same way.
        auto* panel = Page<GoodsProperty>("panel");
        auto* production = Page<ProductionInterface>("production");
        production->CurDrag = Page<Drag>("tile");
        panel->CurProductionInterface = production;
        hud->goodsProperty = panel;
        hud->curOrderInterface = Page<OrderInterface>("orders");
        hud->warehouseInterface = Page<WarehouseInterface>("warehouse");
        hud->specialShopInterface = Page<SpecialShopInterface>("market");
        auto* tasks = Page<TaskManagement>("tasks");
        tasks->mainTaskPane = Page<MainTaskPane>("main tasks");
        tasks->everyDataTaskPane = Page<EveryDataTaskPane>("daily tasks");
        hud->taskManagement = tasks;
        events->promptDialogBoxScr = Page<PromptDialogBox>("offer");
    }
};

}  // namespace

// Each answered id goes to its page when that page is open and is dropped (with a line that
// says so) when it is not; the held request's answer goes nowhere else.
TEST_F(Hub, ServerAnswersAreRoutedByTheirIdToTheOpenPage) {
    // One row is one answer id together with the request held when it arrives. The three "7026"
    // rows show why both matter: held as "7026" it is only cleared, while with nothing held, or
    // with "7051" held, the same id goes to the main-task pane and the held value stays as it was.
    struct Case {
        const char* id;
        const char* held;
        const char* logged;     // nullptr: no line of its own; "+" first: only with the page open
        const char* page;       // the page the answer goes to; nullptr: none
        const char* notLogged;  // a line of another route that must not appear
        const char* heldAfter;
        int addIds;
    } cases[] = {
        {"702a", "702a", "socket:702a   成功!", "PromptDialogBox", nullptr, "", 0},
        {"7069", "7069", "socket:7069   成功!", "PromptDialogBox", nullptr, "", 0},
        // The vault's held "7026" is only cleared; the main-task pane never sees it.
        {"7026", "7026", "socket:7026   成功!", nullptr, "主线任务成功返回", "", 0},
        {"7026", "", "+1111111111111111111主线任务成功返回   当前剩余数目：0", "MainTaskPane", nullptr, "", 0},
        {"7026", "7051", "+1111111111111111111主线任务成功返回   当前剩余数目：0", "MainTaskPane", "socket:7026", "7051", 0},
        {"7009", "", nullptr, "AndroidSettingPlanePage", nullptr, "", 0},
        {"7045", "", "socket:7045   成功!", "ProductionInterface", nullptr, "", 1},
        {"7044", "", "socket:7044   成功!", "ProductionInterface", nullptr, "", 1},
        {"7046", "", "socket:7046   成功!", "ProductionInterface", nullptr, "", 0},
        {"7047", "", "socket:7047   成功!", "ProductionInterface", nullptr, "", 1},
        {"7048", "", "socket:7048   成功!", nullptr, nullptr, "", 1},
        {"7049", "", "socket:7049   成功!", "OrderInterface", nullptr, "", 0},
        {"704a", "", "socket:704a   结束等待时间成功!", "OrderInterface", nullptr, "", 0},
        {"704b", "", "socket:704b   运输成功!", "OrderInterface", nullptr, "", 0},
        {"7043", "", "socket:7043   出售成功!", "WarehouseInterface", nullptr, "", 0},
        {"703d", "", "1111111111111111111阿尔卑斯市场刷新返回", "SpecialShopInterface", nullptr, "", 0},
        {"703e", "", nullptr, "SpecialShopInterface", nullptr, "", 0},
        {"7030", "", "1111111111111111111每日任务成功返回", "EveryDataTaskPane", nullptr, "", 0},
        {"7031", "", "1111111111111111111每日任务领取活跃奖励成功返回", "EveryDataTaskPane", nullptr, "", 0},
        {"7777", "702b", nullptr, nullptr, "socket:", "702b", 0},
        {"null", "", nullptr, nullptr, "socket:", "", 0},
    };
    for (const Case& c : cases) {
        // Each row runs with its page open and then closed, so both the delivery and the
        // dropped-answer line are checked from the same data.
        for (bool open : {true, false}) {
            SCOPED_TRACE(std::string(c.id) + " held '" + c.held + "' " + (open ? "open" : "closed"));
            OpenPages(open);
            // The held id is set anew in every round because the answer may clear it: a row
            // holding "702a" ends with an empty string, and its second round would otherwise start
            // with nothing held.
            hud->SetResendSendSaveData(c.held, "1", "");
            // The counter lives in the singleton and carries on from row to row, so only its
            // change can be checked, not its value.
            const int addId = GlobalDataManater::Instance().addId;
            world.Log().Clear();
            Fire(GameEvents::Msg_ServerReturn, {std::string(c.id)});
            // The leading "+" is a mark for this table and not part of the log text, so the search
            // starts one character later. Such a line must appear with the page open and be absent
            // with it closed.
            if (c.logged && c.logged[0] == '+')
                EXPECT_EQ(world.Log().Contains(c.logged + 1), open);
            else if (c.logged)
                EXPECT_TRUE(world.Log().Contains(c.logged));
            if (c.notLogged) EXPECT_FALSE(world.Log().Contains(c.notLogged));
            // The text stops before the page name. Rows with a page add the name to it, while rows
            // without one search for the bare prefix, so a complaint about any page at all fails
            // them.
            const std::string noPage = std::string("Msg_ServerReturn ") + c.id + " has no page ";
            if (c.page)
                EXPECT_EQ(world.Log().Contains(noPage + c.page), !open);
            else
                EXPECT_FALSE(world.Log().Contains(noPage));
            // An answer clears the held request only when the ids match, so "7777" leaves "702b"
            // in place.
            EXPECT_EQ(hud->GetSendSaceData(), c.heldAfter);
            // A page's answer advances the counter only where the page is open to take it.
            EXPECT_EQ(GlobalDataManater::Instance().addId, addId + (open || !c.page ? c.addIds : 0));
        }
    }
}

TEST_F(Hub, AValueUpdateTakesTheTotalsAndPutsBackWhatIsAboutToFlyIn) {
    // The total lies beyond a 32-bit int and has a fraction, so a narrower type would show up in
    // the exact comparison below. Both amounts are multiples of a quarter, which a double holds
    // exactly: 5000000000.5 - 1000.25 = 4999999000.25.
    Map().CashNum = 5000000000.5;
    Map().OxygenNum = 12;
    GlobalDataManater::Instance().m_diamondNum = 300;
    hud->CurAddGreenBackVal = 1000.25;
    hud->CurAddDiamondVal = 0.5;  // below one diamond: nothing put back
    Fire(GameEvents::Msg_updateMapValue, {std::string()});
    EXPECT_EQ(hud->curGreenBackSum, 5000000000.5 - 1000.25);
    EXPECT_EQ(hud->curDiamondSum, 300);
    EXPECT_EQ(hud->curOxygenVal, 12);

    // Free diamonds: the card bonus of value type 4 on a base of 0.
    worldtest::Tables()
        .Row("SceneEffect", "e1", {{"type", "4"}, {"param", "1"}, {"area_limit_type", "0"}, {"area_limit_param", ""},
                                   {"scene_limit_param", ""}})
        .Row("SceneEffect", "e2", {{"type", "5"}, {"param", "1"}, {"area_limit_type", "0"}, {"area_limit_param", ""},
                                   {"scene_limit_param", ""}})
        .Install();
    // The container is optional and must be created before the next lines index into it. Only e1
    // has type 4, so its 25.7 counts as 25 whole diamonds and the 1000 of e2 is left out: 300 - 25
    // = 275.
    GlobalDataManater::Instance().CardValueDatas.emplace();
    (*GlobalDataManater::Instance().CardValueDatas)["e1"] = 25.7f;
    (*GlobalDataManater::Instance().CardValueDatas)["e2"] = 1000;
    hud->CurAddGreenBackVal = 0;
    Fire(GameEvents::Msg_updateMapValue, {std::string("7039")});
    EXPECT_EQ(hud->CurAddDiamondVal, 25);
    EXPECT_EQ(hud->curDiamondSum, 275);
    EXPECT_EQ(hud->curGreenBackSum, 5000000000.5);

    // A page that is not open: its amount is not taken, the rest goes on.
    hud->CurAddDiamondVal = 0;
    world.Log().Clear();
    Fire(GameEvents::Msg_updateMapValue, {std::string("7029")});
    EXPECT_TRUE(world.Log().Contains("Msg_updateMapValue 7029 has no page OfflineEarnings"));
    EXPECT_EQ(hud->curGreenBackSum, 5000000000.5);
}

TEST_F(Hub, TheSponsorsValueUpdateTakesTheInvestmentShown) {
    OpenPages(true);
    // The amount travels through the label: the income message writes 4500 into it as text, and
    // the later value update reads that text back as a number. With 10000 in cash the sum shown is
    // 10000 - 4500 = 5500.
    auto& label = engine::SceneObject::Create("investment").AddComponent<engine::Text>();
    events->promptDialogBoxScr->investmentText = &label;
    Fire(GameEvents::Msg_sponsorIncomeSuccess, {4500});
    EXPECT_EQ(label.text, "4500");
    Map().CashNum = 10000;
    Fire(GameEvents::Msg_updateMapValue, {std::string("702b")});
    EXPECT_EQ(hud->CurAddGreenBackVal, 4500);
    EXPECT_EQ(hud->curGreenBackSum, 5500);
    label.text = "lots";  // not a number: nothing flies in
    hud->CurAddGreenBackVal = 0;
    Fire(GameEvents::Msg_updateMapValue, {std::string("706a")});
    EXPECT_EQ(hud->CurAddGreenBackVal, 0);
    EXPECT_EQ(hud->curGreenBackSum, 10000);
}

TEST_F(Hub, CardMessagesUpdateTheCardDataAndABadTextChangesNothing) {
    auto& player = GlobalDataManater::Instance();
    player.CardLvData = std::vector<Json>{Json{{"i", "11"}, {"l", 1}, {"s", 1}}, Json{{"i", "12"}, {"l", 2}, {"s", 2}}};
    // The rows build on each other and must keep their order. The first replaces card 12 in place,
    // raising its level from 2 to 5, and the second appends card 13. The last four are cut short,
    // not an object, without an id, or empty, and must leave that state alone.
    struct Case {
        const char* text;
        std::vector<std::string> ids;  // CardLvData's ids afterwards
        const char* level12;           // "l" of card 12 afterwards
        bool logged;
    } cases[] = {
        {R"({"i":"12","l":5,"s":2})", {"11", "12"}, "5", false},
        {R"({"i":"13","l":1,"s":3})", {"11", "12", "13"}, "5", false},
        {R"({"i":"12","l":)", {"11", "12", "13"}, "5", true},
        {R"(["i","12"])", {"11", "12", "13"}, "5", true},
        {R"({"l":9})", {"11", "12", "13"}, "5", true},
        {"", {"11", "12", "13"}, "5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        world.Log().Clear();
        Fire(GameEvents::Msg_UpdateCardData, {std::string(c.text)});
        std::vector<std::string> ids;
        std::string level12;
        for (const Json& e : *player.CardLvData) {
            ids.push_back(e["i"].get<std::string>());
            // dump gives the JSON text of the value, so a level stored as the number 5 reads 5,
            // while one stored as a string would keep its quotes and fail.
            if (ids.back() == "12") level12 = e["l"].dump();
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(level12, c.level12);
        EXPECT_EQ(world.Log().Contains("a card record that is not a JSON object with an id is ignored"), c.logged);
        // A bad text has to be turned away by the card handling itself, not end as an exception
        // that the bus logs.
        EXPECT_FALSE(world.Log().Contains("fire error"));
    }

    player.CardData.emplace();
    (*player.CardData)["7"] = 1;
    // Counts are merged by card id and may be numbers or numeric text: card 7 goes from 1 to 4 and
    // card 8 is added with 3. The bad texts that follow, including a fraction, change neither
    // container.
    Fire(GameEvents::Msg_UpdateCardTatolData, {std::string(R"({"8":3,"7":"4"})")});
    EXPECT_EQ(*player.CardData->get("7"), 4);
    EXPECT_EQ(*player.CardData->get("8"), 3);
    ASSERT_TRUE(player.CrutCardData);
    EXPECT_EQ(player.CrutCardData->size(), 2u);
    for (const char* bad : {R"({"8":3.5})", R"({"8":"x"})", "{", "[1]"}) {
        SCOPED_TRACE(bad);
        world.Log().Clear();
        Fire(GameEvents::Msg_UpdateCardTatolData, {std::string(bad)});
        EXPECT_EQ(*player.CardData->get("8"), 3);
        EXPECT_EQ(player.CrutCardData->size(), 2u);
        EXPECT_TRUE(world.Log().Contains("ServiceUpManage: card counts"));
    }
    Fire(GameEvents::Msg_UpdateSingleCardData, {std::string("a03d"), std::string("9"), std::string("12")});
    EXPECT_EQ(*player.CardData->get("9"), 12);
    Fire(GameEvents::Msg_UpdateSingleCardData, {std::string("a03d"), std::string("9"), std::string("1.5")});
    EXPECT_EQ(*player.CardData->get("9"), 12);
    EXPECT_TRUE(world.Log().Contains("the count of card 9 is not a whole number: 1.5"));
}

// The id is the one required key; a missing level or order becomes "0". Numbers are turned into
// text, so 1203 and "1203" give the same id.
TEST(CardRecord, ReadsIdLevelAndOrderAsTextOrNumbers) {
    auto card = CardData::Parse(R"({"i": 1203, "l": "4", "s": 2})");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->id, "1203");
    EXPECT_EQ(card->level, "4");
    EXPECT_EQ(card->order, "2");
    auto bare = CardData::Parse(R"({"i": "7"})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->level, "0");
    EXPECT_EQ(bare->order, "0");
    for (const char* bad : {"", "{", "[]", "5", R"({"l": 1})"}) EXPECT_FALSE(CardData::Parse(bad)) << bad;
}

TEST_F(Hub, AnIncomeToastTakesTheFirstFadedSlotOrTheNextOne) {
    auto toast = [] { return engine::Ref<EverydayFinancialBalance>(&engine::SceneObject::Create("toast").AddComponent<EverydayFinancialBalance>()); };
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("101"), 50.0, 1});
    EXPECT_EQ(hud->curIndex, 1);

    auto second = toast();
    hud->eventDayAreaBalanceList = {toast(), second, toast()};
    hud->curIndex = 3;
    // This leaves a dead reference in the middle of the list. The next message drops it, taking
    // the list from three entries to two, and uses that slot without raising curIndex. The message
    // after that finds no dead slot, so curIndex goes from 3 to 4.
    engine::SceneObject::Destroy(&second->gameObject());
    world.Step();
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("101"), 50.0, 1});
    EXPECT_EQ(hud->curIndex, 3);  // a reused slot
    EXPECT_EQ(hud->eventDayAreaBalanceList.size(), 2u);
    for (const auto& t : hud->eventDayAreaBalanceList) EXPECT_TRUE(t);

    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("101"), 50.0, 1});
    EXPECT_EQ(hud->curIndex, 4);
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("101"), 50.0});  // no kind: an income all the same
    EXPECT_EQ(hud->curIndex, 5);
    ASSERT_TRUE(hud->eventDayAreaBalanceList.back());
    EXPECT_TRUE(hud->eventDayAreaBalanceList.back()->isRevenue);
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("101")});  // no amount: nothing
    EXPECT_EQ(hud->curIndex, 5);
}

TEST_F(Hub, ThePausedSecondsComeOffARunningBuffRoundedToWholeSeconds) {
    Map().ADDoubleBuffData = BuffData("1", 100.8f);
    // The buff's 100.8 seconds lose their fraction and become 100. The pause of 2.6 then takes off
    // 3, giving 97, where cutting its fraction would give 98.
    Fire(GameEvents::Msg_UpdateBuffer);
    EXPECT_EQ(hud->buffSecondTime, 100);
    EXPECT_TRUE(hud->isTimeRun);
    Fire(GameEvents::Msg_AppPauseTime, {2.6});
    EXPECT_EQ(hud->buffSecondTime, 97);
    Map().ADDoubleBuffData = BuffData("1", 0.5f);
    Fire(GameEvents::Msg_UpdateBuffer);
    EXPECT_FALSE(hud->isTimeRun);
    // With the countdown already stopped at 0, a pause of 30 seconds must not push it down to -30.
    Fire(GameEvents::Msg_AppPauseTime, {30.0});
    EXPECT_EQ(hud->buffSecondTime, 0);
    Map().ADDoubleBuffData = BuffData("0", 50);  // no buff: nothing changes
    Fire(GameEvents::Msg_UpdateBuffer);
    EXPECT_EQ(hud->buffSecondTime, 0);
}

// Seconds past the range of an int (a push's or a map record's expiry) count down from the
// int's end: the countdown is clamped, never undefined, and a clamp is logged once.
TEST_F(Hub, BuffSecondsBeyondAnIntClampToItsEnds) {
    struct Case {
        const char* seconds;
        int expected;
        bool runs;
    } cases[] = {
        {"99999999999", INT32_MAX, true},
        {"9000000000000000000", INT32_MAX, true},
        {"-99999999999", INT32_MIN, false},
        {"2147483647", INT32_MAX, true},
        {"1800", 1800, true},
    };
    const std::string map = GlobalDataManater::Instance().CurMapId();
    Map();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // No row expects -7, so an update that leaves the field untouched cannot pass on the value
        // of the row before.
        hud->buffSecondTime = -7;
        GlobalDataManater::Instance().UpdateBuffer({"a029", "0", map, "1", c.seconds});
        EXPECT_EQ(hud->buffSecondTime, c.expected);
        EXPECT_EQ(hud->isTimeRun, c.runs);
    }
    // Three rows are clamped, yet one line is expected for them all, which is why the log is not
    // cleared inside the loop. 2147483647 is itself the int's upper end and needs no clamp.
    EXPECT_EQ(world.Log().Count("number out of range at buff seconds"), 1u);
}

TEST_F(Hub, TheHubNeverConsumesAndSurvivesBadMessages) {
    // The recorder is created after the HUD. A count of 1 for each message shows that the hub
    // handled it and still let it go on to other listeners.
    testsupport::BusRecorder after({GameEvents::Msg_ServerReturn, GameEvents::Msg_updateMapValue, GameEvents::Msg_UpdateCard});
    Fire(GameEvents::Msg_ServerReturn, {std::string("7048")});
    Fire(GameEvents::Msg_updateMapValue, {std::string("7039")});
    EXPECT_EQ(after.Count(GameEvents::Msg_ServerReturn), 1u);
    EXPECT_EQ(after.Count(GameEvents::Msg_updateMapValue), 1u);

    world.Log().Clear();
    // Called directly instead of through the bus, to check that an unknown message name is refused
    // with false and a log line.
    EXPECT_FALSE(hud->OnMsgHandler("Msg_NotOurs", {}));
    EXPECT_TRUE(world.Log().Contains("Error! cur GameEvent is wrong!"));
    // An argument of the wrong type is the sender's fault: the bus logs it and goes on.
    Fire(GameEvents::Msg_UpdateCard, {3.5});
    EXPECT_TRUE(world.Log().Contains("fire error:"));
    Fire(GameEvents::Msg_ServerReturn, {});
    // The log has not been cleared since the wrong-typed argument, so the two entries are that one
    // and the answer sent without an id.
    EXPECT_EQ(world.Log().Count("fire error:"), 2u);
    for (const char* quiet : {GameEvents::Msg_ClamOfflineReward, GameEvents::Msg_FinishSubAchieve}) {
        world.Log().Clear();
        Fire(quiet);
        EXPECT_EQ(world.Log().Entries().size(), 0u) << quiet;
    }
}
