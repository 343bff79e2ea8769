/*
 * Checks the cost confirmation dialog: its buttons, its kind and go-to flag, and how its texts,
 * icon and message box follow the arguments. The CostDialog tests use a dialog wired by hand,
 * which is stepped once in SetUp so that its buttons are bound. Each test then shows it with
 * SetAction, fills it and presses its buttons or reads its fields. The last test loads the shipped
 * template through the asset manager instead and checks that the same fields are wired there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "hud/CostConfirmationPage.h"
#include "support/World.h"

namespace {

// A dialog with every field wired, as its template makes it, started.
struct CostDialog : ::testing::Test {
    testsupport::World world;
    CostConfirmationPage* page = nullptr;
    // Kept so that tests can see whether the dialog has switched the fitter off.
    engine::ContentSizeFitter* text0Fitter = nullptr;

    // The RectTransform goes on before the component asked for, and the object becomes a child of
    // the given parent.
    template <class T>
    T& Child(engine::SceneObject& parent, const char* name) {
        auto& o = engine::SceneObject::Create(name, &parent.transform());
        o.AddComponent<engine::RectTransform>();
        return o.AddComponent<T>();
    }

    void SetUp() override {
        auto& root = engine::SceneObject::Create("costConfirmationPage");
        root.AddComponent<engine::RectTransform>();
        page = &root.AddComponent<CostConfirmationPage>();
        auto& content = engine::SceneObject::Create("content", &root.transform());
        auto& contentRt = content.AddComponent<engine::RectTransform>();
        content.AddComponent<engine::VerticalLayoutGroup>();
        auto& data = engine::SceneObject::Create("contentData", &content.transform());
        auto& dataRt = data.AddComponent<engine::RectTransform>();
        page->titleText = &Child<engine::Text>(root, "title");
        page->ico = &Child<engine::Image>(data, "ico");
        page->costText = &Child<engine::Text>(data, "cost");
        page->text0 = &Child<engine::Text>(content, "text0");
        // The fitter sits on the message's own object, whose size Text0Size reads.
        text0Fitter = &page->text0->gameObject().AddComponent<engine::ContentSizeFitter>();
        page->text1 = &Child<engine::Text>(content, "text1");
        page->confirmButton = &Child<engine::Button>(root, "confirm");
        page->confirmTex = &Child<engine::Text>(page->confirmButton->gameObject(), "Text");
        page->cancelButton = &Child<engine::Button>(root, "cancel");
        page->contentRt = &contentRt;
        page->contentDataRt = &dataRt;
        // The fields are wired before this first frame, in which the dialog binds its buttons.
        world.Step();
    }

    std::string TextOf(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
    bool IconShown() const { return page->ico->gameObject().ActiveSelf(); }
    engine::Vector2 Text0Size() const {
        return page->text0->gameObject().GetComponent<engine::RectTransform>()->sizeDelta;
    }
};

// The action records what it sees while it runs. A single false shows both that the dialog was
// already hidden and that three attempts to confirm ran the action once.
TEST_F(CostDialog, ConfirmHidesTheDialogBeforeTheOwnersActionAndRunsItOncePerShowing) {
    std::vector<bool> shownDuringAction;
    std::vector<int> typeDuringAction;
    page->confirmOnClick = [&] {
        shownDuringAction.push_back(page->isAction);
        typeDuringAction.push_back(page->type);
    };
    page->SetAction(true, 1);
    page->SetTitleText("Buy", true);
    ASSERT_TRUE(page->confirmButton->Click());
    EXPECT_FALSE(page->confirmButton->Click());  // the dialog is gone: diamonds are not spent twice
    page->ConfirmOnClick();                      // a second press delivered in the same frame
    EXPECT_EQ(shownDuringAction, std::vector<bool>{false});
    EXPECT_EQ(typeDuringAction, std::vector<int>{1});  // the action still reads the kind
    EXPECT_TRUE(page->isGoTo);
    EXPECT_FALSE(page->gameObject().ActiveSelf());

    // Showing the dialog again is what allows another confirm; the owner's action was not set a
    // second time.
    page->SetAction(true, 1);  // shown again: confirm works again
    ASSERT_TRUE(page->confirmButton->Click());
    EXPECT_EQ(shownDuringAction.size(), 2u);
}

// Unlike confirm, which leaves the kind readable for the action, cancel puts it back from 1 to 0.
// The go-to flag set through SetTitleText survives both.
TEST_F(CostDialog, CancelHidesAndResetsTheKindButKeepsTheGoToVariant) {
    int confirms = 0;
    page->confirmOnClick = [&] { ++confirms; };
    page->SetAction(true, 1);
    page->SetTitleText("tips", true);
    ASSERT_TRUE(page->cancelButton->Click());
    EXPECT_FALSE(page->isAction);
    EXPECT_FALSE(page->gameObject().ActiveSelf());
    EXPECT_EQ(page->type, 0);
    EXPECT_TRUE(page->isGoTo);
    EXPECT_EQ(confirms, 0);
}

// The four cases cover shown and hidden with kinds 0 and 1; just shown with kind 0 refreshes. They
// run on one dialog, so no case may depend on what the one before left behind.
TEST_F(CostDialog, ContinuousRefreshOnlyWhileShownWithTheChangingKind) {
    struct Case {
        bool shown;
        int type;
        bool refresh;
    };
    for (const Case c : {Case{false, 0, false}, Case{true, 0, true}, Case{true, 1, false}, Case{false, 1, false}}) {
        page->SetAction(c.shown, c.type);
        EXPECT_EQ(page->IsContinuousRefresh(), c.refresh) << c.shown << " " << c.type;
    }
}

TEST_F(CostDialog, ALoneMessageGetsTheFixedBoxForTheRestOfTheDialogsLife) {
    page->SetAction(true, 1);
    // With no sum, second text or product name, the message stands alone: the icon goes, the
    // fitter is switched off and the box becomes 600 by 169.
    page->SetDiamondSumText("", "This resort is not open yet", "", "");
    EXPECT_FALSE(IconShown());
    EXPECT_FALSE(text0Fitter->enabled());
    EXPECT_EQ(Text0Size(), engine::Vector2(600, 169));
    EXPECT_EQ(TextOf(page->text0), "This resort is not open yet");
    // An empty second text still gets the leading blank, which leaves a single space.
    EXPECT_EQ(TextOf(page->text1), " ");

    // A sum and a second line bring the icon back, but not the fitter or the old box size.
    page->SetDiamondSumText("120", "Spend", "to refresh", "");
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(TextOf(page->costText), "120");
    EXPECT_FALSE(text0Fitter->enabled());
    EXPECT_EQ(Text0Size(), engine::Vector2(600, 169));
}

TEST_F(CostDialog, TheSecondLineTakesTheProductNameWithoutTheLeadingBlank) {
    struct Case {
        const char* sum;
        const char* text1;
        const char* goods;
        const char* shown;
        bool icon;
    };
    // The product name decides the blank. With Cocktail, {0} is replaced and no blank is added;
    // without a name, {0} stays as written behind a blank. Tea has no placeholder to fill, yet it
    // still removes the blank. The icon depends on the sum alone.
    const std::vector<Case> cases = {
        {"30", "to finish {0} at once", "Cocktail", "to finish Cocktail at once", true},
        {"30", "to finish {0} at once", "", " to finish {0} at once", true},
        {"", "to buy diamonds", "", " to buy diamonds", false},
        {"5", "no placeholder", "Tea", "no placeholder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text1);
        page->SetDiamondSumText(c.sum, "Spend", c.text1, c.goods);
        EXPECT_EQ(TextOf(page->text1), c.shown);
        EXPECT_EQ(IconShown(), c.icon);
        EXPECT_TRUE(text0Fitter->enabled());  // a second line: the message keeps its fitter
    }
}

// Hiding and showing does not bring the cancel button back after SetSingleButtonHint; that takes
// SetDoubleChoicePattern. An owner that shares the dialog between both forms has to choose one
// each time.
TEST_F(CostDialog, TheButtonChoiceAndCaptionStayUntilChanged) {
    page->SetAction(true, 1);
    page->SetSingleButtonHint();
    EXPECT_FALSE(page->cancelButton->gameObject().ActiveSelf());
    page->SetAction(false, 1);
    page->SetAction(true, 1);
    EXPECT_FALSE(page->cancelButton->gameObject().ActiveSelf());
    page->SetDoubleChoicePattern();
    EXPECT_TRUE(page->cancelButton->gameObject().ActiveSelf());
    page->SetConfirmTex("Go to the shop");
    EXPECT_EQ(TextOf(page->confirmTex), "Go to the shop");
    page->SetTitleText("Tip", false);
    EXPECT_EQ(TextOf(page->titleText), "Tip");
    EXPECT_FALSE(page->isGoTo);
}

TEST_F(CostDialog, DestroyingTheDialogUnbindsItsButtonsAndDropsTheAction) {
    int confirms = 0;
    page->confirmOnClick = [&] { ++confirms; };
    // Taken before OnDestroy, so the press below does not depend on the page's own reference.
    engine::Button* confirm = page->confirmButton.Get();
    // Called directly, so the objects stay alive and the button can still be pressed afterwards.
    page->OnDestroy();
    EXPECT_FALSE(page->confirmOnClick);
    // Shown again first, so that a hidden dialog is not the reason why the press does nothing.
    page->SetAction(true, 1);
    confirm->Click();
    EXPECT_EQ(confirms, 0);
}

}  // namespace

#include "core/GameConfigs.h"
#include "startup/assets/AssetManager.h"
#include "startup/assets/PackedContent.h"
#include "support/ShippedContent.h"

namespace {

// The hand-wired fixture cannot notice a field missing from the template, so this test makes the
// dialog from the packed file.
TEST(CostDialogTemplate, TheShippedTemplateWiresEveryFieldAndItsButtons) {
    assettest::PackedWorld w;
    w.Pack({{"Blueprints/costConfirmationPage.blueprint",
             testsupport::ShippedContent("Blueprints/costConfirmationPage.blueprint")}},
           w.Streaming());
    auto& assets = w.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
    engine::SceneObject* o = assets.CreateObj(GameConfigs::GetUIPath("costConfirmationPage"));
    ASSERT_TRUE(o);
    auto* page = o->GetComponent<CostConfirmationPage>();
    ASSERT_TRUE(page);
    // One expectation covers the ten references, so a failure does not tell which of them is
    // empty.
    EXPECT_TRUE(page->titleText && page->ico && page->costText && page->text0 && page->text1 && page->confirmTex &&
                page->confirmButton && page->cancelButton && page->contentRt && page->contentDataRt);
    page->SetAction(false, 1);  // as its owners make it
    w.Step();
    int confirms = 0;
    page->confirmOnClick = [&] { ++confirms; };
    // The dialog was hidden before its first frame, so it has to be shown and stepped before its
    // buttons react.
    page->SetAction(true, 1);
    page->SetDiamondSumText("", "Not open", "", "");
    w.Step();  // its buttons are bound when it first runs
    ASSERT_TRUE(page->confirmButton->Click());
    // The first press has hidden the dialog, so the second is refused and the count stays at 1.
    EXPECT_FALSE(page->confirmButton->Click());
    EXPECT_EQ(confirms, 1);
    // Confirm left the dialog hidden, so it is shown again before cancel can be pressed.
    page->SetAction(true, 1);
    ASSERT_TRUE(page->cancelButton->Click());
    EXPECT_FALSE(o->ActiveSelf());
}

}  // namespace
