#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Text.h"
#include "startup/net/SocketManager.h"
#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"
#include "tasks/tutorial/OverlayFixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using tutorialtest::OverlayTest;

class DialogBox : public OverlayTest {
protected:
    DialogBox() { socket = &SceneObject::Create("SocketManager").AddComponent<SocketManager>(); }

    // Connects to a peer of the test's own; the peer's accept is awaited on the wall clock.
    void Connect() {
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        ASSERT_TRUE(server.WaitForClient(10));
        ASSERT_TRUE(testsupport::PollUntil([&] { return socket->Connected(); }, 10));
    }
    void Release() {
        engine::InputInjector::PointerDown({500, 500});
        world.Step();
        engine::InputInjector::PointerUp({500, 500});
        world.Step();
    }
    Tutorial::Dialog& Box() { return *tutorial->m_dialog.Get(); }
    std::string Shown() { return Box().GetText(); }
    std::string Name() { return Box().m_nameText ? Box().m_nameText->text : std::string("?"); }
    engine::Vector2 BoxAt() { return Node("Dialog")->GetComponent<engine::RectTransform>()->anchoredPosition; }
    // Steps until the slide-in has ended and the name is up; the frames it took.
    int UntilTyping(const std::string& name) {
        int frames = 0;
        while (Name() != name && frames < 100) {
            world.Step();
            ++frames;
        }
        return frames;
    }

    testsupport::ScriptedGameServer server;
    SocketManager* socket = nullptr;
};

// The box slides in for 0.5 s of real time, then the text is typed at 50 characters a second,
// whether the game runs or is paused; taps are taken only once it is whole.
TEST_F(DialogBox, SlidesInAndTypesFiftyCharactersASecond) {
    const std::string text = "Welcome to your very own resort, boss! Let us look around.";
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        tutorial->m_dialog = {};
        Overlay(true);
        engine::Time::SetTimeScale(timeScale);
        Box().Show("Lily", text, "");
        EXPECT_TRUE(Box().m_showing);
        EXPECT_EQ(Shown(), "");
        // 0.5 s on 1/32 s frames: the fade that ends the slide completes in the 16th frame.
        EXPECT_EQ(UntilTyping("Lily"), 16);
        EXPECT_EQ(BoxAt(), engine::Vector2(0, 0));
        EXPECT_TRUE(Node("Dialog/Icon")->ActiveSelf());
        EXPECT_FLOAT_EQ(Node("Dialog/Bg")->GetComponent<engine::Graphic>()->color.a, 1);
        for (int frame = 0;; ++frame) {
            const size_t want = std::min(text.size(), static_cast<size_t>(std::floor(frame * 50.0 / 32)));
            ASSERT_EQ(Shown(), text.substr(0, want)) << "frame " << frame;
            EXPECT_EQ(Box().m_enableClick, want == text.size()) << "frame " << frame;
            if (want == text.size()) break;
            world.Step();
        }
        engine::Time::SetTimeScale(1);
    }
}

// Characters, not bytes, are typed; a colour tag shows whole in the frame that reaches its
// "<", and the plain characters around it come at the usual rate.
TEST_F(DialogBox, TypingNeverShowsPartOfATagOrACharacter) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"tag", "Tap <color=#FFD700>the golden button</color> below."},
        {"tag first", "<color=#FF0000>Hot!</color> Fresh towels."},
        {"two tags", "A <color=#00FF00>green</color> and a <color=#0000FF>blue</color> one."},
        {"accents", "Caf\xC3\xA9 au lait \xE2\x80\x93 na\xC3\xAFve \xE2\x98\x85 done"},
    };
    Overlay(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Box().Hide(nullptr);
        world.Seconds(0.6);
        Box().Show("Lily", c.text, "");
        UntilTyping("Lily");
        std::string last;
        for (int frame = 0; frame < 200 && !Box().m_enableClick; ++frame) {
            const std::string shown = Shown();
            ASSERT_EQ(c.text.compare(0, shown.size(), shown), 0);
            // No half a character: the next byte starts a character.
            if (shown.size() < c.text.size())
                EXPECT_NE(static_cast<unsigned char>(c.text[shown.size()]) & 0xC0, 0x80) << shown;
            // Every opened tag is closed.
            size_t opens = 0, closes = 0;
            for (size_t at = shown.find("<color="); at != std::string::npos; at = shown.find("<color=", at + 1)) ++opens;
            for (size_t at = shown.find("</color>"); at != std::string::npos; at = shown.find("</color>", at + 1)) ++closes;
            EXPECT_EQ(opens, closes) << shown;
            EXPECT_TRUE(shown.empty() || shown.back() != '<') << shown;
            // Outside the frames that reveal a tag, one or two characters a frame.
            if (!last.empty() && shown.find('<', last.size()) == std::string::npos) {
                size_t added = 0;
                for (size_t i = last.size(); i < shown.size(); ++i)
                    added += (static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80;
                EXPECT_GE(added, 1u) << shown;
                EXPECT_LE(added, 2u) << shown;
            }
            last = shown;
            world.Step();
        }
        EXPECT_EQ(Shown(), c.text);
        EXPECT_TRUE(Box().m_enableClick);
    }
}

// A tag that never closes cannot be shown whole: the text types on, character by character,
// to its end instead of stalling or going back.
TEST_F(DialogBox, AnUnclosedTagTypesOnToTheEnd) {
    const std::string text = "Look at the <color=#FF0000>red sign over there, boss.";
    Overlay(true);
    Box().Show("Lily", text, "");
    UntilTyping("Lily");
    size_t last = 0;
    for (int frame = 0; frame < 100 && !Box().m_enableClick; ++frame) {
        ASSERT_GE(Shown().size(), last);
        ASSERT_LE(Shown().size() - last, 2u);
        last = Shown().size();
        world.Step();
    }
    EXPECT_EQ(Shown(), text);
    EXPECT_TRUE(Box().m_enableClick);
}

TEST_F(DialogBox, AnEmptyTextTakesTapsAsSoonAsTheSlideEnds) {
    Overlay(true);
    Box().Show("Lily", "", "");
    UntilTyping("Lily");
    EXPECT_TRUE(Box().m_enableClick);
}

// A tap while typing is not taken; once the text is whole the tap goes to the tutorial, which
// on a row that ends its chain resumes the game and hides the box.
TEST_F(DialogBox, TapsGoToTheTutorialOnlyOnceTheTextIsWhole) {
    Connect();
    Overlay(true);
    tutorial->m_nextTutorialId = "0";
    engine::Time::SetTimeScale(0);
    Box().Show("Lily", "One, two, three, four, five, six.", "");
    UntilTyping("Lily");
    world.Seconds(0.2);
    const std::string partial = Shown();
    Release();
    EXPECT_FALSE(Box().m_enableClick);
    world.Step();
    EXPECT_GT(Shown().size(), partial.size());  // still typing
    world.Seconds(1);
    ASSERT_TRUE(Box().m_enableClick);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    Release();
    EXPECT_FALSE(Box().m_enableClick);  // taken
    EXPECT_FALSE(Box().m_showing);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(world.Log().Contains("tutorial obj destroyed!!!"));
}

// While the server connection is down a tap is ignored and the dialog waits; once it is back
// the next tap is taken.
TEST_F(DialogBox, TapsWaitForTheConnection) {
    Overlay(true);
    tutorial->m_nextTutorialId = "0";
    Box().Show("Lily", "Hello.", "");
    UntilTyping("Lily");
    world.Seconds(0.5);
    ASSERT_TRUE(Box().m_enableClick);
    Release();
    EXPECT_TRUE(Box().m_enableClick);
    EXPECT_EQ(Shown(), "Hello.");
    EXPECT_TRUE(Box().m_showing);
    Connect();
    // A finger lifted counts as the pointer's release.
    engine::InputInjector::TouchBegin(0, {500, 500});
    world.Step();
    EXPECT_TRUE(Box().m_enableClick);
    engine::InputInjector::TouchEnd(0, {500, 500});
    world.Step();
    EXPECT_FALSE(Box().m_enableClick);
    EXPECT_FALSE(Box().m_showing);
}

// A text after a text: no slide, the name stays, the new text types from its start; a text
// asked for during the slide-in is the one typed when the slide ends.
TEST_F(DialogBox, ANextTextReplacesTheLastWithoutASlide) {
    Overlay(true);
    Box().Show("Lily", "First words.", "");
    world.Seconds(0.25);
    Box().Show("Lily", "Second words, asked during the slide.", "");
    UntilTyping("Lily");
    world.Seconds(1.5);
    EXPECT_EQ(Shown(), "Second words, asked during the slide.");
    Box().Show("Max", "Third.", "");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(BoxAt(), engine::Vector2(0, 0));
    EXPECT_EQ(Name(), "Lily");
    world.Step(2);
    EXPECT_EQ(Shown(), "Thi");
    world.Seconds(0.5);
    EXPECT_EQ(Shown(), "Third.");
}

// Hiding slides the box down for 0.5 s of real time, clears it and then calls back, also
// while the game is paused; the next text slides in again.
TEST_F(DialogBox, HideSlidesOutAndCallsBack) {
    Overlay(true);
    Box().Show("Lily", "Bye.", "");
    world.Seconds(1);
    engine::Time::SetTimeScale(0);
    int called = 0;
    Box().Hide([&] { ++called; });
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Name(), "");
    EXPECT_FALSE(Node("Dialog/Icon")->ActiveSelf());
    EXPECT_FALSE(Box().m_showing);
    EXPECT_FALSE(Box().m_enableClick);
    world.Step(15);
    EXPECT_EQ(called, 0);
    world.Step();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(BoxAt(), engine::Vector2(0, -300));
    world.Seconds(1);
    EXPECT_EQ(called, 1);
    Box().Show("Lily", "Back.", "");
    EXPECT_EQ(UntilTyping("Lily"), 16);
    engine::Time::SetTimeScale(1);
}

// The pose named by a row shows and the one before it hides; an unknown one changes nothing.
TEST_F(DialogBox, PosesShowOneAtATime) {
    Overlay(true);
    for (const std::string& pose : Tutorial::TutorialManager::RoleActionNames)
        ASSERT_NE(Node("Role/" + pose), nullptr) << pose;
    ASSERT_TRUE(tutorial->ShowRoleAction("Role/yindao"));
    EXPECT_TRUE(Node("Role/yindao")->ActiveSelf());
    ASSERT_TRUE(tutorial->ShowRoleAction("Role/jingya"));
    EXPECT_FALSE(Node("Role/yindao")->ActiveSelf());
    EXPECT_TRUE(Node("Role/jingya")->ActiveSelf());
    EXPECT_FALSE(tutorial->ShowRoleAction("Role/nosuchpose"));
    EXPECT_FALSE(tutorial->ShowRoleAction(""));
    EXPECT_TRUE(Node("Role/jingya")->ActiveSelf());
}

// The overlay or the tutorial destroyed under a running step: every later call is survived.
TEST_F(DialogBox, DestroyedMidStepIsSurvived) {
    Connect();
    auto& button = Control("Button", {0, 0}, {100, 100});
    struct Case {
        const char* what;
        bool typing;
        bool finger;
    } cases[] = {{"while typing", true, false}, {"while a finger shows", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Overlay(true);
        if (c.typing) Box().Show("Lily", "A long sentence that is still being typed out.", "");
        if (c.finger) tutorial->ShowFinger(Ref<SceneObject>(&button), {}, true, 0, true);
        world.Seconds(0.6);
        Box().Destroy();
        world.Step();
        EXPECT_FALSE(tutorial->m_dialog);
        EXPECT_FALSE(tutorial->m_fingerTf);
        tutorial->SetMask({0, 0, 100, 100}, true, true, 0.5f);
        tutorial->ResetMask();
        tutorial->HideFinger();
        EXPECT_FALSE(tutorial->ShowRoleAction("Role/yindao"));
        Release();
        world.Seconds(1);
        // A later request makes a new overlay.
        tutorial->ShowFinger(Ref<SceneObject>(&button), {}, false, -100, true);
        EXPECT_TRUE(tutorial->m_dialog);
        EXPECT_TRUE(tutorial->m_fingerTf && tutorial->m_fingerTf->ActiveSelf());
        tutorial->DestroyOverlay();
        world.Step();
    }

    // The tutorial itself gone while its dialog waits for a tap: the tap is logged and the
    // overlay, which nothing can end any more, goes with it.
    Overlay(true);
    Box().Show("Lily", "Tap me.", "");
    world.Seconds(1);
    ASSERT_TRUE(Box().m_enableClick);
    Ref<Tutorial::Dialog> box(&Box());
    SceneObject::Destroy(&tutorial->gameObject());
    world.Step();
    ASSERT_FALSE(Tutorial::TutorialManager::Instance);
    Release();
    EXPECT_TRUE(world.Log().Contains("tutorial obj destroyed!!!"));
    world.Step();
    EXPECT_FALSE(box);
}

}  // namespace
