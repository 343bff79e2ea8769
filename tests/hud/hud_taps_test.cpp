// Taps on the map and the life of pages: what a tap hits and opens, drags, taps while a page
// is open, the close of a page by a press beside it with its 0.3 s fade, and the reset after.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "casino/UILimitGamble.h"
#include "facilities/BuildingAreaPage.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/GoodsProperty.h"
#include "facilities/OfflineEarnings.h"
#include "production/WarehouseInterface.h"
#include "shop/AndroidSettingPlanePage.h"
#include "staff/RecruitingManagerPage.h"
#include "support/BusRecorder.h"
#include "engine/ui/UiDriver.h"
#include "tasks/TaskManagement.h"
#include "tests/hud/HudPagesFixture.h"

namespace {

using Kind = ServiceUpManage::TapTarget::Kind;
using Tutorial::TutorialManager;

// A HUD with two regions on the map: "lobby" under the screen's centre and "chip_room" beside it.
struct Taps : hudtest::HudPagesTest {
    engine::SceneObject* lobby = nullptr;
    engine::SceneObject* chipRoom = nullptr;

    void SetUp() override {
        // The regions are added after the HUD has started, and one frame then runs with them in
        // place. Forget comes last so that a test begins with no tap remembered.
        Start();
        lobby = &Region("lobby", {0, 0, 0});
        chipRoom = &Region("chip_room", {10, 0, 0});
        world.Step();
        Forget();
    }
    // Every dispatched tap remembers the camera (position y 50, size 20); this forgets it.
    void Forget() {
        // Zeroes can't be mistaken for a dispatched tap, which leaves y 50 and size 20. A test
        // that dispatches one tap and expects none later has to call this in between, or
        // Dispatched still reports the first.
        hud->cameraOriginalPos = {};
        hud->sizeOrigina = 0;
    }
    bool Dispatched() const { return hud->cameraOriginalPos.y == 50 && hud->sizeOrigina == 20; }
    engine::Vector2 OnLobby() const { return ScreenOf({0, 0, 0}); }

    // The area panel as its opener leaves it.
    GoodsProperty& OpenPanel() {
        // Both halves of an open page are set here: the pointer to it and the record in
        // serviceType. A tap is dropped because of the record, and the end of a fade goes by the
        // record to choose what to close, so a page with only its pointer set would not count as
        // open.
        GoodsProperty& panel = Page<GoodsProperty>("goodsProperty");
        hud->goodsProperty = &panel;
        hud->serviceType = ServiceType::multielement;
        return panel;
    }
};

}  // namespace

TEST_F(Taps, WhatATapHitIsToldByTagNameAndParentName) {
    // The tag is looked at first: a "Region" hit takes its area from its own name. Otherwise the
    // parent's name has to split at '|' into exactly two parts, area and kind, so "lobby|Building"
    // gives area "lobby", while "a|lobby|Building" and "lobbyBuilding" give None with an empty
    // area.
    struct Case {
        const char* tag;
        const char* name;
        const char* parent;  // nullptr: none
        Kind kind;
        const char* area;
    };
    const Case cases[] = {
        {"Region", "manager_area", nullptr, Kind::ManagerArea, "manager_area"},
        {"Region", "storehouse", nullptr, Kind::Storehouse, "storehouse"},
        {"Region", "lobby", nullptr, Kind::Region, "lobby"},
        {"Region", "lobby", "lobby|Building", Kind::Region, "lobby"},  // the tag comes first
        {"VipCar", "car", nullptr, Kind::VipCar, ""},
        {"Sponsor", "car", nullptr, Kind::Sponsor, ""},
        {"Untagged", "marker", "lobby|Building", Kind::Building, "lobby"},
        {"Untagged", "marker", "lobby|CanBuild", Kind::CanBuild, "lobby"},
        {"Untagged", "marker", "lobby|CanNotBuild", Kind::CanBuild, "lobby"},
        {"Untagged", "marker", "lobby|Other", Kind::None, ""},
        {"Untagged", "marker", "a|lobby|Building", Kind::None, ""},
        {"Untagged", "marker", "lobbyBuilding", Kind::None, ""},
        {"Untagged", "water", nullptr, Kind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.name + " " + (c.parent ? c.parent : "-"));
        // The parent carries the area and the kind, and the object under it is what the ray would
        // hit. With a null parent the object is created at the root, which covers hits that have
        // no parent name to read.
        engine::SceneObject* parent = c.parent ? &engine::SceneObject::Create(c.parent) : nullptr;
        auto& o = engine::SceneObject::Create(c.name, parent ? &parent->transform() : nullptr);
        o.SetTag(c.tag);
        const ServiceUpManage::TapTarget t = ServiceUpManage::TapTargetOf(o);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.area, c.area);
    }
}

// A tap needs a press and a release less than 10 px apart, with the release off the controls and a
// region under the press. The cases at 9.9 px and 10 px pin both sides of that limit; 10 itself
// already counts as a drag.
TEST_F(Taps, ATapOpensWhatItHitAndADragOrAReleaseOverAControlOpensNothing) {
    struct Case {
        const char* name;
        std::function<void(Taps&)> tap;
        bool dispatched;
    };
    const engine::Vector2 at = OnLobby();
    const Case cases[] = {
        {"tap in place", [at](Taps& t) { t.Tap(at, at); }, true},
        {"press and release in one frame",
         [at](Taps& t) {
             // Press and release both arrive before the single frame that handles them, so the HUD
             // sees them together and still has to take them as one tap.
             engine::UiDriver::Tap(at);
             t.world.Step();
         },
         true},
        {"9.9 px apart", [at](Taps& t) { t.Tap(at, {at.x + 9.9f, at.y}); }, true},
        {"10 px apart", [at](Taps& t) { t.Tap(at, {at.x, at.y + 10}); }, false},
        {"a drag", [at](Taps& t) { t.Tap(at, {at.x + 60, at.y + 60}); }, false},
        {"a release over a control", [at](Taps& t) { t.Tap(at, kOnControl); }, false},
        {"held without release", [at](Taps& t) { t.Press(at); }, false},
        {"on bare ground", [](Taps& t) { t.Tap(t.Beside(), t.Beside()); }, false},
        {"before the map is built",
         [at](Taps& t) {
             // While isKeyDown is false the tap is ignored. It is set back to true within the case
             // because the cases share one HUD, and a case added after this one would otherwise
             // dispatch nothing.
             t.hud->isKeyDown = false;
             t.Tap(at, at);
             t.hud->isKeyDown = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases run one after another on the same HUD, so the trace of an earlier dispatched tap
        // is wiped before each.
        Forget();
        c.tap(*this);
        EXPECT_EQ(Dispatched(), c.dispatched);
        // Even a dispatched tap on the lobby leaves no page recorded in this setup, so the next
        // case is not dropped on account of an open page.
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        // It runs after the checks, and Forget starts the next case, so whatever this extra
        // release does to the remembered camera is not counted.
        Release(Beside());  // ends a held press
    }
}

TEST_F(Taps, ATapGoesByThePressRayNotTheReleasePoint) {
    // A release 9 px away from the press, on the other side of the lobby's edge, still counts
    // as a tap on what the press pointed at.
    hud->chipRoomHintIndex = 1;
    // World x 8.1 lies on the chip room's side, so a press there points at the chip room, while 9
    // px further left is already past the border between the two.
    const engine::Vector2 edge = ScreenOf({8.1f, 0, 0});
    Tap(edge, {edge.x - 9, edge.y});
    EXPECT_TRUE(Dispatched());
    EXPECT_EQ(hud->hit.object.Get(), chipRoom);
    EXPECT_EQ(hud->chipRoomHintIndex, 2);  // the chip-room hint is done once its room is tapped
    // Distance between press and release on the screen: only x differs, by 9, which is below the
    // limit of 10.
    EXPECT_FLOAT_EQ(hud->moveDis, 9);
}

TEST_F(Taps, TapsAreDroppedWhileAnyPageIsRecorded) {
    for (ServiceType open : {ServiceType::only, ServiceType::multielement, ServiceType::facilitiesManagement,
                             ServiceType::taskManagement, ServiceType::recommendPlate, ServiceType::settingPage,
                             ServiceType::offlinePage, ServiceType::eventPromptPage, ServiceType::LimitGamble}) {
        SCOPED_TRACE(static_cast<int>(open));
        hud->serviceType = open;
        Forget();
        // The old hit is cleared so that finding the lobby in it afterwards proves that this very
        // tap cast its ray.
        hud->hit = {};
        Tap(OnLobby(), OnLobby());
        EXPECT_FALSE(Dispatched());
        EXPECT_EQ(hud->hit.object.Get(), lobby);  // the ray was cast, the tap dropped
        // Gives the record back to nullPage. The tap after the loop relies on it: with the last
        // kind still recorded it would be dropped too.
        hud->CanvasRecover();
    }
    Tap(OnLobby(), OnLobby());
    EXPECT_TRUE(Dispatched());
}

// One frame lasts 1/32 s and Press already runs one, so the 0.3 s fade ends on the tenth frame:
// nine give 0.281 s, ten give 0.3125 s. During the fade the record stays set, and only at its end
// do the page, the record, the transparency and the task hint go back together.
TEST_F(Taps, APressBesideTheAreaPanelFadesItOutThenDestroysItAndTheNextTapOpens) {
    GoodsProperty& panel = OpenPanel();
    panel.transform().SetPosition({0, 3, 0});
    hud->endY = -5;
    // The hint state and flag get values other than those they are reset to, -1 and false, so that
    // the reset at the end of the fade can be seen.
    hud->taskHintState = 0;
    hud->isTaskHint = true;

    Press(Beside());
    EXPECT_TRUE(hud->isDisappear);
    // After the first frame 0.03125 s of 0.3 s have passed, so the alpha is 1 - 0.104, about
    // 0.896. The fade therefore counts the frame in which it starts.
    EXPECT_NEAR(Alpha(), 1 - (1 / 32.f) / 0.3f, 1e-5);
    world.Step(4);
    // Five frames make 0.15625 s, a little over half the fade, and leave an alpha of about 0.479.
    EXPECT_NEAR(Alpha(), 1 - (5 / 32.f) / 0.3f, 1e-5);
    EXPECT_LT(panel.transform().Position().y, 3);  // sliding toward endY
    // The record is held until the fade ends, which keeps taps on the map from being dispatched
    // while the page is still visible.
    EXPECT_EQ(hud->serviceType, ServiceType::multielement);
    world.Step(4);  // 9 frames: 0.28 s
    EXPECT_TRUE(hud->goodsProperty);
    world.Step();  // 10 frames: the fade has reached its end
    EXPECT_FALSE(hud->goodsProperty);
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_FALSE(hud->isDisappear);
    EXPECT_EQ(hud->disappearTime, 0);
    // The page area's alpha has to return to 1, or the next page opened in it would start out
    // transparent.
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(hud->taskHintState, -1);
    EXPECT_FALSE(hud->isTaskHint);
    EXPECT_EQ(hud->ray.direction.y, 1);  // points away from the map

    // The release of the closing press, after the fade, opens nothing.
    Release(Beside());
    EXPECT_FALSE(Dispatched());
    // A fresh press and release work at once, so only the release of the closing press is
    // swallowed.
    Tap(OnLobby(), OnLobby());
    EXPECT_TRUE(Dispatched());
}

TEST_F(Taps, TheReleaseOfAClosingTapOnARegionOpensNothingBeforeOrAfterTheFadeEnds) {
    // The held times fall on both sides of the fade's end: 1 and 5 frames release during it, 12
    // after its tenth frame. In the last case the record is already free, so the record can't be
    // what stops the release from counting as a tap.
    for (int framesHeld : {1, 5, 12}) {
        SCOPED_TRACE(framesHeld);
        OpenPanel();
        Forget();
        // The press lands on the lobby, beside the page: it closes the page.
        Press(OnLobby());
        // Press has already run one frame, hence one less here; with framesHeld 1 no further frame
        // is added.
        world.Step(framesHeld - 1);
        Release(OnLobby());
        // Twelve frames outlast the whole fade, so even the release after one frame is checked
        // against a finished close.
        world.Step(12);
        EXPECT_FALSE(Dispatched());
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        EXPECT_EQ(Pages(), 0);
    }
}

TEST_F(Taps, APressOnAControlDoesNotCloseThePage) {
    OpenPanel();
    Press(kOnControl);
    // Twelve frames are longer than a fade, so a close started by this press would have destroyed
    // the panel by now.
    world.Step(12);
    EXPECT_FALSE(hud->isDisappear);
    EXPECT_TRUE(hud->goodsProperty);
    EXPECT_EQ(Alpha(), 1);
}

// Unlike the area panel, the task window is gone within the frame of the press. The record is free
// again before the release arrives at the very same point, so this covers a release that neither a
// fade nor an open page holds back.
TEST_F(Taps, APressBesideTheTaskWindowRemovesItAtOnceAndItsReleaseOpensNothing) {
    TaskManagement& window = Page<TaskManagement>("taskmanagement");
    hud->taskManagement = &window;
    hud->serviceType = ServiceType::taskManagement;
    Press(OnLobby());
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_FALSE(hud->isDisappear);  // no fade
    EXPECT_FALSE(hud->taskManagement);
    Release(OnLobby());
    EXPECT_FALSE(Dispatched());
    Tap(OnLobby(), OnLobby());
    EXPECT_TRUE(Dispatched());
}

TEST_F(Taps, OnlyTheConstructionPanelWarehouseFacilitiesAndTaskPagesCloseOnAPressBeside) {
    // Three real pages stay in the page area throughout, so the count of 3 shows that none was
    // destroyed, whichever kind is recorded. The offline and event prompt kinds are tried by their
    // record alone.
    hud->androidSettingPlanePage = &Page<AndroidSettingPlanePage>("settings");
    hud->recommendPlate = &Page<RecruitingManagerPage>("recruiting");
    hud->limitgamble = &Page<UILimitGamble>("activity");
    for (ServiceType open : {ServiceType::recommendPlate, ServiceType::settingPage, ServiceType::LimitGamble,
                             ServiceType::offlinePage, ServiceType::eventPromptPage}) {
        SCOPED_TRACE(static_cast<int>(open));
        hud->serviceType = open;
        Tap(Beside(), Beside());
        // Long enough for a fade to run to its end, so a close that started late would show up as
        // well.
        world.Step(12);
        EXPECT_FALSE(hud->isDisappear);
        EXPECT_EQ(hud->serviceType, open);
        EXPECT_EQ(Pages(), 3);
    }
}

// The record alone chooses what the end of the fade closes. The fade is started directly because a
// press beside the page does not close the settings or activity page. The warehouse shares the
// record multielement with the area panel, so here only the warehouse pointer is set.
TEST_F(Taps, TheFadeEndClosesThePageOfTheRecordedKind) {
    struct Case {
        const char* name;
        ServiceType record;
        std::function<void(Taps&)> open;
        int pagesLeft;
    };
    const Case cases[] = {
        {"construction page", ServiceType::only,
         [](Taps& t) { t.hud->buildingAreaPage = &t.Page<BuildingAreaPage>("building"); }, 0},
        {"warehouse", ServiceType::multielement,
         [](Taps& t) { t.hud->warehouseInterface = &t.Page<WarehouseInterface>("warehouse"); }, 0},
        {"facilities window", ServiceType::facilitiesManagement,
         [](Taps& t) { t.hud->facilitiesManagement = &t.Page<FacilitiesManagement>("facilities"); }, 0},
        {"task window", ServiceType::taskManagement,
         [](Taps& t) { t.hud->taskManagement = &t.Page<TaskManagement>("tasks"); }, 0},
        {"settings page and all beside it", ServiceType::settingPage,
         [](Taps& t) {
             t.hud->androidSettingPlanePage = &t.Page<AndroidSettingPlanePage>("settings");
             // No HUD pointer refers to this second page, yet it has to go as well: closing the
             // settings page empties the whole page area.
             t.Page<engine::Image>("head picker");
         },
         0},
        {"activity page", ServiceType::LimitGamble,
         [](Taps& t) { t.hud->limitgamble = &t.Page<UILimitGamble>("activity"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*this);
        hud->serviceType = c.record;
        hud->CloseInterfaceAnimation(0.3f);
        world.Step(10);
        EXPECT_EQ(Pages(), c.pagesLeft);
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        EXPECT_FALSE(hud->isDisappear);
        EXPECT_EQ(Alpha(), 1);
        // Nothing is left to destroy when the checks above hold; after a failed case this keeps
        // its pages out of the next one. Going from the last index down keeps the remaining
        // indices valid while pages are removed.
        for (int i = Pages() - 1; i >= 0; --i) engine::SceneObject::Destroy(&PageAt(i)->gameObject());
        world.Step();
    }
}

// A record whose page is missing must not leave the HUD stuck: the fade still ends after ten
// frames, frees the record and restores the alpha. Otherwise taps on the map would stay blocked
// for good.
TEST_F(Taps, AFadeThatFindsNoPageOfItsKindStillGivesThePageAreaBack) {
    for (ServiceType record : {ServiceType::nullPage, ServiceType::only, ServiceType::multielement,
                               ServiceType::facilitiesManagement, ServiceType::taskManagement,
                               ServiceType::recommendPlate, ServiceType::settingPage, ServiceType::offlinePage,
                               ServiceType::eventPromptPage, ServiceType::LimitGamble}) {
        SCOPED_TRACE(static_cast<int>(record));
        // The log is emptied for each kind, because the two messages checked below have to be
        // absent for the other kinds, not merely present once.
        world.Log().Clear();
        hud->serviceType = record;
        hud->CloseInterfaceAnimation(0.3f);
        world.Step(10);
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        EXPECT_FALSE(hud->isDisappear);
        EXPECT_EQ(Alpha(), 1);
        EXPECT_EQ(world.Log().Contains("空的页面恢复！！！"), record == ServiceType::nullPage);
        EXPECT_EQ(world.Log().Contains("退出活动界面！！"), record == ServiceType::LimitGamble);
        // Taps work again.
        Forget();
        Tap(OnLobby(), OnLobby());
        EXPECT_TRUE(Dispatched());
    }
}

// The popup hangs under the HUD itself, not in the page area. While it exists the fade can't
// finish; compare the test above, where the same record without a popup ends in ten frames.
TEST_F(Taps, AFadeOverTheOfflinePopupWaitsForThePopupToClose) {
    auto& popup = engine::SceneObject::Create("offlineearnings", &hud->transform());
    hud->offlineEarnings = &popup.AddComponent<OfflineEarnings>();
    hud->serviceType = ServiceType::offlinePage;
    hud->CloseInterfaceAnimation(0.3f);
    // Twenty frames are 0.625 s, over twice the fade, so only the popup can still be holding it
    // open.
    world.Step(20);
    EXPECT_TRUE(hud->isDisappear);
    EXPECT_EQ(hud->serviceType, ServiceType::offlinePage);
    engine::SceneObject::Destroy(&popup);
    world.Step(2);
    EXPECT_FALSE(hud->isDisappear);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_EQ(Alpha(), 1);
}

// The second call must not restart the clock. Five frames before it and five after add up to
// 0.3125 s and end the fade; a restarted one would stand at 0.156 s with the panel still there.
TEST_F(Taps, ASecondCloseWithinTheFadeKeepsTheOneFade) {
    OpenPanel();
    hud->CloseInterfaceAnimation(0.3f);
    world.Step(5);
    const float elapsed = hud->disappearTime;
    hud->CloseInterfaceAnimation(0.3f);
    EXPECT_EQ(hud->disappearTime, elapsed);
    world.Step(5);
    EXPECT_FALSE(hud->goodsProperty);
    EXPECT_FALSE(hud->isDisappear);
}

TEST_F(Taps, InTheTutorialClosingFiresTheCloseMessageOfThePage) {
    testsupport::BusRecorder bus({GameEvents::Msg_TutorialCloseUI, GameEvents::Msg_TutorialCloseBuildUI});
    // This flag is static and outlives the test, so it is put back to false at the end, or later
    // tests would run in the tutorial.
    TutorialManager::IsTutorial = true;
    struct Case {
        ServiceType record;
        const char* fired;
    };
    for (const Case& c : {Case{ServiceType::multielement, GameEvents::Msg_TutorialCloseUI},
                          Case{ServiceType::only, GameEvents::Msg_TutorialCloseUI},
                          Case{ServiceType::facilitiesManagement, GameEvents::Msg_TutorialCloseBuildUI}}) {
        SCOPED_TRACE(static_cast<int>(c.record));
        bus.entries.clear();
        world.Log().Clear();
        // A plain image without a HUD pointer is enough, since the message fired depends on the
        // record and not on the type of page.
        Page<engine::Image>("page");
        hud->serviceType = c.record;
        Press(Beside());
        // Comparing the whole list checks that the message comes exactly once, already on the
        // press, and that the other close message isn't fired with it.
        EXPECT_EQ(bus.Names(), std::vector<std::string>{c.fired});
        EXPECT_EQ(world.Log().Contains("关闭升级界面"), c.record != ServiceType::facilitiesManagement);
        Release(Beside());
        // Lets the fade run out, so that the record is free before the next kind is set.
        world.Step(10);
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    }
    TutorialManager::IsTutorial = false;
}

// With nullPage recorded there is no single page to pick, so in the tutorial everything in the
// page area goes, along with the typing text, which is found by its object name.
TEST_F(Taps, InTheTutorialAFadeWithNoPageRecordedClearsThePageAreaAndTheTypingText) {
    TutorialManager::IsTutorial = true;
    Page<engine::Image>("left over");
    Page<engine::Image>("left over too");
    engine::SceneObject::Create("TypingAnim(Clone)");
    hud->CloseInterfaceAnimation(0.3f);
    // A single frame is 1/32 s, far short of 0.3 s, so the clearing does not wait for the fade to
    // end.
    world.Step();
    EXPECT_EQ(Pages(), 0);
    EXPECT_FALSE(engine::SceneObject::Find("TypingAnim(Clone)"));
    TutorialManager::IsTutorial = false;
}

TEST_F(Taps, OtherWaysAPageCloses) {
    // The area panel's close button: the same fade.
    OpenPanel();
    hud->NextAreaOnClick();
    EXPECT_TRUE(hud->isDisappear);
    world.Step(10);
    EXPECT_FALSE(hud->goodsProperty);

    // Closing the area before another page opens: the record only, no fade, nothing destroyed.
    OpenPanel();
    hud->CloseArea(0.3f);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_FALSE(hud->isDisappear);
    // A frame passes before the check, so a destruction put off to the end of the frame would be
    // noticed too.
    world.Step();
    EXPECT_TRUE(hud->goodsProperty);
    // CloseArea has left the panel alive, so the test removes it; the next call needs to find no
    // page.
    engine::SceneObject::Destroy(&hud->goodsProperty->gameObject());
    world.Step();
    hud->serviceType = ServiceType::multielement;
    hud->CloseArea(0.3f);  // with no page there, nothing happens
    // CloseArea frees the record only when there is a page; without one it leaves even a set
    // record alone.
    EXPECT_EQ(hud->serviceType, ServiceType::multielement);
    hud->serviceType = ServiceType::nullPage;

    // The task window's and the recruiting page's own closes.
    struct Case {
        const char* name;
        bool taskWindowGoes, recruitingGoes;
    };
    for (const Case& c : {Case{"taskManagement", true, false}, Case{"recruitingManagerPage", false, true},
                          Case{"other", false, false}}) {
        SCOPED_TRACE(c.name);
        hud->taskManagement = &Page<TaskManagement>("tasks");
        hud->recommendPlate = &Page<RecruitingManagerPage>("recruiting");
        hud->serviceType = ServiceType::taskManagement;
        // The name passed in picks the page to destroy, and an unknown name destroys none. The
        // record is freed in all three cases, though both pages were open.
        hud->EscTaskManagement(c.name);
        world.Step();
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        EXPECT_EQ(!hud->taskManagement, c.taskWindowGoes);
        EXPECT_EQ(!hud->recommendPlate, c.recruitingGoes);
        for (int i = Pages() - 1; i >= 0; --i) engine::SceneObject::Destroy(&PageAt(i)->gameObject());
        world.Step();
    }

    // The facilities window's close button.
    hud->facilitiesManagement = &Page<FacilitiesManagement>("facilities");
    hud->serviceType = ServiceType::facilitiesManagement;
    // Emptied so that the message checked below can only come from this close.
    world.Log().Clear();
    hud->OnFacilitiesClose();
    EXPECT_TRUE(world.Log().Contains("关闭了设施管理界面!"));
    // Its own click and the close fade's.
    EXPECT_EQ(Clicks(), 2);
    world.Step(10);
    EXPECT_FALSE(hud->facilitiesManagement);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
}

TEST_F(Taps, AConstructionMarkerTapGivesTheOpenConstructionPageItsCountdownLabel) {
    auto& marker = engine::SceneObject::Create("lobby|Building");
    marker.transform().SetPosition({-10, 0, 0});
    auto& mark = engine::SceneObject::Create("mark", &marker.transform());
    // The object gets the layer "Region" but no tag of that name, so the tap is told by its
    // parent's name, "lobby|Building", and not taken as a hit on a region.
    mark.SetLayer(engine::Layers::NameToLayer("Region"));
    // Centred on the marker at x -10, the box spans x from -11 to -9, clear of the lobby at the
    // origin.
    mark.AddComponent<engine::BoxCollider>().size = {2, 1, 2};
    mark.transform().SetLocalPosition({0, 0, 0});
    // The label bears the area's name, the same as the lobby region on the map. The check at the
    // end compares addresses, so it tells the HUD's own child from that region.
    auto& label = engine::SceneObject::Create("lobby", &hud->transform());
    // The construction page is already open (as its opener leaves it while the record is free).
    auto& page = engine::SceneObject::Create("building").AddComponent<BuildingAreaPage>();
    // Only the pointer is set and the record stays nullPage; with the page recorded, the tap on
    // the marker would be dropped before it reached the page.
    hud->buildingAreaPage = &page;
    Tap(ScreenOf({-10, 0, 0}), ScreenOf({-10, 0, 0}));
    EXPECT_EQ(page.ResidueTimePage.Get(), &label);
}
