// The offer dialog of a random event on the shipped template: which offers are free, what the
// buttons show and send for each kind, the advertisement and diamond paths, and the map kinds.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Image.h"
#include "hud/ServiceType.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "startup/platform/AdManager.h"
#include "support/BusRecorder.h"
#include "support/ShippedContent.h"
#include "tasks/EventManager.h"
#include "tasks/PromptDialogBox.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using OfferRequest = std::vector<std::string>;

// Fixture that opens the shipped offer dialog inside the HUD. A test opens a dialog with Open,
// presses a button by name with Tap and lets the dialog leave with Finish. It then reads the
// results from answers (the callback), Reports and Sent (requests), AdCalls (the host) and
// aiEvents (the bus).
struct OfferDialog : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    EventManager* events = nullptr;
    // Borrowed: SetUp moves the object itself into HostBridge, so this pointer holds only while
    // that bridge stays the current one.
    engine::DesktopHost* host = nullptr;
    std::shared_ptr<engine::DocumentAsset> doc;
    // Filled by the adOnClickBack handler that Open installs: the offer's kind, then "Right" for
    // taken or "Left" for declined. It spans all dialogs of a test, so the checks look at back().
    std::vector<std::pair<int, std::string>> answers;

    void SetUp() override {
        auto bridge = std::make_unique<engine::DesktopHost>();
        // The raw pointer has to be taken before the move below, which leaves bridge empty.
        host = bridge.get();
        engine::HostBridge::SetCurrent(std::move(bridge));
        assettest::Files files = hudtest::ShippedHudFiles();
        files["Blueprints/promptDialogBox.blueprint"] = testsupport::ShippedContent("Blueprints/promptDialogBox.blueprint");
        PackHud(files);
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface); }));
        // Advertisements through the host's "AdButton", so the test sees which placement runs.
        engine::SceneObject::Create("AdManager").AddComponent<AdManager>().EnableTradPlus = false;
        events = &engine::SceneObject::Create("EventManager").AddComponent<EventManager>();
        hud->eventManager = engine::Ref<EventManager>(events);
        // Four different prices, 21 to 24, let a test tell from the shown number which Cost row a
        // kind used. The labels differ for the same reason.
        worldtest::Tables()
            .Row("Cost", "303", {{"id", "303"}, {"numValue", "21"}})
            .Row("Cost", "304", {{"id", "304"}, {"numValue", "22"}})
            .Row("Cost", "305", {{"id", "305"}, {"numValue", "23"}})
            .Row("Cost", "306", {{"id", "306"}, {"numValue", "24"}})
            .Row("UILanguage", "1", {{"id", "1"}, {"name", "receive"}, {"English", "Take"}})
            .Row("UILanguage", "2", {{"id", "2"}, {"name", "videoText"}, {"English", "Video"}})
            .Row("UILanguage", "3", {{"id", "3"}, {"name", "receptionText"}, {"English", "Greet"}})
            .Row("UILanguage", "4", {{"id", "4"}, {"name", "secondText"}, {"English", "s"}})
            .Install();
        // The callback may come on a later frame, so the wait below runs the world until doc is
        // set. Open instantiates from doc and needs it.
        Brindle::Asset::AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
            GameConfigs::GetUIPath("promptDialogBox"), [this](std::shared_ptr<engine::DocumentAsset> d) { doc = d; });
        ASSERT_TRUE(world.StepUntil([&] { return bool(doc); }));
        // One flag for each event kind, 0 to 4. Tests about later offers clear them themselves.
        UiDataManager::GetInstance().playerSaveData.eventFirstFree = {true, true, true, true, true};
        Player().m_dicManagerData.emplace();
        // Well above the highest price of 24, so the diamond button is usable unless a test lowers
        // the sum.
        hud->curDiamondSum = 1000;
    }

    static GlobalDataManater& Player() { return GlobalDataManater::Instance(); }

    // A dialog of the kind as the event manager opens it, past its first frame.
    PromptDialogBox* Open(int kind, int passengers = 7) {
        // Gives null when the template can't be instantiated. Kind, passengers and callback are
        // all set before the Step below, so they are in place for the dialog's first frame.
        engine::SceneObject* made = doc->Instantiate(&hud->FunctionInterfaceTf->transform());
        if (!made) return nullptr;
        PromptDialogBox* d = made->GetComponent<PromptDialogBox>();
        d->SetDataInit(kind, "", nullptr, 0, 1, 10, passengers);
        d->adOnClickBack = [this](int k, const std::string& b) { answers.emplace_back(k, b); };
        events->promptDialogBoxScr = engine::Ref<PromptDialogBox>(d);
        world.Step();
        return d;
    }
    // Calls the handler directly instead of going through a pointer hit, so raycastTarget plays no
    // part here. Tests of greyed or spent buttons read that flag instead.
    void Tap(PromptDialogBox* d, const char* button) {
        d->SelectOnClick(button);
        world.Step();
    }
    // Looks the dialog up by its clone name, so one left over from an earlier round would count
    // too. Loops therefore call Finish before the next Open.
    bool Exists() const { return engine::SceneObject::Find("promptDialogBox(Clone)") != nullptr; }
    void Finish() {
        world.Seconds(1.2);  // the slide-out and the advertisement guard
        world.Step();
    }
    static std::string Label(PromptDialogBox* d) { return d->rightText->text; }
    static bool MarkShown(PromptDialogBox* d) { return d->adImg->gameObject().ActiveSelf(); }
    static bool DiamondShown(PromptDialogBox* d) { return d->consumeButton->gameObject().ActiveSelf(); }
    std::vector<OfferRequest> Reports() const { return Sent("7052"); }
    // Counts over the whole test, not since the last tap. Each comparison adds 0 or 1, and the
    // empty check must come before args[0], which a call without arguments doesn't have.
    size_t AdCalls(const std::string& placement) const {
        size_t n = 0;
        for (auto& c : host->Calls()) n += c.method == "AdButton" && !c.args.empty() && c.args[0] == placement;
        return n;
    }
    testsupport::BusRecorder aiEvents{GameEvents::Msg_AIActionEvent};
};

TEST_F(OfferDialog, FirstOffersOfEveryKindAreFreeAndTakingThemSendsTheKindsRequest) {
    struct Case {
        int kind;
        const char* request;  // nullptr: no request
        OfferRequest fields;
    } cases[] = {
        {0, "702b", {"702b", "1"}}, {1, "702a", {"702a", "1"}}, {2, nullptr, {}}, {3, nullptr, {}}, {4, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PromptDialogBox* d = Open(c.kind);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(hud->serviceType, ServiceType::eventPromptPage);
        EXPECT_EQ(Label(d), "Take");
        EXPECT_FALSE(MarkShown(d));
        EXPECT_FALSE(DiamondShown(d));
        // Requests pile up across the loop, so the check is on growth: exactly one more than
        // before the tap.
        const size_t reports = Reports().size();
        Tap(d, "RightButton");
        ASSERT_EQ(Reports().size(), reports + 1);
        EXPECT_EQ(Reports().back(), (OfferRequest{"7052", "0", std::to_string(c.kind)}));
        EXPECT_EQ(answers.back(), std::make_pair(c.kind, std::string("Right")));
        if (c.request) EXPECT_EQ(Sent(c.request).back(), c.fields);
        EXPECT_FALSE(UiDataManager::GetInstance().playerSaveData.eventFirstFree[c.kind]);
        Finish();
        EXPECT_FALSE(Exists());
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    }
}

TEST_F(OfferDialog, ADeclinedOfferStaysFreeAndItsButtonsTakeNoMoreTaps) {
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        PromptDialogBox* d = Open(kind);
        Tap(d, "LeftButton");
        EXPECT_EQ(answers.back(), std::make_pair(kind, std::string("Left")));
        // Read before Finish, while the declined dialog still exists and is on its way out.
        EXPECT_FALSE(d->leftButton->GetComponent<engine::Image>()->raycastTarget);
        EXPECT_FALSE(d->rightButton->GetComponent<engine::Image>()->raycastTarget);
        EXPECT_TRUE(UiDataManager::GetInstance().playerSaveData.eventFirstFree[kind]);
        Finish();
        EXPECT_FALSE(Exists());
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        // The list is cumulative, so in the fifth round this still says that none of the declines
        // so far was reported.
        EXPECT_TRUE(Reports().empty());
    }
}

// With the flags cleared, the right button only starts the advertisement. Report and callback wait
// for Msg_AdDoneCallback, so between the two the test checks that nothing was sent and the dialog
// is still open.
TEST_F(OfferDialog, LaterOffersNeedAnAdvertisementWhoseEndTakesThem) {
    struct Case {
        int kind;
        const char* label;
        const char* placement;  // the host's name of the kind's placement
        const char* price;
    } cases[] = {
        {0, "Take", "sponsor_click", "21"}, {1, "Video", "vipdouble_click", "22"}, {2, "Greet", "taxi_click", "23"},
        {3, "Video", "clean_click", "24"},
        // The night is priced by the cleaning row.
        {4, "Video", "dawn_click", "24"},
    };
    UiDataManager::GetInstance().playerSaveData.eventFirstFree = {false, false, false, false, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PromptDialogBox* d = Open(c.kind);
        EXPECT_EQ(Label(d), c.label);
        EXPECT_TRUE(DiamondShown(d));
        EXPECT_EQ(d->adPriceText->text, std::string("<size=24>×</size>") + c.price);
        const size_t reports = Reports().size();
        Tap(d, "RightButton");
        // One call is right even though the count covers the whole test, because each kind has a
        // placement of its own.
        EXPECT_EQ(AdCalls(c.placement), 1u);
        EXPECT_EQ(Reports().size(), reports);
        EXPECT_TRUE(Exists());
        // The pair 1, 0 stands for a finished advertisement; the diamond test below fires 0, 1 for
        // an answered payment.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {std::any(1), std::any(0)});
        world.Step();
        ASSERT_EQ(Reports().size(), reports + 1);
        EXPECT_EQ(Reports().back(), (OfferRequest{"7052", "0", std::to_string(c.kind)}));
        EXPECT_EQ(answers.back(), std::make_pair(c.kind, std::string("Right")));
        Finish();
        EXPECT_FALSE(Exists());
    }
}

// The order is the reverse of the advertisement path: the report goes out on the tap, with "1"
// instead of "0" in its second field, and the answer then completes the offer.
TEST_F(OfferDialog, DiamondsAreAskedForOnceAndTheAnswerTakesTheOfferWithoutASecondReport) {
    UiDataManager::GetInstance().playerSaveData.eventFirstFree = {false, false, false, false, false};
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        PromptDialogBox* d = Open(kind);
        const size_t reports = Reports().size();
        Tap(d, "consumeButton");
        Tap(d, "consumeButton");  // a double tap spends once
        ASSERT_EQ(Reports().size(), reports + 1);
        EXPECT_EQ(Reports().back(), (OfferRequest{"7052", "1", std::to_string(kind)}));
        EXPECT_TRUE(Exists());
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {std::any(0), std::any(1)});
        world.Step();
        // Still the one report from the tap. The answer shares its message with the advertisement
        // path, which does report at this point.
        EXPECT_EQ(Reports().size(), reports + 1);
        EXPECT_EQ(answers.back(), std::make_pair(kind, std::string("Right")));
        Finish();
        EXPECT_FALSE(Exists());
    }
    // The loop ran kinds 0 and 1 once each, and paying with diamonds leads to the same request of
    // their own as taking them free.
    EXPECT_EQ(Sent("702b").size(), 1u);
    EXPECT_EQ(Sent("702a").size(), 1u);
}

TEST_F(OfferDialog, TooFewDiamondsGreyTheDiamondButtonAndLeaveTheOtherPaths) {
    struct Case {
        int diamonds;
        // Kind 1 costs 22, from Cost row 304. A sum of 22 just covers it and the button stays
        // live; 21 is one short and greys it.
        bool grey;
    } cases[] = {{22, false}, {21, true}, {0, true}};
    // Each round ends with a decline, which leaves the flag as it is, so clearing it once serves
    // all three rounds.
    UiDataManager::GetInstance().playerSaveData.eventFirstFree[1] = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        hud->curDiamondSum = c.diamonds;
        PromptDialogBox* d = Open(1);
        engine::Image* own = d->consumeButton->GetComponent<engine::Image>();
        engine::Image* icon = d->consumeButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
        EXPECT_EQ(!own->raycastTarget, c.grey);
        // Without the null check, an icon with no material would equal a missing grey material and
        // pass for greyed.
        EXPECT_EQ(icon->material == hud->curUiGray && hud->curUiGray != nullptr, c.grey);
        EXPECT_TRUE(d->rightButton->GetComponent<engine::Image>()->raycastTarget);
        Tap(d, "LeftButton");
        Finish();
    }
}

TEST_F(OfferDialog, TheSecondGeneralManagerMakesEveryOfferFreeEveryTime) {
    (*Player().m_dicManagerData)[2] = true;
    // With the flags cleared, the free label can't come from a first offer, so it has to come from
    // the manager entry set above.
    UiDataManager::GetInstance().playerSaveData.eventFirstFree = {false, false, false, false, false};
    for (int round = 0; round < 2; ++round)
        for (int kind = 0; kind < 5; ++kind) {
            SCOPED_TRACE(kind);
            PromptDialogBox* d = Open(kind);
            EXPECT_EQ(Label(d), "Take");
            EXPECT_FALSE(DiamondShown(d));
            Tap(d, "RightButton");
            EXPECT_EQ(Reports().back(), (OfferRequest{"7052", "0", std::to_string(kind)}));
            Finish();
        }
    // Two rounds of five kinds, one report each. The second round shows that the manager's free
    // offer isn't used up.
    EXPECT_EQ(Reports().size(), 10u);
    for (const char* placement : {"sponsor_click", "vipdouble_click", "taxi_click", "clean_click", "dawn_click"})
        EXPECT_EQ(AdCalls(placement), 0u) << placement;
}

TEST_F(OfferDialog, TheBusComesWithThePassengersShownAndTheActivityMapHasItsOwnRequests) {
    // Nine differs from Open's default of 7, so the label and the event prove that the number
    // passed in is the one used.
    PromptDialogBox* bus = Open(2, 9);
    EXPECT_EQ(bus->busGetOffSumText->text, "+9");
    Tap(bus, "RightButton");
    ASSERT_FALSE(aiEvents.entries.empty());
    const auto& args = aiEvents.entries.back().args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(args[0]), static_cast<int>(AIActionEventType::CallBus));
    EXPECT_EQ(std::any_cast<int>(args[1]), 9);
    Finish();

    // From here on the scene is an activity with id 41. Kinds 0 and 1 still have their free first
    // offer, as only kind 2 was taken above.
    Map().IsActivityScene = true;
    Map().ActivityID = 41;
    Tap(Open(0), "RightButton");
    Finish();
    Tap(Open(1), "RightButton");
    Finish();
    // The two requests order their fields differently: 706a has "1" before the activity id, 7069
    // has the id first.
    EXPECT_EQ(Sent("706a").back(), (OfferRequest{"706a", "1", "41"}));
    EXPECT_EQ(Sent("7069").back(), (OfferRequest{"7069", "41", "1"}));
    EXPECT_TRUE(Sent("702b").empty());
    EXPECT_TRUE(Sent("702a").empty());
}

TEST_F(OfferDialog, TheSponsorsAmountIsBookedAfterItsDialogHasSlidOut) {
    struct Case {
        bool activity;
        const char* id;
    } cases[] = {{false, "702b"}, {true, "706a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Map().IsActivityScene = c.activity;
        // The HUD outlives the round, so without this reset the second case could pass on the 1500
        // booked in the first.
        hud->CurAddGreenBackVal = 0;
        // Taking the offer in the first round clears the flag, so it is set again for the second.
        UiDataManager::GetInstance().playerSaveData.eventFirstFree[0] = true;
        PromptDialogBox* d = Open(0);
        // The amount reaches the dialog by message, so this has to come while the dialog is open,
        // before the tap and Finish.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_sponsorIncomeSuccess, {std::any(1500)});
        EXPECT_EQ(d->investmentText->text, "1500");
        Tap(d, "RightButton");
        Finish();
        ASSERT_FALSE(Exists());
        // The dialog is gone by now, so the 1500 must have been kept outside it. The message names
        // the request it answers: 702b on an ordinary map, 706a on an activity map.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::any(std::string(c.id))});
        EXPECT_EQ(hud->CurAddGreenBackVal, 1500);
    }
}

}  // namespace
