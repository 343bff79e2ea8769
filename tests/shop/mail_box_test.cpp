// The mail box over its shipped templates on a map's HUD, with reward rows the test writes:
// the list's order and marks, the days text, reading ("7080"), claiming one mail ("7081") with
// its popup, claim all ("7083") into the award popup, delete all ("7084"), and the failures
// it survives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/UIGetItem.h"
#include "shop/AndroidSettingPlanePage.h"
#include "shop/MailState.h"
#include "shop/UIMail.h"
#include "shop/UIMailContent.h"
#include "shop/UIMailGrid.h"
#include "shop/UiMailSuccessReceive.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using MailJson = nlohmann::ordered_json;
using MailIds = std::vector<std::string>;

// The server time the fixture installs. Mail() dates a mail ten seconds earlier by default, so
// such a mail counts as one started day.
constexpr int64_t kMailNow = 500000000;
constexpr int kNew = static_cast<int>(MailState::New);
constexpr int kReaded = static_cast<int>(MailState::Readed);
constexpr int kAccepted = static_cast<int>(MailState::Accepted);

const char* const kMailTemplates[] = {"Blueprints/UIMail.blueprint",          "Blueprints/UIMailGrid.blueprint",
                                      "Blueprints/UIMailContent.blueprint",   "Blueprints/UIMailContentAwardGrid.blueprint",
                                      "Blueprints/UiMailSuccessReceive.blueprint", "Blueprints/UIGetItem.blueprint",
                                      "Blueprints/UIGetItemGrid.blueprint"};

struct MailBoxTest : hudtest::HudPagesTest {
    void SetUp() override { StartMailBox({}); }

    // Names in leaveOut must match kMailTemplates letter for letter; a template left out gets no
    // file, which is how a test makes its creation fail. The files have to be complete before
    // Start, while the reward rows and the server time go in after it and before a test opens the
    // box.
    void StartMailBox(const std::vector<std::string>& leaveOut) {
        assettest::Files files;
        for (const char* t : kMailTemplates)
            if (std::find(leaveOut.begin(), leaveOut.end(), t) == leaveOut.end()) files[t] = testsupport::ShippedContent(t);
        // The gold icon is the shop's; the test gives it.
        files["Atlas/ui_goods.atlas"] = testsupport::ShippedContent("Atlas/ui_goods.atlas");
        // The sprite has to carry this exact name, because the claim test reads the gold entry
        // back as "exchangemall_store_icon_gold_01 x5".
        hudtest::AddAtlasSprites(files, R"([{"name": "exchangemall_store_icon_gold_01", "size": [128, 128]}])");
        Start(files);
        // A card field is a flat list of id and count pairs joined by "#": "101#1#102#5" is one of
        // card 101 and five of card 102. A "0" in a field gives no entry, so row 4 rewards
        // nothing, and row 3 fills all four fields.
        worldtest::Tables()
            .Row("EmailReward", "1", {{"zuan", "10"}, {"gold", "0"}, {"card", "101#2"}, {"box", "0"}})
            .Row("EmailReward", "2", {{"zuan", "20"}, {"gold", "0"}, {"card", "101#1#102#5"}, {"box", "3"}})
            .Row("EmailReward", "3", {{"zuan", "10"}, {"gold", "5"}, {"card", "101#2"}, {"box", "3"}})
            .Row("EmailReward", "4", {{"zuan", "0"}, {"gold", "0"}, {"card", "0"}, {"box", "0"}})
            .Row("CardFront", "101", {{"package_small_card_picture", "qw2_zjm_icon_001_meichao"}})
            .Row("CardFront", "102", {{"package_small_card_picture", "zjm_card"}})
            .Row("UILanguage", "1", {{"name", "daysTex"}, {"English", " days"}})
            .Install();
        GlobalDataManater::Instance().UpdateServerTime(kMailNow);
        world.Step();
    }

    // Builds a mail as the server sends it, with the state and the send time as strings, so a
    // test's mails pass through the same parsing as real ones. A reward of "0" means the mail has
    // none.
    static MailJson Mail(const std::string& id, const std::string& reward, int state, int64_t sent = kMailNow - 10) {
        return {{"i", id}, {"r", reward}, {"t", "Title " + id}, {"c", "Text " + id}, {"s", std::to_string(state)}, {"n", std::to_string(sent)}};
    }
    // Replaces the whole list. A page that is already open is redrawn by firing Msg_UpdateMail
    // afterwards, so tests that change the mails under an open box do both.
    static void Mails(const std::vector<MailJson>& mails) {
        MailJson list = MailJson::array();
        for (const auto& m : mails) list.push_back(m);
        GlobalDataManater::Instance().InitMailData(list);
    }
    // Reads the ids from the player's record and not from the page, so a test can tell a change of
    // data from a change of display.
    static MailIds ListIds() {
        MailIds out;
        for (const MailData& m : *GlobalDataManater::Instance().MailList) out.push_back(m.Id);
        return out;
    }
    // An id that is not in the list gives -1, which equals none of the states compared here, so a
    // lost mail fails the check instead of passing as unchanged.
    static int StateOf(const std::string& id) {
        for (const MailData& m : *GlobalDataManater::Instance().MailList)
            if (m.Id == id) return m.State;
        return -1;
    }

    // The step gives the new page a frame before anyone looks at it. The result is null when the
    // page could not be made, so callers assert on it first.
    UIMail* OpenBox() {
        hud->MailOpen();
        world.Step();
        return hud->mail.Get();
    }
    // Takes in the hidden grids too, since the page keeps them for reuse; the size therefore tells
    // how many were made, not how many mails are listed.
    static std::vector<UIMailGrid*> Grids(const UIMail& page) {
        std::vector<UIMailGrid*> out;
        for (const auto& g : *page.mailList) out.push_back(g.Get());
        return out;
    }
    // Keeps the page's own order and drops null references as well as inactive grids, so index 0
    // is the first mail the player sees.
    static std::vector<UIMailGrid*> ShownGrids(const UIMail& page) {
        std::vector<UIMailGrid*> out;
        for (UIMailGrid* g : Grids(page))
            if (g && g->gameObject().ActiveSelf()) out.push_back(g);
        return out;
    }
    static MailIds ShownIds(const UIMail& page) {
        MailIds out;
        for (UIMailGrid* g : ShownGrids(page)) out.push_back(g->mailData.Id);
        return out;
    }
    // An unset reference counts as off, so one call covers both "not there" and "switched off".
    static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o.Get()->ActiveSelf(); }
    // For a reference to a component the flag is read from the object that carries it. A reference
    // to the object itself picks the plain overload above.
    template <class T>
    static bool On(const engine::Ref<T>& c) {
        return c && c.Get()->gameObject().ActiveSelf();
    }

    // Clicks through the grid's own button, so the button's binding is tested too. The index
    // counts hidden grids as well, and at() throws on one past the end instead of reading beyond
    // the vector.
    UIMailContent* OpenMail(UIMail& page, size_t grid) {
        Grids(page).at(grid)->isClickBtn.Get()->onClick.Invoke();
        world.Step();
        return hud->mailContent.Get();
    }
    // An entry as "sprite xN".
    static std::vector<std::string> Entries(engine::Transform& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.ChildCount(); ++i) {
            // The image and the number are looked up by child name, which both the mail's content
            // list and the award popup use. An entry without a sprite reads "-", so it shows up in
            // the comparison.
            engine::Transform& e = *list.GetChild(i);
            engine::Image* img = e.Find("ItemImg")->gameObject().GetComponent<engine::Image>();
            out.push_back((img->sprite ? img->sprite->name : std::string("-")) + " " +
                          e.Find("ItemNum")->gameObject().GetComponent<engine::Text>()->text);
        }
        return out;
    }
    // The server's answer to a request, named by its id.
    void Answer(const std::string& requestHex, const std::string& head = "a081", const std::string& more = "") {
        // The request's id is written in hex but travels in decimal: "7081" is 0x7081, or 28801,
        // so the plain answer is "a081", a carriage return and "28801".
        std::string line = head + "\r" + std::to_string(std::stoi(requestHex, nullptr, 16));
        // The payload is a third field, added only when there is one, so a plain answer does not
        // end in an empty field.
        if (!more.empty()) line += "\r" + more;
        socket->HandleMsg(line);
        world.Step();
    }
    // Pages of that kind on the page layer.
    template <class T>
    int Count() const {
        // Looks at the component each page carries and not at its name, so it also finds two
        // popups of one kind where one was expected.
        int n = 0;
        for (int i = 0; i < Pages(); ++i) n += PageAt(i)->gameObject().GetComponent<T>() ? 1 : 0;
        return n;
    }
};

TEST_F(MailBoxTest, TheListShowsEachMailInTheSortedOrderWithItsEnvelope) {
    // Unclaimed rewards first, then new mails, then the rest.
    Mails({Mail("1", "0", kNew), Mail("2", "1", kAccepted), Mail("3", "1", kReaded), Mail("4", "0", kReaded), Mail("5", "1", kNew)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    // Mails 5 and 3 hold unclaimed rewards, 1 is new without one, and 2 and 4 are done with. The
    // new mail 5 leads the read mail 3 although it was sent in after it, so the input order alone
    // would not pass.
    EXPECT_EQ(ShownIds(*page), (MailIds{"5", "3", "1", "2", "4"}));
    std::vector<UIMailGrid*> grids = ShownGrids(*page);
    for (size_t i = 0; i < grids.size(); ++i) {
        SCOPED_TRACE(i);
        // The object's name follows the place in the list, counted from 1, while gridID below
        // follows the mail: the first grid is "mailGrid1" but has gridID 5.
        EXPECT_EQ(grids[i]->gameObject().Name(), "mailGrid" + std::to_string(i + 1));
        EXPECT_EQ(grids[i]->transform().Parent(), &page->content.Get()->transform());
        EXPECT_EQ(grids[i]->titleText.Get()->text, "Title " + grids[i]->mailData.Id);
        EXPECT_EQ(grids[i]->gridID, std::stoi(grids[i]->mailData.Id));
    }
    EXPECT_FALSE(On(page->noMailTips));
    EXPECT_FALSE(world.Log().Contains("Error!"));
}

TEST_F(MailBoxTest, EachStateShowsItsMarks) {
    struct Case {
        const char* name;
        MailJson mail;
        // In order these stand for readImage, readedImage, redPoint, CountDownTxt, rewardedImage
        // and accessoryRt. The red point, the days and the attachment go together: they show while
        // a mail is new or holds an unclaimed reward, and the claimed mark shows in the other
        // cases, even for a read mail that had no reward.
        bool unread, read, red, days, claimed, attachment;
    } cases[] = {
        {"new without reward", Mail("1", "0", kNew), true, false, true, true, false, true},
        {"new with reward", Mail("2", "1", kNew), true, false, true, true, false, true},
        {"read without reward", Mail("3", "0", kReaded), false, true, false, false, true, false},
        {"read with an unclaimed reward", Mail("4", "1", kReaded), false, true, true, true, false, true},
        {"claimed", Mail("5", "1", kAccepted), false, true, false, false, true, false},
        {"a reward id that is no number", Mail("6", "abc", kReaded), false, true, false, false, true, false},
    };
    UIMail* page = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mails({c.mail});
        // The same grid each time: nothing of the previous mail may stay on it.
        if (!page) page = OpenBox();
        else MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateMail);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(ShownGrids(*page).size(), 1u);
        UIMailGrid& g = *ShownGrids(*page)[0];
        EXPECT_EQ(On(g.readImage), c.unread);
        EXPECT_EQ(On(g.readedImage), c.read);
        EXPECT_EQ(On(g.redPoint), c.red);
        EXPECT_EQ(On(g.CountDownTxt), c.days);
        EXPECT_EQ(On(g.rewardedImage), c.claimed);
        EXPECT_EQ(On(g.accessoryRt), c.attachment);
    }
    // Six mails went through the page one after another, so a count of one shows that each redraw
    // reused the grid.
    EXPECT_EQ(Grids(*page).size(), 1u);
}

// A day counts as soon as it starts: for a time in the past the result is the whole days gone by
// plus one. 86399 seconds give 0 + 1, 86400 give 1 + 1, and three and a half days give 3 + 1. A
// send time of now or later gives 0.
TEST_F(MailBoxTest, TheDaysTextCountsStartedDays) {
    struct Case {
        const char* name;
        int64_t sentBefore;
        const char* text;
    } cases[] = {
        {"ten seconds ago", 10, "1 days"},
        {"just under a day", 86399, "1 days"},
        {"exactly a day ago", 86400, "2 days"},
        {"three and a half days ago", 3 * 86400 + 43200, "4 days"},
        {"now", 0, "0 days"},
        {"in the future", -500, "0 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // UpdateData is given no time and has to use the server clock itself, so each case dates
        // its mail from the clock's present reading and not from kMailNow.
        const int64_t now = GlobalDataManater::Instance().GetCurServerTimeStamp();
        EXPECT_EQ(std::to_string(UIMailGrid::DaysSince(now - c.sentBefore, now)) + " days", c.text);
        // A bare grid with just its days text wired keeps the case apart from the page and its
        // template. The word after the number comes from the "daysTex" row.
        UIMailGrid& grid = engine::SceneObject::Create("g", &canvas->transform()).AddComponent<UIMailGrid>();
        grid.CountDownTxt = &engine::SceneObject::Create("t", &grid.transform()).AddComponent<engine::Text>();
        MailData m;
        m.SetData(Mail("1", "0", kNew, now - c.sentBefore));
        grid.UpdateData(m);
        EXPECT_EQ(grid.CountDownTxt.Get()->text, c.text);
    }
}

TEST_F(MailBoxTest, AShorterListHidesTheGridsLeftAndAnEmptyOneShowsTheHint) {
    Mails({Mail("1", "0", kNew), Mail("2", "0", kNew), Mail("3", "0", kNew)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(ShownGrids(*page).size(), 3u);
    Mails({Mail("7", "0", kNew)});
    // Replacing the list does not go through the page, so this message is what makes it fill its
    // grids again.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateMail);
    world.Step();
    EXPECT_EQ(ShownIds(*page), (MailIds{"7"}));
    EXPECT_EQ(Grids(*page).size(), 3u) << "hidden, not destroyed";
    Mails({});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateMail);
    world.Step();
    EXPECT_TRUE(ShownGrids(*page).empty());
    EXPECT_EQ(Grids(*page).size(), 3u);
    EXPECT_TRUE(On(page->noMailTips));
    // More mails than ever: the grids are reused and one is added.
    Mails({Mail("1", "0", kNew), Mail("2", "0", kNew), Mail("3", "0", kNew), Mail("4", "0", kNew)});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateMail);
    world.Step();
    EXPECT_EQ(ShownGrids(*page).size(), 4u);
    EXPECT_EQ(Grids(*page).size(), 4u);
    EXPECT_FALSE(On(page->noMailTips));
}

TEST_F(MailBoxTest, ClosingANewMailTellsTheServerItWasRead) {
    Mails({Mail("41", "0", kNew), Mail("42", "0", kReaded)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    // Grid 0 is mail 41, because a new mail sorts ahead of one already read.
    UIMailContent* content = OpenMail(*page, 0);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->transform().Parent(), &hud->FunctionInterfaceTf.Get()->transform());
    // The title is wrapped in the page's own colour and size tags and the body follows on a new
    // line without them.
    EXPECT_EQ(content->contentTxt.Get()->text, "<Color=#4251b7><size=42>Title 41</size></color>\nText 41");
    EXPECT_FALSE(On(content->comfirmBtn)) << "no reward, no claim";
    content->closeBtn.Get()->onClick.Invoke();
    world.Step();
    EXPECT_FALSE(hud->mailContent);
    // Each request sent is a list that starts with its id; the mail's id is the one field after
    // it.
    EXPECT_EQ(Sent("7080"), (std::vector<MailIds>{{"7080", "41"}}));

    // The server's updated mail moves it to read, and the list shows it so.
    // (The line's fields are cut at blanks: the server's texts hold none.)
    MailJson read = Mail("41", "0", kReaded);
    read["t"] = "Read";
    read["c"] = "Seen";
    // This answer has the head "a080" and carries the whole mail, so the record and the open list
    // are both brought up to date from the one line.
    Answer("7080", "a080", read.dump());
    EXPECT_EQ(StateOf("41"), kReaded);
    EXPECT_TRUE(On(ShownGrids(*page)[0]->readedImage));
    EXPECT_EQ(ShownGrids(*page)[0]->titleText.Get()->text, "Read");

    // A mail already read sends nothing when closed.
    content = OpenMail(*page, 1);
    ASSERT_NE(content, nullptr);
    content->CloseView();
    world.Step();
    // The one request is still the one from closing mail 41; mail 42 added none.
    EXPECT_EQ(Sent("7080").size(), 1u);
}

TEST_F(MailBoxTest, TheServersTextsKeepOnlyTheirColourTags) {
    MailJson m = Mail("1", "0", kNew);
    // The size tag has to go while its text stays, and the colour tag has to survive with its
    // value.
    m["t"] = "<size=300>Big</size> <color=#ff0000>red</color>";
    m["c"] = "<b>bold</b> text";
    Mails({m});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ShownGrids(*page)[0]->titleText.Get()->text, "Big <color=#ff0000>red</color>");
    UIMailContent* content = OpenMail(*page, 0);
    ASSERT_NE(content, nullptr);
    // The page's own size tag is still there, so the server's title must be cleaned before it is
    // wrapped; cleaning the finished text would strip the heading's size as well.
    EXPECT_EQ(content->contentTxt.Get()->text, "<Color=#4251b7><size=42>Big <color=#ff0000>red</color></size></color>\nbold text");
}

TEST_F(MailBoxTest, AClaimShowsTheRewardsAndThePopupOfWhatCame) {
    Mails({Mail("51", "3", kReaded)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    UIMailContent* content = OpenMail(*page, 0);
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(On(content->comfirmBtn));
    EXPECT_FALSE(On(content->rewardedImage));
    // Reward row 3 in the order of display: diamonds, gold, cards, box. The box field holds "3"
    // but shows as x1, so that value is not a count.
    const std::vector<std::string> rewards = {"qw2_zjm_icon_001_zuanshi x10", "exchangemall_store_icon_gold_01 x5",
                                              "qw2_zjm_icon_001_meichao x2", "kp_icon_04_chuanqibaoxiang x1"};
    EXPECT_EQ(Entries(content->contentRt.Get()->transform()), rewards);

    content->comfirmBtn.Get()->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Sent("7081"), (std::vector<MailIds>{{"7081", "51"}}));
    EXPECT_TRUE(On(content->comfirmBtn)) << "nothing changes before the answer";
    EXPECT_EQ(Count<UiMailSuccessReceive>(), 0);

    Answer("7081");
    // The open page swaps its button for the claimed mark on the answer alone, even though the
    // mail's record still says read, as checked further down.
    EXPECT_FALSE(On(content->comfirmBtn));
    EXPECT_TRUE(On(content->rewardedImage));
    ASSERT_NE(content->scr.Get(), nullptr);
    UiMailSuccessReceive& popup = *content->scr.Get();
    EXPECT_EQ(popup.transform().Parent(), &hud->FunctionInterfaceTf.Get()->transform());
    std::vector<std::string> received;
    engine::Transform& list = popup.contentRt.Get()->transform();
    for (int i = 0; i < list.ChildCount(); ++i) {
        engine::Transform& e = *list.GetChild(i);
        // The popup's entries are read by position, image first and text second, and not by the
        // child names Entries() relies on.
        const auto& sprite = e.GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite;
        received.push_back((sprite ? sprite->name : std::string("-")) + " " + e.GetChild(1)->gameObject().GetComponent<engine::Text>()->text);
    }
    EXPECT_EQ(received, rewards);
    // The record waits for the server's mail update.
    EXPECT_EQ(StateOf("51"), kReaded);
    popup.closedBut.Get()->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Count<UiMailSuccessReceive>(), 0);
}

// Reward row 1 has diamonds and one kind of card, so the claimed mail still lists two entries. The
// mark here needs a real reward: a read mail without one shows no mark, although its grid in the
// list does.
TEST_F(MailBoxTest, AClaimedOrEmptyMailOffersNoClaim) {
    struct Case {
        const char* name;
        MailJson mail;
        bool claimShown, markShown;
        size_t entries;
    } cases[] = {
        {"claimed", Mail("1", "1", kAccepted), false, true, 2},
        {"no reward", Mail("2", "0", kReaded), false, false, 0},
        {"a reward id that is no number", Mail("3", "x1", kNew), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mails({c.mail});
        UIMail* page = OpenBox();
        ASSERT_NE(page, nullptr);
        UIMailContent* content = OpenMail(*page, 0);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(On(content->comfirmBtn), c.claimShown);
        EXPECT_EQ(On(content->rewardedImage), c.markShown);
        EXPECT_EQ(static_cast<size_t>(content->contentRt.Get()->transform().ChildCount()), c.entries);
        // Any claim answer reaches the open page; without a reward no popup is made.
        Answer("7081");
        if (c.entries == 0) {
            EXPECT_FALSE(content->scr);
        }
        // The content goes before the box, and the step lets both be removed, so the next case
        // opens fresh pages.
        content->CloseView();
        page->ClseView();
        world.Step();
    }
}

TEST_F(MailBoxTest, ClaimAllSumsEveryUnclaimedRewardIntoOnePopup) {
    Mails({Mail("61", "1", kNew), Mail("62", "2", kReaded), Mail("63", "3", kAccepted), Mail("64", "0", kNew)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    // The award list belongs to the HUD and not to the popup, so it is emptied first to leave just
    // this claim's rewards in it.
    hud->showAwardList.clear();
    page->getBtn.Get()->onClick.Invoke();
    world.Step();
    // The request has no mail to name, so its one field is a single blank.
    EXPECT_EQ(Sent("7083"), (std::vector<MailIds>{{"7083", " "}}));
    // Both mails turn to claimed without any answer from the server, unlike a single claim, where
    // the record waits for the mail update.
    EXPECT_EQ(StateOf("61"), kAccepted);
    EXPECT_EQ(StateOf("62"), kAccepted);
    EXPECT_EQ(StateOf("64"), kNew);
    ASSERT_EQ(Count<UIGetItem>(), 1);
    UIGetItem* popup = hud->uiMailGetItem.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().Parent(), &hud->FunctionInterfaceTf.Get()->transform());
    // Mails 61 and 62 add up by kind: 10 + 20 diamonds, 2 + 1 of card 101, five of card 102 and
    // one box. Mail 63 is already claimed; had it been counted, there would be 40 diamonds and a
    // gold entry.
    EXPECT_EQ(Entries(popup->awardContent.Get()->transform()),
              (std::vector<std::string>{"exchangemall_store_icon_diamond_01 x30", "qw2_zjm_icon_001_meichao x3", "zjm_card x5",
                                        "kp_icon_04_chuanqibaoxiang x1"}));
    // The list shows both claimed at once.
    for (UIMailGrid* g : ShownGrids(*page))
        if (g->mailData.Id == "61" || g->mailData.Id == "62") {
            EXPECT_TRUE(On(g->rewardedImage)) << g->mailData.Id;
        }

    // Nothing left to claim: the request still goes, no popup comes.
    popup->ComfirmBtnClick();
    world.Step();
    // The same action as the button's, reached by name. Mails 61 and 62 are claimed by now and 64
    // has no reward, so there is nothing to show.
    page->BtnClick("MailGetBtn");
    world.Step();
    EXPECT_EQ(Sent("7083").size(), 2u);
    EXPECT_EQ(Count<UIGetItem>(), 0);
    // A name of no button does nothing.
    page->BtnClick("Other");
    EXPECT_EQ(Sent("7083").size(), 2u);
    EXPECT_TRUE(Sent("7084").empty());
}

TEST_F(MailBoxTest, DeleteAllKeepsOnlyTheUnclaimedRewards) {
    Mails({Mail("71", "0", kNew), Mail("72", "1", kAccepted), Mail("73", "1", kNew), Mail("74", "abc", kReaded)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    page->deleteBtn.Get()->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Sent("7084"), (std::vector<MailIds>{{"7084", " "}}));
    // Mail 71 goes although it was not read, because it holds no reward, and 74 goes because an id
    // that is no number counts as none. The list shrinks at once, without waiting for an answer.
    EXPECT_EQ(ListIds(), (MailIds{"73"}));
    EXPECT_EQ(ShownIds(*page), (MailIds{"73"}));
    EXPECT_EQ(Count<UIGetItem>(), 0);
}

TEST_F(MailBoxTest, ClosingTheBoxShowsTheSettingsPageAgain) {
    AndroidSettingPlanePage& settings = Page<AndroidSettingPlanePage>("androidSettingPlanePage(Clone)");
    hud->androidSettingPlanePage = &settings;
    // Hidden beforehand, as the Android settings page is after its mail button was pressed, so
    // that closing the box has something to bring back.
    settings.gameObject().SetActive(false);
    Mails({Mail("1", "0", kNew)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    const int clicks = Clicks();
    page->closeBtn.Get()->onClick.Invoke();
    world.Step();
    EXPECT_TRUE(settings.gameObject().ActiveSelf());
    EXPECT_FALSE(hud->mail);
    EXPECT_GT(Clicks(), clicks);
    // Gone from the bus: a mail update after closing reaches no page.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateMail);
    EXPECT_FALSE(world.Log().Contains("fire error:"));
}

struct MailBoxWithoutGridTest : MailBoxTest {
    // Replaces the base SetUp instead of adding to it, so the HUD is started once, with the grid's
    // template left out.
    void SetUp() override { StartMailBox({"Blueprints/UIMailGrid.blueprint"}); }
};

TEST_F(MailBoxWithoutGridTest, AGridThatCannotBeMadeIsLoggedAndThePageStays) {
    Mails({Mail("1", "0", kNew), Mail("2", "0", kNew)});
    UIMail* page = OpenBox();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(world.Log().Contains("Error! MailGrid Instantiate Is Wrong"));
    // A failed grid leaves no null entry in the page's list.
    EXPECT_TRUE(Grids(*page).empty());
    // Some more frames show that the page also keeps updating without any grids.
    world.Step(3);
    EXPECT_NE(hud->mail.Get(), nullptr);
}

}  // namespace
