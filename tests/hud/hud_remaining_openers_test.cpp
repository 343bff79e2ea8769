// The openers that no button reaches yet and the development template download: which page
// each opens and what it hands it, their guards, the finished-task toast queue, the vault gold
// popup over the facilities window, the achievement effects, and the download's failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/DocumentAsset.h"
#include "facilities/AcquireReserveGold.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/ProsperityInterface.h"
#include "shop/ExchangeAndWithdrawalInterface.h"
#include "shop/OtherSettingPlanePage.h"
#include "tasks/AccomplishTaskHint.h"
#include "tasks/TaskFinishHint.h"
#include "tests/hud/HudPagesFixture.h"
#include "world/SpecialEffectAdaptation.h"

namespace {

using hudtest::PageTemplate;
using hudtest::RegisterPageForTests;

// Runs as a namespace-scope initializer, before any test body, so the component is already
// registered when a fixture builds its pages. Begin asserts the stored result.
const bool g_pagesRegistered =
    RegisterPageForTests<AccomplishTaskHint>("AccomplishTaskHint");

// The page templates of these openers, by template name and page component.
const std::vector<std::pair<std::string, std::string>> kPages = {
    {"ExchangeAndWithdrawalInterface", "ExchangeAndWithdrawalInterface"},
    {"otherSettingPlanePage", "OtherSettingPlanePage"},
    {"UIMailContent", "UIMailContent"},
    {"AccomplishTaskHint", "AccomplishTaskHint"},
    {"taskFinishHint", "TaskFinishHint"},
    {"acquireReserveGold", "AcquireReserveGold"},
    {"prosperityInterface", "ProsperityInterface"}};

// Shared base of the two fixtures below. They run the same openers against the same HUD and differ
// only in whether the templates of kPages are packed.
struct Openers : hudtest::HudPagesTest {
    void Begin(bool withPages) {
        // A failed assertion here leaves only Begin, but since SetUp does nothing else, the
        // failure also keeps the test body from running.
        ASSERT_TRUE(g_pagesRegistered);
        assettest::Files files;
        // Without pages the map stays empty, which is what drives the openers into their "has no
        // page" branches.
        if (withPages)
            for (const auto& [name, component] : kPages)
                files["Blueprints/" + name + ".blueprint"] = PageTemplate(name, component);
        Start(files);
        // Startup may log lines of its own; clearing them means that later Contains checks see
        // only what the test caused.
        world.Log().Clear();
    }
    std::string PageName(int i) const { return PageAt(i)->gameObject().Name(); }
    // Builds a task with a single reward. The amount doubles as the task's identity: the queue
    // test tells its two tasks apart by 100 and 200.
    static TTask Task(double amount) {
        TTask t;
        t.TaskRewards.push_back({2, amount});
        return t;
    }
};

struct WithPages : Openers {
    void SetUp() override { Begin(true); }
};
struct WithoutPages : Openers {
    void SetUp() override { Begin(false); }
};

}  // namespace

// Walks one table of openers on a single HUD. Each case starts from an empty page area and a
// nullPage record, so the end of the loop body has to restore both.
TEST_F(WithPages, EachOpenerOpensItsPageInThePageAreaWithWhatItNeeds) {
    struct Case {
        // The instance carries its template's name plus "(Clone)", so the template UIMailContent
        // shows up as "UIMailContent(Clone)".
        const char* page;  // the page area's child
        std::function<void(ServiceUpManage&)> open;
        // The last two cases return a constant true, so for them only the child's name and the
        // record are checked.
        std::function<bool(ServiceUpManage&)> kept;  // the field holds the page
        // The expected serviceType after opening. Only the settings page records itself; the other
        // five leave nullPage.
        ServiceType record;
    };
    const Case cases[] = {
        {"ExchangeAndWithdrawalInterface(Clone)", [](ServiceUpManage& h) { h.StorePlanePageInit(); },
         [](ServiceUpManage& h) { return bool(h.storePlanePage); }, ServiceType::nullPage},
        {"otherSettingPlanePage(Clone)", [](ServiceUpManage& h) { h.OtherSettingPlanePageInit(); },
         [](ServiceUpManage& h) { return bool(h.otherSettingPlanePage); }, ServiceType::settingPage},
        {"UIMailContent(Clone)", [](ServiceUpManage& h) { h.MailContentOpen(12); },
         [](ServiceUpManage& h) { return bool(h.mailContent); }, ServiceType::nullPage},
        {"AccomplishTaskHint(Clone)", [](ServiceUpManage& h) { h.AccomplishTaskHintInit("30104"); },
         [](ServiceUpManage& h) { return h.accomplishTaskHint && h.accomplishTaskHint->curId == "30104"; },
         ServiceType::nullPage},
        {"acquireReserveGold(Clone)", [](ServiceUpManage& h) { h.AcquireReserveGoldInit("120", "30"); },
         [](ServiceUpManage&) { return true; }, ServiceType::nullPage},
        {"prosperityInterface(Clone)", [](ServiceUpManage& h) { h.ProsperityInterfaceInit(); },
         [](ServiceUpManage&) { return true; }, ServiceType::nullPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        c.open(*hud);
        // Fatal on purpose, because the lines below dereference page 0.
        ASSERT_EQ(Pages(), 1);
        EXPECT_EQ(PageName(0), c.page);
        EXPECT_TRUE(c.kept(*hud));
        EXPECT_EQ(hud->serviceType, c.record);
        engine::SceneObject::Destroy(&PageAt(0)->gameObject());
        // Clears the settingPage record left by the settings case, since a recorded page can make
        // a later guarded opener refuse. The step after it lets the destruction finish, so the
        // next case again counts exactly one page.
        hud->serviceType = ServiceType::nullPage;
        world.Step();
    }
    // The star page's rows come from the star row template the HUD holds.
    EXPECT_TRUE(hud->starLevelItemPre);
}

TEST_F(WithPages, TheGuardedOpenersOpenOnceAndNotOverARecordedPage) {
    // The exchange page is not recorded: once open, only a second one is refused.
    hud->StorePlanePageInit();
    // serviceType is still nullPage at this point, so this refusal cannot come from the record.
    hud->StorePlanePageInit();
    EXPECT_EQ(Pages(), 1);
    engine::SceneObject::Destroy(&hud->storePlanePage->gameObject());
    world.Step();

    // The settings page is: neither a second one nor the exchange page opens over it.
    hud->OtherSettingPlanePageInit();
    ASSERT_TRUE(hud->otherSettingPlanePage);
    hud->OtherSettingPlanePageInit();
    hud->StorePlanePageInit();
    EXPECT_EQ(Pages(), 1);
    // Holds for two reasons together: the reference to the page destroyed above has gone empty,
    // and the refused opener did not fill it again.
    EXPECT_FALSE(hud->storePlanePage);

    // Its buttons reach the settings router.
    world.Log().Clear();
    // UIMail is not among the packed templates, so the logged failure of MailOpen is the evidence
    // that the button name was routed there.
    hud->otherSettingPlanePage->createAction("MailBtn");
    EXPECT_TRUE(world.Log().Contains("MailOpen has no page UIMail"));
}

TEST_F(WithPages, TheFinishedTaskToastTakesTheFirstWaitingTaskOutsideTheTutorial) {
    hud->PopOpFinishTaskBox();  // none waiting
    EXPECT_EQ(Pages(), 0);
    hud->taskTask = {Task(100), Task(200)};
    // The flag is static rather than part of the HUD, so it must be set back to false before the
    // pop that should succeed. While it is true, the pop opens nothing and both tasks stay queued.
    Tutorial::TutorialManager::IsTutorial = true;
    hud->PopOpFinishTaskBox();
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(hud->taskTask.size(), 2u);

    Tutorial::TutorialManager::IsTutorial = false;
    // Takes from the front: the page receives the task worth 100, and the queue shrinks from two
    // entries to the one worth 200.
    hud->PopOpFinishTaskBox();
    ASSERT_TRUE(hud->taskFinishHint);
    EXPECT_EQ(PageName(0), "taskFinishHint(Clone)");
    ASSERT_EQ(hud->taskFinishHint->curTask.TaskRewards.size(), 1u);
    EXPECT_EQ(hud->taskFinishHint->curTask.TaskRewards[0].amount, 100);
    ASSERT_EQ(hud->taskTask.size(), 1u);
    EXPECT_EQ(hud->taskTask[0].TaskRewards[0].amount, 200);
}

TEST_F(WithoutPages, WithoutTheirTemplatesTheOpenersLogAndTheWaitingTaskKeepsItsPlace) {
    struct Case {
        std::function<void(ServiceUpManage&)> open;
        const char* logged;
    };
    const Case cases[] = {
        {[](ServiceUpManage& h) { h.StorePlanePageInit(); }, "StorePlanePageInit has no page ExchangeAndWithdrawalInterface"},
        {[](ServiceUpManage& h) { h.OtherSettingPlanePageInit(); }, "OtherSettingPlanePageInit has no page otherSettingPlanePage"},
        {[](ServiceUpManage& h) { h.MailContentOpen(1); }, "MailContentOpen has no page UIMailContent"},
        {[](ServiceUpManage& h) { h.AccomplishTaskHintInit("1"); }, "AccomplishTaskHintInit has no page AccomplishTaskHint"},
        {[](ServiceUpManage& h) { h.AcquireReserveGoldInit("1", "2"); }, "AcquireReserveGoldInit has no page acquireReserveGold"},
        {[](ServiceUpManage& h) { h.ProsperityInterfaceInit(); }, "ProsperityInterfaceInit has no page prosperityInterface"},
        {[](ServiceUpManage& h) {
             // Queued inside the case because an empty queue would return without reaching the
             // template lookup. This case runs last, and the size check after the loop shows that
             // the failed pop did not consume the task.
             h.taskTask = {Task(5)};
             h.PopOpFinishTaskBox();
         },
         "PopOpFinishTaskBox has no page taskFinishHint"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so a message can only come from the opener just called.
        world.Log().Clear();
        c.open(*hud);
        EXPECT_TRUE(world.Log().Contains(c.logged)) << c.logged;
        EXPECT_EQ(Pages(), 0);
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    }
    EXPECT_EQ(hud->taskTask.size(), 1u);
}

TEST_F(WithPages, TheVaultGoldPopupHidesTheFacilitiesWindowWhileItPlays) {
    // Without a facilities window nothing is hidden.
    hud->AcquireReserveGoldInit("1", "2");
    auto* first = PageAt(0)->gameObject().GetComponent<AcquireReserveGold>();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->buildPageTf);

    auto& window = Page<FacilitiesManagement>("FacilitiesManagement");
    // The popup finds the window through this field, so the test sets it by hand. The first popup
    // ran while it was unset and therefore kept no window.
    hud->facilitiesManagement = &window;
    hud->AcquireReserveGoldInit("1", "2");
    // Nothing is destroyed in this test, so children accumulate: the first popup is 0, the window
    // 1 and this popup 2.
    auto* popup = PageAt(2)->gameObject().GetComponent<AcquireReserveGold>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->buildPageTf.Get(), &window.gameObject());
    EXPECT_FALSE(window.gameObject().ActiveSelf());
}

TEST_F(WithPages, TheAchievementEffectIsFullOrNotAndFitsTheScreen) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        engine::SceneObject* effect = hud->AccomplishProgressEffectInit(full);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->Name(), full ? "EFF_shuijingqiuman(Clone)" : "EFF_shuijingqiu(Clone)");
        // The effect sits at the scene root instead of under the page area, so no parent's
        // destruction would remove it and the loop destroys it itself.
        EXPECT_EQ(effect->transform().Parent(), nullptr);
        EXPECT_TRUE(effect->GetComponent<SpecialEffectAdaptation>());
        engine::SceneObject::Destroy(effect);
    }
}

// ---- The development template download ----

namespace {

struct Download : hudtest::HudPagesTest {
    void SetUp() override { Start(); }
    // A bundle of the layout of one facility row, packed where nothing else loads it.
    std::string PackedRowBundle() {
        const std::string dir = world.Dir().Str() + "/download";
        world.Pack({{"Blueprints/goodsattribute.blueprint", testsupport::ShippedContent("Blueprints/goodsattribute.blueprint")}},
                   dir);
        // Packing places the bundle under Android, with the blueprint's path in lower case and
        // without its extension.
        return dir + "/Android/blueprints/goodsattribute";
    }
    std::vector<ServiceUpManage::Template> got;
    // The callback captures the fixture and appends to got, so it can run in a later step, after
    // LoadPre has returned.
    std::function<void(ServiceUpManage::Template)> Keep() {
        return [this](ServiceUpManage::Template t) { got.push_back(std::move(t)); };
    }
};

}  // namespace

TEST_F(Download, TheRowTemplateOfADownloadedBundleReachesTheCallbackEachTime) {
    const std::string bundle = PackedRowBundle();
    // The second round loads the same bundle again, which fails if the first load leaves something
    // behind that blocks a repeat. The wait expects one template in total after round 0 and two
    // after round 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        world.Log().Clear();
        hud->LoadPre(bundle, Keep());
        ASSERT_TRUE(world.StepUntil([&] { return got.size() == size_t(round + 1); }, 10));
        EXPECT_EQ(got.back()->Name(), "goodsattribute");
        EXPECT_TRUE(got.back()->IsTemplate());
        EXPECT_TRUE(world.Log().Contains("8888888"));
    }
}

TEST_F(Download, NoCallbackNoFileOrNoRowTemplateHandsNothing) {
    const std::string bundle = PackedRowBundle();
    hud->LoadPre(bundle, nullptr);
    world.Step(5);
    // The successful loads above log this marker, so its absence after five steps shows that a
    // null callback stops the load before that point.
    EXPECT_FALSE(world.Log().Contains("8888888"));

    hud->LoadPre(world.Dir().Str() + "/download/no_such_bundle", Keep());
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains("LoadPre could not fetch"); }, 10));

    // A bundle without the row template.
    world.Pack({{"Blueprints/EffectInit.blueprint", testsupport::ShippedContent("Blueprints/EffectInit.blueprint")}},
               world.Dir().Str() + "/other");
    // Here the fetch itself succeeds, but the bundle holds only EffectInit, so the failure comes
    // from the later lookup by template name.
    hud->LoadPre(world.Dir().Str() + "/other/Android/blueprints/effectinit", Keep());
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains("LoadPre found no template goodsattribute"); }, 10));
    // Covers both failing loads at once, as each was given a callback that would have added to
    // got.
    EXPECT_TRUE(got.empty());
}
