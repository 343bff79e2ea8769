// Map 1's event bubbles on the screen, logged in over the scripted game server: a tap on a
// bubble opens its offer, asks the server for the sponsor's offer, points the camera at the
// event and takes the bubble out of the stack; the map's bus comes after its seconds and is
// taken after an advertisement the host plays.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "characters/NewAIAssetLoad.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "startup/platform/AdManager.h"
#include "tasks/EventManager.h"
#include "tasks/PromptDialogBox.h"
#include "tasks/TriggerEvent.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "tests/tasks/EventBubbles.h"
#include "world/CameraController.h"

namespace {

class Map1Bubbles : public map1test::Map1Screen {
protected:
    engine::DesktopHost* host = nullptr;
    EventManager* events = nullptr;
    ServiceUpManage* hud = nullptr;

    Map1Bubbles() {
        // The advertisement bridge takes the host that is current when it is made.
        auto bridge = std::make_unique<engine::DesktopHost>();
        host = bridge.get();
        engine::HostBridge::SetCurrent(std::move(bridge));
    }
    bool Load() {
        hud = LoadScreen();
        if (!hud || !hud->eventManager) return false;
        events = hud->eventManager.Get();
        // The advertisement service lives in the start-up scene, which the map fixture skips.
        AdManager* ads = AdManager::instance.Get();
        if (!ads) ads = &engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
        ads->EnableTradPlus = false;
        world.Seconds(1.1);  // the HUD hands the stack its atlas after a second
        return true;
    }
    std::vector<TriggerEvent*> Bubbles() const { return eventtest::StackedBubbles(*events); }
    TriggerEvent* Bubble(int kind) const {
        for (TriggerEvent* b : Bubbles())
            if (b->type == kind) return b;
        return nullptr;
    }
    static PromptDialogBox* Dialog() {
        engine::SceneObject* o = engine::SceneObject::Find("promptDialogBox(Clone)");
        return o && !o->IsDestroying() ? o->GetComponent<PromptDialogBox>() : nullptr;
    }
    // Lets the offer slide out and the stack settle.
    void Settle() { world.Seconds(1.5); }
    size_t AdCalls(const std::string& placement) const {
        size_t n = 0;
        for (auto& c : host->Calls()) n += c.method == "AdButton" && !c.args.empty() && c.args[0] == placement;
        return n;
    }
};

// Each kind's bubble tapped on the screen: the offer opens, only the sponsor asks the server,
// the camera moves for the sponsor, the VIP and the cleaning (not for the night), and the
// bubble leaves the stack.
TEST_F(Map1Bubbles, ATapOnEachKindsBubbleOpensItsOfferAndLeavesTheStack) {
    // Request ids come back as the decimal of their hexadecimal text ("702b" is 28715).
    server.Reply("702b", {{"a02b", "28715", "500"}});
    ASSERT_TRUE(Load());
    engine::SceneObject& sponsor = engine::SceneObject::Create("SponsorCar");
    sponsor.transform().SetPosition({30, 0, 40});
    struct Case {
        int kind;
        bool asksServer;
        bool cameraMoves;
    } cases[] = {{0, true, true}, {1, false, true}, {3, false, true}, {4, false, false}};
    CameraController* camera = CameraController::Instance.Get();
    ASSERT_NE(camera, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        switch (c.kind) {
            case 0:
                MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                                  AIActionMessage::Event(AIActionEventType::SponsorArrive, &sponsor));
                break;
            case 1:
                MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                                  AIActionMessage::Event(AIActionEventType::VIPCarArrive, &sponsor));
                break;
            case 3: MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ShowCleanEvent, {std::any(true)}); break;
            default: MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ShowSkipNightEvent, {std::any(true)}); break;
        }
        world.Seconds(0.6);
        TriggerEvent* bubble = Bubble(c.kind);
        ASSERT_NE(bubble, nullptr);
        const size_t before = Bubbles().size();
        const size_t asked = Received("702b");
        const size_t answered = Answered("702b");
        camera->m_movingToTarget = false;
        camera->m_cameraMoving = false;
        ASSERT_TRUE(TapButton(bubble->triggerButton.Get()));
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Dialog()->curType, c.kind);
        EXPECT_EQ(Bubbles().size(), before - 1);
        EXPECT_EQ(Bubble(c.kind), nullptr);
        EXPECT_EQ(camera->m_movingToTarget || camera->m_cameraMoving, c.cameraMoves);
        if (c.asksServer) {
            // The spinner covers the screen until the offer's amount is in.
            ASSERT_TRUE(TakeInAnswer("702b", answered));
            EXPECT_EQ(Received("702b"), asked + 1);
            EXPECT_EQ(Last("702b"), (std::vector<std::string>{"702b", "0"}));
        }
        // A second bubble's tap does nothing while an offer is open.
        Dialog()->SelectOnClick("LeftButton");
        Settle();
        EXPECT_EQ(Dialog(), nullptr);
    }
    EXPECT_EQ(Received("702b"), 1u);
}

// The event manager's own entry acts as a tap on the first sponsor bubble, and the server's
// acceptance of the sponsor sends the sponsor away.
TEST_F(Map1Bubbles, FindToGetEventTapsTheFirstSponsorAndTheServersAcceptanceSendsItAway) {
    server.Reply("702b", {{"a02b", "28715", "500"}});
    ASSERT_TRUE(Load());
    engine::SceneObject& sponsor = engine::SceneObject::Create("SponsorCar");
    for (int i = 0; i < 2; ++i)
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                          AIActionMessage::Event(AIActionEventType::SponsorArrive, &sponsor));
    world.Seconds(0.6);
    ASSERT_EQ(Bubbles().size(), 2u);
    ASSERT_EQ(events->curList.size(), 2u);
    TriggerEvent* first = events->curList.front().Get();
    events->FindToGetEvent(0);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(first == nullptr || first->gameObject().IsDestroying());
    EXPECT_EQ(events->curList.size(), 1u);
    EXPECT_EQ(Bubbles().size(), 1u);
    ASSERT_TRUE(TakeInAnswer("702b", 0));

    testsupport::BusRecorder left{GameEvents::Msg_BusinessmanLeave, GameEvents::Msg_AIActionEvent};
    events->SendSucceed();
    EXPECT_EQ(left.Count(GameEvents::Msg_BusinessmanLeave), 1u);
    bool sponsorLeaves = false;
    for (const auto& e : left.entries)
        if (e.name == GameEvents::Msg_AIActionEvent && !e.args.empty())
            if (const int* k = std::any_cast<int>(&e.args[0]))
                sponsorLeaves |= *k == static_cast<int>(AIActionEventType::SponsorLeave);
    EXPECT_TRUE(sponsorLeaves);
    // With no VIP bubble the entry does nothing.
    events->FindToGetEvent(1);
    EXPECT_EQ(Bubbles().size(), 1u);
}

// The shipped bus of map 1: its bubble comes when the bus interval has run out; the offer is no
// longer free, so taking it plays an advertisement; the host reports it watched, the offer is
// reported taken and the tour bus drives in with the camera following it.
TEST_F(Map1Bubbles, TheBusIsTakenAfterAnAdvertisementTheHostPlaysAndDrivesIn) {
    host->SetDefaultAnswer("AdButton", engine::DesktopHost::Answer{"AdButtonCallBack", "0"});
    ASSERT_TRUE(Load());
    UiDataManager::GetInstance().playerSaveData.eventFirstFree = {false, false, false, false, false};
    ASSERT_GT(events->busMax, 0);
    // Most of the map's bus interval has passed (the timer itself is covered on its own).
    events->initTime = events->busRefreshTime - 2;
    ASSERT_TRUE(world.StepUntil([&] { return Bubble(2) != nullptr; }, 10));
    EXPECT_TRUE(events->isHaveBus);
    world.Seconds(0.5);  // the bubble slides in
    // The start-up's character models, so the bus has its model to drive (pooled only now: cars
    // with models would bring their own sponsor and VIP bubbles while the test waits).
    NewAIAssetLoad::Init();
    const TableData* blueprints = NewAIAssetLoad::aiblueprintExcel();
    ASSERT_NE(blueprints, nullptr);
    ASSERT_TRUE(world.StepUntil([&] {
        return NewAIAssetLoad::bodyList.size() + NewAIAssetLoad::headList.size() + NewAIAssetLoad::itemList.size() +
                   NewAIAssetLoad::effList.size() + NewAIAssetLoad::bubbleList.size() + NewAIAssetLoad::carList.size() ==
               blueprints->rowList.size();
    }, 30, 20000));

    ASSERT_TRUE(TapButton(Bubble(2)->triggerButton.Get()));
    PromptDialogBox* offer = Dialog();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->curType, 2);
    const std::string shown = offer->busGetOffSumText->text;
    EXPECT_TRUE(offer->adImg->gameObject().ActiveSelf());
    offer->SelectOnClick("RightButton");
    EXPECT_EQ(AdCalls("taxi_click"), 1u);
    EXPECT_EQ(Received("7052"), 0u);

    // The host's answer comes on the next frames: the offer is taken and reported.
    testsupport::BusRecorder ai{GameEvents::Msg_AIActionEvent};
    world.Step(3);
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7052") == 1; }, 10));
    EXPECT_EQ(Last("7052"), (std::vector<std::string>{"7052", "0", "2"}));
    int called = -1;
    for (const auto& e : ai.entries)
        if (e.args.size() == 2)
            if (const int* k = std::any_cast<int>(&e.args[0]); k && *k == static_cast<int>(AIActionEventType::CallBus))
                called = std::any_cast<int>(e.args[1]);
    EXPECT_EQ("+" + std::to_string(called), shown);
    EXPECT_GE(called, events->busMin);
    EXPECT_LE(called, events->busMax);
    Settle();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(events->isHaveBus);
    CameraController* camera = CameraController::Instance.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsFollowing());
    // The bus drives in: the followed vehicle moves.
    engine::SceneObject* bus = camera->m_cameraTarget.Get();
    ASSERT_NE(bus, nullptr);
    const engine::Vector3 start = bus->transform().Position();
    world.Seconds(3);
    EXPECT_GT((bus->transform().Position() - start).Magnitude(), 1.f);
}

// The first bus offer is free; its hint asks the tutorial for a finger on the take button with
// showing switched off, so none appears; taking it reports the offer without an advertisement.
TEST_F(Map1Bubbles, TheFirstBusOfferIsFreeAndItsHintShowsNoFinger) {
    ASSERT_TRUE(Load());
    UiDataManager::GetInstance().playerSaveData.eventFirstFree = {false, false, true, false, false};
    // Most of the map's bus interval has passed (the timer itself is covered on its own).
    events->initTime = events->busRefreshTime - 2;
    ASSERT_TRUE(world.StepUntil([&] { return Bubble(2) != nullptr; }, 10));
    world.Seconds(0.5);
    ASSERT_TRUE(TapButton(Bubble(2)->triggerButton.Get()));
    PromptDialogBox* offer = Dialog();
    ASSERT_NE(offer, nullptr);
    world.Seconds(0.5);
    Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance.Get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(offer->isFingersOpen);
    EXPECT_FALSE(tutorial->IsShowingFinger);
    EXPECT_FALSE(offer->adImg->gameObject().ActiveSelf());
    ASSERT_TRUE(TapButton(offer->rightButton.Get()));
    EXPECT_FALSE(tutorial->IsShowingFinger);
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7052") == 1; }, 10));
    EXPECT_EQ(Last("7052"), (std::vector<std::string>{"7052", "0", "2"}));
    EXPECT_EQ(AdCalls("taxi_click"), 0u);
}

}  // namespace
