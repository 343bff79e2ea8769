// The hints that point at the task button and the chip room: when the first-task hint acts,
// and that none of them runs over a finger the tutorial shows; the per-area hire-tip records.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameConfigs.h"
#include "core/UiDataManager.h"
#include "engine/ui/Image.h"
#include "hud/UiMainInterface.h"
#include "tests/hud/HudPagesFixture.h"

namespace {

using Tutorial::TutorialManager;

struct Hints : hudtest::HudPagesTest {
    TutorialManager* tutorial = nullptr;

    void SetUp() override {
        Start();
        tutorial = &engine::SceneObject::Create("TutorialManager").AddComponent<TutorialManager>();
        TutorialManager::Instance = tutorial;
        view = hud->uiMainInterface.Get();
        ASSERT_TRUE(view && view->taskRedDotIco && view->taskHintImage);
    }
    ~Hints() override {
        TutorialManager::Instance.Reset();
        Parameters::EXCHANGE_WAIT_SUM = 0;
    }
    PlayerSaveData& Flags() { return UiDataManager::GetInstance().playerSaveData; }
    bool HintBoxShown() const { return view->taskHintImage->gameObject().ActiveSelf(); }

    UiMainInterface* view = nullptr;
};

}  // namespace

TEST_F(Hints, TheFirstTaskHintPointsAtTheTaskButtonOnceWhenTheFirstTaskWaits) {
    struct Case {
        const char* what;
        std::function<void(Hints&)> spoil;  // one condition that holds it back
    };
    const Case cases[] = {
        {"taps not yet on", [](Hints& t) { t.hud->isKeyDown = false; }},
        {"in the tutorial", [](Hints&) { TutorialManager::IsTutorial = true; }},
        {"already given", [](Hints& t) { t.Flags().isFirstTaskHint = false; }},
        {"no task red dot", [](Hints& t) { t.view->taskRedDotIco->gameObject().SetActive(false); }},
        {"a finger shows", [](Hints& t) { t.tutorial->IsShowingFinger = true; }},
        {"nothing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hud->isKeyDown = true;
        TutorialManager::IsTutorial = false;
        tutorial->IsShowingFinger = false;
        Flags().isFirstTaskHint = true;
        view->taskRedDotIco->gameObject().SetActive(true);
        view->taskHintImage->gameObject().SetActive(false);
        view->curFingersOpenState = -1;
        if (c.spoil) c.spoil(*this);
        const bool flagBefore = Flags().isFirstTaskHint;
        world.Step();
        EXPECT_EQ(HintBoxShown(), !c.spoil);
        EXPECT_EQ(view->curFingersOpenState, c.spoil ? -1 : 0);
        EXPECT_EQ(Flags().isFirstTaskHint, c.spoil ? flagBefore : false);
    }
    // Once given it does not come again, even when the box was closed.
    view->taskHintImage->gameObject().SetActive(false);
    world.Step(3);
    EXPECT_FALSE(HintBoxShown());
}

TEST_F(Hints, TheChipRoomHintWaitsWhileTheTutorialShowsAFinger) {
    Parameters::EXCHANGE_WAIT_SUM = 2;
    Flags().isFirstChipRoomHint = true;
    tutorial->IsShowingFinger = true;
    world.Step(3);
    EXPECT_TRUE(Flags().isFirstChipRoomHint);

    tutorial->IsShowingFinger = false;
    world.Step();
    EXPECT_FALSE(Flags().isFirstChipRoomHint);
}

TEST_F(Hints, ThePageResetPassesTheChipRoomHintOnOnlyWhenNoFingerShows) {
    auto& counter = engine::SceneObject::Create("DCX_G_duihuantai01(Clone)");
    (void)counter;
    for (const bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "a finger shows" : "no finger");
        hud->chipRoomHintIndex = 1;
        tutorial->IsShowingFinger = finger;
        hud->CanvasRecover();
        // The hint hides the finger when it runs; over a shown finger it does not run.
        EXPECT_EQ(tutorial->IsShowingFinger, finger);
        EXPECT_EQ(hud->chipRoomHintIndex, 1);
    }
    // Without the exchange counter in the scene the hint stays where it was.
    engine::SceneObject::Destroy(&counter);
    world.Step();
    hud->chipRoomHintIndex = 0;
    tutorial->IsShowingFinger = true;
    hud->DelayHint();
    EXPECT_FALSE(tutorial->IsShowingFinger);
    EXPECT_EQ(hud->chipRoomHintIndex, 0);
}

TEST_F(Hints, AnAreasHireTipRecordIsMadeOnceWithTheFirstValue) {
    LoadMapAreaHiringStatus& made = hud->MapAreaHiringStatus("bar", 1);
    EXPECT_EQ(made.isOpenHire, 1);
    made.isOpenHire = 0;
    EXPECT_EQ(hud->MapAreaHiringStatus("bar", 1).isOpenHire, 0);  // kept as it was
    EXPECT_EQ(hud->MapAreaHiringStatus("lobby", 0).isOpenHire, 0);
    EXPECT_TRUE(hud->IsMapAreaHiringStatus("lobby"));
    EXPECT_EQ(hud->loadMapAreaHiringStatus.size(), 2u);
}
