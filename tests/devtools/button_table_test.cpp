// The editor's button table: handler types tied to their key, the fixed error texts, adding
// twice and removing once, and the two panels' clicks and per-frame copy.
#include <gtest/gtest.h>

#include "devtools/ButtonManager.h"
#include "devtools/ControlllManager.h"
#include "devtools/DrawMeshMain.h"
#include "devtools/UIDrawMesh.h"
#include "devtools/UIEdit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "support/World.h"

namespace {

// A listener as the editor controller is one: it records the click and answers.
struct ButtonTableListener {
    // The flag tells whether a usable reply came with the click.
    std::vector<std::pair<BtnName, bool>> heard;
    int plain = 0;
    void BtnListener(BtnName name, CallBack<BtnName> reply) {
        // The click is recorded before the reply runs. Send() passes an empty reply, so it has to
        // be tested before the call.
        heard.emplace_back(name, static_cast<bool>(reply));
        if (reply) reply(name);
    }
    // These two handlers have other signatures than BtnListener and share one counter, so a count
    // of 0 shows that neither ran.
    void OnInt(int) { ++plain; }
    void OnName(BtnName) { ++plain; }
};

using TwoArgs = CallBack<BtnName, CallBack<BtnName>>;

class ButtonTableTest : public ::testing::Test {
protected:
    // The table is static and holds handlers bound to this fixture's listener. Clearing it on both
    // sides keeps out entries from elsewhere and leaves none pointing at a listener that is gone.
    ButtonTableTest() { ButtonManager::mEventTable.clear(); }
    ~ButtonTableTest() override { ButtonManager::mEventTable.clear(); }

    // Turns a table error into its text for comparison; an empty result means that nothing was
    // thrown. Exceptions of other types pass through and fail the test.
    static std::string Raised(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const ButtonEventException& e) {
            return e.what();
        }
        return "";
    }
    void Send(BtnType type, BtnName name) { ButtonManager::Broadcast<BtnName, CallBack<BtnName>>(type, name, CallBack<BtnName>()); }

    testsupport::World world;
    ButtonTableListener listener;
    // Kept as a member so that the same handler can be added, added again and removed; removal
    // matches on the object as well as the method.
    TwoArgs handler{&listener, &ButtonTableListener::BtnListener};
};

// The error texts checked below are put together from these names, so a change in the naming
// changes the messages too.
TEST_F(ButtonTableTest, HandlerTypesAreNamedAfterTheirArguments) {
    EXPECT_EQ(CallBack<>::TypeName(), "CallBack");
    EXPECT_EQ(CallBack<int>::TypeName(), "CallBack<int>");
    EXPECT_EQ(TwoArgs::TypeName(), "CallBack<BtnName,CallBack<BtnName>>");
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((CallBack<int, std::string, float, bool, BtnType>::TypeName()),
              "CallBack<int,string,float,bool,BtnType>");
}

TEST_F(ButtonTableTest, ABroadcastWithoutListenersDoesNothing) {
    EXPECT_EQ(Raised([&] { Send(BtnType::Btn_edit, BtnName::Btn_save); }), "");
    // Looking for listeners must not create an entry for the key.
    EXPECT_TRUE(ButtonManager::mEventTable.empty());
    EXPECT_EQ(world.Log().Count(""), 0);
}

TEST_F(ButtonTableTest, AHandlerOfAnotherTypeIsRefusedAndTheFirstStillHears) {
    ButtonManager::AddListener(BtnType::Btn_edit, handler);
    // The refused handler throws out of AddListener, and the text names the key, the type held and
    // the type offered.
    EXPECT_EQ(Raised([&] {
                  ButtonManager::AddListener(BtnType::Btn_edit, CallBack<int>(&listener, &ButtonTableListener::OnInt));
              }),
              "尝试为事件Btn_edit添加不同类型的委托，当前事件所对应的委托是CallBack<BtnName,CallBack<BtnName>>，"
              "要添加的委托类型为CallBack<int>");
    // The first handler must still be the one under the key, so the listener hears this click
    // while the int handler's counter stays at 0.
    Send(BtnType::Btn_edit, BtnName::Btn_load);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].first, BtnName::Btn_load);
    EXPECT_EQ(listener.plain, 0);
    // Keys are apart: the grid panel's key takes its own type.
    ButtonManager::AddListener(BtnType::Btn_drawMesh, CallBack<int>(&listener, &ButtonTableListener::OnInt));
    ButtonManager::Broadcast<int>(BtnType::Btn_drawMesh, 3);
    EXPECT_EQ(listener.plain, 1);
}

TEST_F(ButtonTableTest, AddingTwiceRunsTwiceAndEachRemovalTakesOneOut) {
    ButtonManager::AddListener(BtnType::Btn_drawMesh, handler);
    ButtonManager::AddListener(BtnType::Btn_drawMesh, handler);
    struct Step { bool remove; size_t heardAfter; bool entry; };
    // With two copies in the table the first click is heard twice, giving 2. One removal leaves
    // one copy, giving 3. The second removal takes the last copy and the entry with it, so the
    // third click reaches nobody and the count stays at 3.
    for (const Step& s : {Step{false, 2, true}, Step{true, 3, true}, Step{true, 3, false}}) {
        if (s.remove) ButtonManager::RemoveListener(BtnType::Btn_drawMesh, handler);
        Send(BtnType::Btn_drawMesh, BtnName::Btn_creat);
        EXPECT_EQ(listener.heard.size(), s.heardAfter);
        EXPECT_EQ(ButtonManager::mEventTable.count(BtnType::Btn_drawMesh), s.entry ? 1u : 0u);
    }
    // The entry went with its last handler, so one more removal fails as it would for a key that
    // was never used.
    EXPECT_EQ(Raised([&] { ButtonManager::RemoveListener(BtnType::Btn_drawMesh, handler); }),
              "移除监听错误，没有事件Btn_drawMesh");
}

TEST_F(ButtonTableTest, RemovalAndBroadcastErrorsKeepTheTable) {
    EXPECT_EQ(Raised([&] { ButtonManager::RemoveListener(BtnType::Btn_edit, handler); }),
              "移除监听错误，没有事件Btn_edit");
    ButtonManager::AddListener(BtnType::Btn_edit, handler);
    // The type is compared before the handler is looked for, so this ends in an error and the
    // stored handler still hears the next click.
    EXPECT_EQ(Raised([&] {
                  ButtonManager::RemoveListener(BtnType::Btn_edit, CallBack<BtnName>(&listener, &ButtonTableListener::OnName));
              }),
              "移除监听错误：尝试为事件Btn_edit移除不同的委托，当前委托为CallBack<BtnName,CallBack<BtnName>>，"
              "要移除的委托CallBack<BtnName>");
    Send(BtnType::Btn_edit, BtnName::Btn_edit);
    EXPECT_EQ(listener.heard.size(), 1u);
    // A handler that is not in the value leaves it unchanged.
    ButtonTableListener other;
    // This handler has the right type but another object. Nothing matches, yet no error is raised,
    // and the count below rises from 1 to 2.
    ButtonManager::RemoveListener(BtnType::Btn_edit, TwoArgs(&other, &ButtonTableListener::BtnListener));
    Send(BtnType::Btn_edit, BtnName::Btn_edit);
    EXPECT_EQ(listener.heard.size(), 2u);

    // The two-argument broadcast under a one-argument handler's key runs nothing.
    ButtonManager::AddListener(BtnType::Btn_drawMesh, CallBack<BtnName>(&listener, &ButtonTableListener::OnName));
    // A fresh key accepts a handler of any type, so the mismatch first shows when the broadcast
    // asks for two arguments.
    EXPECT_EQ(Raised([&] { Send(BtnType::Btn_drawMesh, BtnName::Btn_delete); }),
              "广播事件错误：事件Btn_drawMesh对应的委托具有不同的类型CallBack<BtnName>");
    EXPECT_EQ(listener.plain, 0);
    // An empty handler makes an empty entry: a broadcast there names no type, a removal says so.
    ButtonManager::mEventTable.clear();
    // The key is present but holds no handler. The broadcast's text therefore ends where the type
    // name would stand, and the removal reports a missing handler, not a missing event.
    ButtonManager::AddListener(BtnType::Btn_edit, TwoArgs());
    EXPECT_EQ(Raised([&] { Send(BtnType::Btn_edit, BtnName::Btn_edit); }), "广播事件错误：事件Btn_edit对应的委托具有不同的类型");
    EXPECT_EQ(Raised([&] { ButtonManager::RemoveListener(BtnType::Btn_edit, handler); }),
              "移除监听错误：事件Btn_edit没有对应的委托");
}

// The two panels with their buttons, fields and drop-down as the editor scene has them.
class EditorPanelsTest : public ButtonTableTest {
protected:
    EditorPanelsTest() {
        // The grid panel's fields are assigned after the panel is added, so waking has to wait
        // until the constructor is done.
        engine::Engine::DeferAwake defer;
        auto& edit = engine::SceneObject::Create("Edit");
        // "Btn_nothing" is a real button whose name is not in the button list; it serves the test
        // of unknown names.
        for (const char* n : {"Btn_edit", "Btn_editmap", "Btn_save", "Btn_load", "Btn_getmodel", "Btn_nothing"})
            engine::SceneObject::Create(n, &edit.transform()).AddComponent<engine::Button>();
        editBar = &edit.AddComponent<UIEdit>();
        auto& mesh = engine::SceneObject::Create("DrawMesh");
        auto& bg = engine::SceneObject::Create("BG", &mesh.transform());
        for (const char* n : {"Btn_creat", "Btn_delete", "Btn_addRegion", "Btn_saveRegion", "Btn_cancelSelect"})
            engine::SceneObject::Create(n, &bg.transform()).AddComponent<engine::Button>();
        auto& chose = engine::SceneObject::Create("ChoseRegionText", &bg.transform());
        dropdown = &engine::SceneObject::Create("ChoseRegionDropdown", &chose.transform()).AddComponent<engine::Dropdown>();
        auto& rank = engine::SceneObject::Create("RegionRankText", &bg.transform());
        rankInput = &engine::SceneObject::Create("RegionRankInput", &rank.transform()).AddComponent<engine::InputField>();
        length = &engine::SceneObject::Create("Length", &bg.transform()).AddComponent<engine::InputField>();
        width = &engine::SceneObject::Create("Width", &bg.transform()).AddComponent<engine::InputField>();
        gridPanel = &mesh.AddComponent<UIDrawMesh>();
        gridPanel->LengthText = length;
        gridPanel->WidthText = width;
        grid = &engine::SceneObject::Create("DrawMeshManager").AddComponent<DrawMeshMain>();
        // The controller is the scene's component; only its region list is used here, so it
        // never starts (and never listens to the buttons itself).
        engine::SceneObject::Create("ControlllManager").AddComponent<ControlllManager>().SetEnabled(false);
    }

    // Clicks the component directly, so neither a canvas nor a pointer position is needed. A
    // missing object ends only this function, not the calling test.
    void Tap(const std::string& path) {
        engine::SceneObject* o = engine::SceneObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->Click();
    }

    // The scene owns these objects; the fixture just points at them.
    UIEdit* editBar = nullptr;
    UIDrawMesh* gridPanel = nullptr;
    DrawMeshMain* grid = nullptr;
    engine::Dropdown* dropdown = nullptr;
    engine::InputField *rankInput = nullptr, *length = nullptr, *width = nullptr;
};

TEST_F(EditorPanelsTest, EachButtonReachesTheListenerUnderItsPanelAndEndsWithTheReply) {
    // A second listener for the grid panel's key shows under which key a click was sent, which a
    // shared listener could not.
    ButtonTableListener drawMesh;
    ButtonManager::AddListener(BtnType::Btn_edit, handler);
    ButtonManager::AddListener(BtnType::Btn_drawMesh, TwoArgs(&drawMesh, &ButtonTableListener::BtnListener));
    // The panels have to wake and start before their buttons react to a click.
    world.Step();
    struct Case { const char* path; BtnName name; bool editBar; };
    for (const Case& c : {Case{"Edit/Btn_edit", BtnName::Btn_edit, true}, Case{"Edit/Btn_editmap", BtnName::Btn_editmap, true},
                          Case{"Edit/Btn_save", BtnName::Btn_save, true}, Case{"Edit/Btn_load", BtnName::Btn_load, true},
                          Case{"Edit/Btn_getmodel", BtnName::Btn_getmodel, true},
                          Case{"DrawMesh/BG/Btn_creat", BtnName::Btn_creat, false},
                          Case{"DrawMesh/BG/Btn_delete", BtnName::Btn_delete, false},
                          Case{"DrawMesh/BG/Btn_addRegion", BtnName::Btn_addRegion, false},
                          Case{"DrawMesh/BG/Btn_saveRegion", BtnName::Btn_saveRegion, false},
                          Case{"DrawMesh/BG/Btn_cancelSelect", BtnName::Btn_cancelSelect, false}}) {
        SCOPED_TRACE(c.path);
        // A reference, so the size read after the tap includes the new click.
        const auto& heard = c.editBar ? listener.heard : drawMesh.heard;
        const size_t before = heard.size();
        // Counted anew for each case, because the log keeps the replies of the cases before.
        const int replies = world.Log().Count("接收到按钮回调:");
        Tap(c.path);
        ASSERT_EQ(heard.size(), before + 1);
        EXPECT_EQ(heard.back().first, c.name);
        // Unlike Send(), the panels pass a reply that can be called; the listener calls it, and
        // that produces the log line checked next.
        EXPECT_TRUE(heard.back().second);
        EXPECT_EQ(world.Log().Count("接收到按钮回调:"), replies + 1);
        // This searches the whole log, which is enough here because no two cases share a button
        // name.
        EXPECT_TRUE(world.Log().Contains("接收到按钮回调:" + BtnNameText(c.name)));
    }
}

TEST_F(EditorPanelsTest, TableErrorsAndUnknownButtonsEndTheClickWithALogLine) {
    world.Step();
    ButtonManager::AddListener(BtnType::Btn_edit, CallBack<BtnName>(&listener, &ButtonTableListener::OnName));
    // The handler under this key takes one argument, so the panel's broadcast throws. The tap is
    // not wrapped in Raised(), so the panel itself has to catch the error and log its text.
    Tap("Edit/Btn_save");
    EXPECT_TRUE(world.Log().Contains("广播事件错误：事件Btn_edit对应的委托具有不同的类型CallBack<BtnName>"));
    EXPECT_EQ(listener.plain, 0);
    // No button of that name: nothing is broadcast.
    ButtonManager::mEventTable.clear();
    ButtonManager::AddListener(BtnType::Btn_edit, handler);
    // Calls the panel's listener by name, without a click. The name must be turned down before any
    // broadcast, although a fitting handler is waiting.
    editBar->BtnListener("Btn_nothing");
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(world.Log().Contains("Btn_nothing"));
    // Without a listener a click is silently dropped.
    ButtonManager::mEventTable.clear();
    // Taken right before the tap, so lines logged earlier in this test do not matter.
    const int lines = world.Log().Count("");
    Tap("DrawMesh/BG/Btn_creat");
    EXPECT_EQ(world.Log().Count(""), lines);
}

TEST_F(EditorPanelsTest, TheGridPanelCopiesItsFieldsEveryFrame) {
    world.Step();
    length->SetText("12");
    // Not a number on purpose: the panel must hand the text on unchecked.
    width->SetText("x9");
    rankInput->SetText("3");
    // A marker that shows whether the panel has written the name.
    grid->saveName = "kept";
    dropdown->options = {"a", "b"};
    dropdown->SetValue(1);
    world.Step();
    // An empty region list leaves the name alone; the texts are copied as typed.
    EXPECT_EQ(grid->sceneLength, "12");
    EXPECT_EQ(grid->sceneWidth, "x9");
    EXPECT_EQ(grid->levelId, "3");
    EXPECT_EQ(grid->saveName, "kept");
    ControlllManager::Instance()->regionOptions = {"room0", "bar", "spa"};
    world.Step();
    // The drop-down stands at 1, which picks the second region. The name comes from the
    // controller's list, not from the drop-down's own option "b".
    EXPECT_EQ(grid->saveName, "bar");
    dropdown->options = {"a", "b", "c", "d"};
    // The options are widened first, so 3 is a valid choice for the drop-down but lies beyond the
    // controller's single region. The panel must then leave the name as it is.
    dropdown->SetValue(3);
    ControlllManager::Instance()->regionOptions = {"room0"};
    // Set back from "bar", so the check below cannot pass on the name copied earlier.
    grid->saveName = "kept";
    world.Step();
    EXPECT_EQ(grid->saveName, "kept");
}

}  // namespace
