/*
 * Drives the message box helper inside a packed world: a template and a language table are packed,
 * the world is started in bundle mode, and the helper then makes, shows and hides the box. Presses
 * go through UiDriver by scene path where visibility matters, and straight to the component's
 * callbacks where the button is hidden or absent. The helper's m_panel and m_messageBox are the
 * shared state, read between steps to see whether a box exists and whether it is up. Scene and
 * content have to be in place before the first Init or Show, since the box is built from both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hud/MessageBox.h"
#include "hud/MessageBoxHelper.h"
#include "startup/assets/PackedContent.h"
#include "support/ShippedContent.h"

using assettest::Files;
using assettest::PackedWorld;
using assettest::Template;
using Brindle::Asset::AssetLoadMode;

namespace {

// The template as the game ships it.
std::string ShippedTemplate() { return testsupport::ShippedContent("Blueprints/MessageBox.blueprint"); }

MessageBoxHelper& Helper() { return MessageBoxHelper::Instance(); }

// Gives "<no text>" when either the object or its Text component is missing, so a wrong path fails
// as a readable mismatch and not as a null dereference.
std::string TextAt(const std::string& path) {
    engine::SceneObject* o = engine::SceneObject::Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text>";
}

// Adds 1 for each direct child that carries a MessageBox. Deeper descendants are not looked at,
// and a parent that is not found gives 0.
int BoxesUnder(const char* parent) {
    engine::SceneObject* p = engine::SceneObject::Find(parent);
    int n = 0;
    if (p)
        for (auto& c : p->Children()) n += c->GetComponent<MessageBox>() != nullptr;
    return n;
}

// ADD_FAILURE is non-fatal, so one run reports every error entry in the log and the test still
// goes on to its end.
void ExpectNoErrors(testsupport::World& w) {
    for (auto& e : w.Log().Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

// The rows supply the button captions: in English, logInAgain puts "Log in again" on Button_ok and
// noText puts "No" on Button_cancle. The tests compare with these strings, so the two must change
// together.
const char kTexts[] = "id,name,English,Chinese\n1,logInAgain,Log in again,重新登录\n2,noText,No,否\n";

// These paths hold only while the box hangs under the root object Canvas; a box at the scene root
// needs the path without that first part.
const char kOk[] = "Canvas/MessageBox(Clone)/Button_ok";
const char kCancel[] = "Canvas/MessageBox(Clone)/Button_cancle";

// googletest builds a new fixture for each test, so no packed content or scene carries over,
// although the helper itself is reached through a singleton.
struct MessageBoxTest : ::testing::Test {
    PackedWorld w;

    void SetUp() override {
        auto& scenes = w.Engine().Scenes();
        // Both scenes are built alike, so going from Map to Other ends the old box without
        // changing what a new one finds to hang under.
        for (const char* name : {"Map", "Other"})
            scenes.Register(name, [](engine::Scene&) {
                auto& canvas = engine::SceneObject::Create("Canvas");
                canvas.AddComponent<engine::Canvas>();
                // Shows whether the box keeps its local placement under the canvas.
                canvas.transform().SetLocalPosition({360, 640, 0});
            });
        scenes.LoadScene("Map");
    }

    // Packing comes before Start because the started world loads the template and the texts from
    // what was packed into the streaming directory.
    void StartShipped() {
        w.Pack({{"Blueprints/MessageBox.blueprint", ShippedTemplate()}, {"Excel/ExcelAsset/UILanguage.csv", kTexts}},
               w.Streaming());
        w.Start(AssetLoadMode::LocalAssetBundler);
    }

};

}  // namespace

TEST_F(MessageBoxTest, InitMakesAHiddenBoxUnderTheCanvasWithTheButtonTexts) {
    StartShipped();
    // Starting the world alone makes no box; it takes Init or the first Show.
    EXPECT_FALSE(Helper().m_panel);
    Helper().Init();
    // Fatal on purpose, as the lines below dereference both references.
    ASSERT_TRUE(Helper().m_panel && Helper().m_messageBox);
    engine::SceneObject& panel = *Helper().m_panel;
    EXPECT_EQ(panel.Name(), "MessageBox(Clone)");
    EXPECT_FALSE(panel.ActiveSelf());
    ASSERT_NE(panel.transform().Parent(), nullptr);
    EXPECT_EQ(panel.transform().Parent()->gameObject().Name(), "Canvas");
    // The canvas stands at (360, 640, 0). A box that kept its world position when it was parented
    // would show an offset here instead of zero.
    EXPECT_EQ(panel.transform().LocalPosition(), engine::Vector3(0, 0, 0));
    auto* ok = panel.transform().Find("Button_ok/Text")->gameObject().GetComponent<engine::Text>();
    auto* no = panel.transform().Find("Button_cancle/Text")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(ok->text, "Log in again");
    EXPECT_EQ(no->text, "No");
    // The component's own reference must point at the very Text in the hierarchy, or Show would
    // write its message somewhere the player does not see.
    EXPECT_EQ(Helper().m_messageBox->m_msgText.Get(),
              panel.transform().Find("Text_msg")->gameObject().GetComponent<engine::Text>());
    ExpectNoErrors(w);
}

// OK runs its action and leaves the box up, press after press, until whoever gets the result
// hides it.
TEST_F(MessageBoxTest, ShowWritesTheTextsAndOkRunsItsActionWithTheBoxUp) {
    StartShipped();
    int oks = 0, cancels = 0;
    std::vector<bool> shownDuringOk;
    // The action records whether the panel is active at the moment it runs, which a check after
    // the click could not tell.
    Helper().Show("loginErrorText", "ConnectFail", [&] { ++oks; shownDuringOk.push_back(Helper().m_panel->ActiveSelf()); },
                  [&] { ++cancels; });
    ASSERT_TRUE(Helper().m_panel);
    EXPECT_TRUE(Helper().m_panel->ActiveInHierarchy());
    EXPECT_EQ(TextAt("Canvas/MessageBox(Clone)/Text_msg"), "loginErrorText");
    EXPECT_EQ(TextAt("Canvas/MessageBox(Clone)/Text_title"), "ConnectFail");
    EXPECT_EQ(TextAt("Canvas/MessageBox(Clone)/Button_ok/Text"), "Log in again");

    ASSERT_TRUE(engine::UiDriver::ClickButton(kOk));
    EXPECT_TRUE(Helper().m_panel->ActiveSelf());
    ASSERT_TRUE(engine::UiDriver::ClickButton(kOk));
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(shownDuringOk, (std::vector<bool>{true, true}));
    EXPECT_EQ(cancels, 0);

    Helper().Hide();  // the login answer
    EXPECT_FALSE(Helper().m_panel->ActiveSelf());
    EXPECT_TRUE(w.Log().Contains("Hide"));
    // A hidden button cannot be clicked: ClickButton returns false and the count stays at 2.
    EXPECT_FALSE(engine::UiDriver::ClickButton(kOk));
    EXPECT_EQ(oks, 2);
}

// The cancel action looks at the panel while it runs. A recorded false proves that hiding came
// first, so an action may show the box again without having it hidden afterwards.
TEST_F(MessageBoxTest, CancelHidesTheBoxBeforeItsActionRuns) {
    StartShipped();
    int oks = 0;
    std::vector<bool> shownDuringCancel;
    Helper().Show("m", "t", [&] { ++oks; }, [&] { shownDuringCancel.push_back(Helper().m_panel->ActiveSelf()); });
    ASSERT_TRUE(engine::UiDriver::ClickButton(kCancel));
    EXPECT_EQ(shownDuringCancel, std::vector<bool>{false});
    EXPECT_FALSE(Helper().m_panel->ActiveSelf());
    EXPECT_EQ(oks, 0);
    // The second press finds the box hidden, so it is refused and the recorded list keeps its
    // single entry.
    EXPECT_FALSE(engine::UiDriver::ClickButton(kCancel));
    EXPECT_EQ(shownDuringCancel.size(), 1u);
}

TEST_F(MessageBoxTest, HideForgetsTheOkActionButKeepsTheCancelAction) {
    StartShipped();
    int oks = 0, cancels = 0;
    Helper().Show("m", "t", [&] { ++oks; }, [&] { ++cancels; });
    Helper().Hide();
    MessageBox& box = *Helper().m_messageBox;
    EXPECT_FALSE(box.m_okCallback);
    // Both callbacks are called directly because the buttons of a hidden box take no clicks. The
    // OK call must also survive having no action left.
    box.OkCallback();
    box.CancleCallback();
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(cancels, 1);
}

TEST_F(MessageBoxTest, ShowingAgainReusesTheBoxAndReplacesTextsAndActions) {
    StartShipped();
    std::vector<std::string> ran;
    Helper().Show("first", "one", [&] { ran.push_back("ok1"); }, [&] { ran.push_back("no1"); });
    // Held so that the second Show can be compared by identity: the same object must come back,
    // with no second box beside it.
    engine::Ref<engine::SceneObject> first = Helper().m_panel;
    Helper().Show("second", "two", [&] { ran.push_back("ok2"); }, [&] { ran.push_back("no2"); });
    EXPECT_EQ(Helper().m_panel, first);
    EXPECT_EQ(BoxesUnder("Canvas"), 1);
    EXPECT_EQ(TextAt("Canvas/MessageBox(Clone)/Text_msg"), "second");
    EXPECT_EQ(TextAt("Canvas/MessageBox(Clone)/Text_title"), "two");
    ASSERT_TRUE(engine::UiDriver::ClickButton(kOk));
    Helper().m_messageBox->CancleCallback();  // the cancel action outlives the hiding
    EXPECT_EQ(ran, (std::vector<std::string>{"ok2", "no2"}));
}

// The box belongs to its scene, so a scene change destroys it and empties both helper references.
// The next Show must notice that and build a new box, captions included.
TEST_F(MessageBoxTest, ABoxWhoseSceneEndedIsMadeAgainInTheNewScene) {
    StartShipped();
    int oks = 0;
    Helper().Show("m", "t", [&] { ++oks; }, nullptr);
    engine::Ref<engine::SceneObject> old = Helper().m_panel;
    // Taken while the old box is alive, because its reference can no longer be followed once the
    // scene has ended.
    int oldId = old->InstanceId();
    w.Engine().Scenes().LoadScene("Other");
    w.Step();
    EXPECT_FALSE(Helper().m_panel);
    EXPECT_FALSE(Helper().m_messageBox);
    Helper().Hide();  // nothing to hide: only the log line
    EXPECT_FALSE(Helper().m_panel);

    Helper().Show("again", "t2", [&] { oks += 10; }, nullptr);
    ASSERT_TRUE(Helper().m_panel);
    EXPECT_NE(Helper().m_panel->InstanceId(), oldId);
    EXPECT_EQ(BoxesUnder("Canvas"), 1);
    EXPECT_EQ(TextAt("Canvas/MessageBox(Clone)/Text_msg"), "again");
    EXPECT_EQ(TextAt("Canvas/MessageBox(Clone)/Button_cancle/Text"), "No");
    ASSERT_TRUE(engine::UiDriver::ClickButton(kOk));
    // Adding 10 tells the actions apart: 10 means the new action ran alone, while 1 or 11 would
    // mean the old one had run as well.
    EXPECT_EQ(oks, 10);
}

// With null actions OK still leaves the box up and cancel still hides it, so the visible behaviour
// does not depend on an action being given.
TEST_F(MessageBoxTest, ActionsThatAreNoneDoNothing) {
    StartShipped();
    Helper().Show("m", "t", nullptr, nullptr);
    ASSERT_TRUE(engine::UiDriver::ClickButton(kOk));
    EXPECT_TRUE(Helper().m_panel->ActiveSelf());
    Helper().Show("m", "t", nullptr, nullptr);
    ASSERT_TRUE(engine::UiDriver::ClickButton(kCancel));
    EXPECT_FALSE(Helper().m_panel->ActiveSelf());
    ExpectNoErrors(w);
}

TEST_F(MessageBoxTest, AnActionMayShowAgainOrEndTheBoxScene) {
    StartShipped();
    // OK shows the box again with new actions while its own action is running.
    std::vector<std::string> ran;
    // Captured by copy, so the string lives inside the action itself. Reading it after the nested
    // Show proves that the running action is kept alive even though Show has replaced it.
    std::string captured = "first action's state";
    Helper().Show("m", "t",
                  [&, captured] {
                      Helper().Show("retry", "t", [&] { ran.push_back("second"); }, nullptr);
                      ran.push_back(captured);
                  },
                  nullptr);
    ASSERT_TRUE(engine::UiDriver::ClickButton(kOk));
    ASSERT_TRUE(engine::UiDriver::ClickButton(kOk));
    // The first press records the captured string and installs the new action, and the second
    // press runs that one.
    EXPECT_EQ(ran, (std::vector<std::string>{"first action's state", "second"}));

    // Cancel replaces the scene at once (outside a frame), destroying the box under it.
    Helper().Show("m", "t", nullptr, [&] { w.Engine().Scenes().LoadScene("Other"); });
    ASSERT_TRUE(engine::UiDriver::ClickButton(kCancel));
    // Checked before any Step: the reference is empty as soon as the scene has been replaced from
    // within the cancel action.
    EXPECT_FALSE(Helper().m_panel);
    w.Step();
    Helper().Show("m", "t", nullptr, nullptr);
    EXPECT_TRUE(Helper().m_panel && Helper().m_panel->ActiveSelf());
}

TEST_F(MessageBoxTest, WithoutACanvasTheBoxStaysAtTheSceneRoot) {
    StartShipped();
    w.Engine().Scenes().Register("Bare", [](engine::Scene&) { engine::SceneObject::Create("Launcher"); });
    w.Engine().Scenes().LoadScene("Bare");
    int oks = 0;
    Helper().Show("m", "t", [&] { ++oks; }, nullptr);
    ASSERT_TRUE(Helper().m_panel);
    EXPECT_EQ(Helper().m_panel->transform().Parent(), nullptr);
    EXPECT_TRUE(w.Log().Contains("no Canvas"));
    // The path starts at the box itself, since there is no canvas above it, and the button works
    // there too.
    ASSERT_TRUE(engine::UiDriver::ClickButton("MessageBox(Clone)/Button_ok"));
    EXPECT_EQ(oks, 1);
}

// Each case packs a template with something missing and then uses the helper as usual. Without a
// template or without the component no panel is kept; without the children the box is made and
// works as far as it can.
TEST(MessageBoxTemplate, ABrokenTemplateIsLoggedAndSurvived) {
    struct Case {
        const char* name;
        Files files;
        bool made;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"no template", {{"Blueprints/Other.blueprint", Template("Other")}}, false, "could not be created"},
        {"no component", {{"Blueprints/MessageBox.blueprint", Template("MessageBox")}}, false, "no MessageBox component"},
        {"no children",
         {{"Blueprints/MessageBox.blueprint",
           R"({"kind": "template", "root": {"name": "MessageBox", "components": [{"type": "MessageBox"}]}})"}},
         true,
         "no button at Button_cancle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps its log and packed files apart, so a message from one
        // case cannot satisfy the check of the next.
        PackedWorld world;
        world.Engine().Scenes().Register("Map", [](engine::Scene&) {
            engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
        });
        world.Engine().Scenes().LoadScene("Map");
        Files files = c.files;
        files["Excel/ExcelAsset/UILanguage.csv"] = kTexts;
        world.Pack(files, world.Streaming());
        world.Start(AssetLoadMode::LocalAssetBundler);
        int oks = 0;
        Helper().Show("m", "t", [&] { ++oks; }, nullptr);
        EXPECT_TRUE(world.Log().Contains(c.log));
        EXPECT_EQ(static_cast<bool>(Helper().m_panel), c.made);
        EXPECT_EQ(BoxesUnder("Canvas"), c.made ? 1 : 0);
        if (c.made) {
            EXPECT_TRUE(Helper().m_panel->ActiveSelf());
            // Called directly because this template has no button to press.
            Helper().m_messageBox->OkCallback();
            EXPECT_EQ(oks, 1);
        }
        // Runs for every case, so hiding is also tried where no box was made.
        Helper().Hide();
    }
}
