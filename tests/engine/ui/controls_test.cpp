/*
 * Drives the controls from code, without pointer positions or stepping the world, and checks the
 * state they end in and the listeners they call. The fixture builds a canvas, a panel and a button
 * whose listener counts clicks; the other controls are added to the panel by the tests that need
 * them. A recurring rule is that listeners hear changes and not calls: setting a value that is
 * already there, or one that clamps to it, stays silent. Several tests record the calls in a
 * vector, so order and number are checked together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDriver.h"
#include "support/World.h"

using namespace engine;

namespace {

class ControlsTest : public ::testing::Test {
public:
    void SetUp() override {
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        panel = &SceneObject::Create("Panel", &canvas->transform());
        ok = &SceneObject::Create("Ok", &panel->transform()).AddComponent<Button>();
        // Counts through the fixture, so a test can tell whether a click really arrived as well as
        // what the driver returned.
        ok->onClick.AddListener([this] { ++clicks; });
        // An object with no Button, for the case where the path is right but nothing there can be
        // clicked.
        SceneObject::Create("Label", &panel->transform());
    }
    testsupport::World world;
    SceneObject* canvas = nullptr;
    SceneObject* panel = nullptr;
    Button* ok = nullptr;
    int clicks = 0;
};

TEST_F(ControlsTest, ClickByPathReachesListenersOnlyWhenUsable) {
    struct Case {
        const char* name;
        const char* path;
        std::function<void(ControlsTest&)> change;
        bool clicked;
        const char* log;
    };
    // The last column is a piece of the expected log line, or null where the click succeeds. An
    // inactive panel gives the same message as a path that doesn't exist, since the search covers
    // active objects.
    const std::vector<Case> cases = {
        {"usable", "Canvas/Panel/Ok", nullptr, true, nullptr},
        {"by name", "Ok", nullptr, true, nullptr},
        {"not interactable", "Canvas/Panel/Ok", [](ControlsTest& t) { t.ok->interactable = false; }, false, "not interactable"},
        {"group not interactable", "Canvas/Panel/Ok",
         [](ControlsTest& t) { t.panel->AddComponent<CanvasGroup>().interactable = false; }, false, "not interactable"},
        {"button disabled", "Canvas/Panel/Ok", [](ControlsTest& t) { t.ok->SetEnabled(false); }, false, "disabled"},
        {"panel inactive", "Canvas/Panel/Ok", [](ControlsTest& t) { t.panel->SetActive(false); }, false, "no active object"},
        {"no button there", "Canvas/Panel/Label", nullptr, false, "no button there"},
        {"no such path", "Canvas/Nope", nullptr, false, "no active object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        world.Log().Clear();
        // The cases share one button and panel, so everything an earlier case may have changed is
        // put back before the next change is made.
        ok->interactable = true;
        ok->SetEnabled(true);
        panel->SetActive(true);
        // The CanvasGroup added by one case stays on the panel. Left non-interactable, it would go
        // on blocking the button in the cases after it.
        if (auto* g = panel->GetComponent<CanvasGroup>()) g->interactable = true;
        if (c.change) c.change(*this);
        EXPECT_EQ(UiDriver::ClickButton(c.path), c.clicked);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        if (c.log) {
            EXPECT_TRUE(world.Log().Contains(c.log)) << c.log;
        }
    }
}

TEST_F(ControlsTest, ButtonListenersAddRemoveAndInvoke) {
    std::vector<std::string> calls;
    int a = ok->onClick.AddListener([&] { calls.push_back("a"); });
    ok->onClick.AddListener([&] { calls.push_back("b"); });
    ok->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    // The fixture's own listener is still attached and was called along with a and b.
    EXPECT_EQ(clicks, 1);
    ok->onClick.RemoveListener(a);
    calls.clear();
    ok->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    // This drops the fixture's counter too, so clicks no longer follows the button from here on.
    ok->onClick.RemoveAllListeners();
    EXPECT_EQ(ok->onClick.ListenerCount(), 0);

    // A listener that removes itself and adds another: this invocation runs the old list.
    int self = 0;
    // The lambda holds self by reference because the id is known only once AddListener has
    // returned. A copy would keep the 0 from before and remove the wrong listener.
    self = ok->onClick.AddListener([&] {
        calls.push_back("self");
        ok->onClick.RemoveListener(self);
        ok->onClick.AddListener([&] { calls.push_back("late"); });
    });
    calls.clear();
    ok->onClick.Invoke();
    // The first call runs "self" alone, although "late" is added during it; the second runs "late"
    // alone, as "self" has gone.
    ok->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"}));

    SceneObject& copy = SceneObject::Instantiate(*panel);
    // The button had a listener, "late", when it was copied, so a count of 0 shows that it was not
    // carried over.
    EXPECT_EQ(copy.transform().Find("Ok")->gameObject().GetComponent<Button>()->onClick.ListenerCount(), 0)
        << "listeners added by code stay with the original";
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto& group = panel->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (const char* n : {"A", "B", "C"}) {
        auto& t = SceneObject::Create(n, &panel->transform()).AddComponent<Toggle>();
        t.SetGroup(&group);
        // The name is captured by value, because n changes with the loop, and the vector by
        // reference, so the three toggles write to one shared record.
        t.onValueChanged.AddListener([&heard, n](bool on) { heard.push_back(std::string(n) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    // Turning B on switches A off first, and A's listener hears that before B's hears its own
    // change.
    EXPECT_EQ(heard, (std::vector<std::string>{"A+", "A-", "B+"}));
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{toggles[1]});

    heard.clear();
    toggles[1]->SetIsOn(false);
    EXPECT_TRUE(toggles[1]->isOn) << "the last one on stays on";
    EXPECT_TRUE(heard.empty());
    group.allowSwitchOff = true;
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(heard, std::vector<std::string>{"B-"});

    heard.clear();
    // Without notification the group still keeps one on: C goes on, then A goes on and C goes off,
    // and no listener is called.
    toggles[2]->SetIsOnWithoutNotify(true);
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(toggles[2]->isOn);

    toggles[2]->gameObject().SetActive(false);
    // C is turned on while inactive, and A stays on beside it because the group no longer counts
    // C.
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn) << "an inactive toggle has left its group";
}

TEST_F(ControlsTest, SliderKeepsItsRange) {
    auto& s = panel->AddComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 10;
    std::vector<float> heard;
    s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    struct Case {
        float set;
        bool whole;
        float value;
    };
    // The order matters, since each value is judged against the one before. 20 is cut to 10 and -3
    // to 0; the 0 that follows changes nothing and is not heard; 3.6 rounds to 4 with whole
    // numbers on. Five settings make four calls.
    const std::vector<Case> cases = {{5.5f, false, 5.5f}, {20, false, 10}, {-3, false, 0}, {0, false, 0}, {3.6f, true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        s.wholeNumbers = c.whole;
        s.SetValue(c.set);
        EXPECT_EQ(s.value, c.value);
    }
    EXPECT_EQ(heard, (std::vector<float>{5.5f, 10, 0, 4})) << "no call when unchanged";
    // The value 4 in the range 0 to 10 lies at 4 / 10 = 0.4.
    EXPECT_NEAR(s.NormalizedValue(), 0.4f, 1e-6f);
    s.SetValue(std::nanf(""));
    // Not a number is refused with a log line, and the value from before stays.
    EXPECT_EQ(s.value, 4);
    EXPECT_TRUE(world.Log().Contains("given no number"));
    s.minValue = 10;
    s.maxValue = 0;  // reversed range: still clamped, never undefined
    s.SetValue(50);
    EXPECT_EQ(s.value, 10);
}

TEST_F(ControlsTest, InputFieldAndScrollRect) {
    auto& field = panel->AddComponent<InputField>();
    field.characterLimit = 3;
    std::vector<std::string> changed, ended;
    field.onValueChanged.AddListener([&](std::string t) { changed.push_back(t); });
    field.onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    // The accented letter takes two bytes in UTF-8, so the three characters kept fill four bytes.
    // A cut by bytes would lose the final l.
    field.SetText("h\xC3\xA9llo");  // cut after three characters, not three bytes
    EXPECT_EQ(field.text, "h\xC3\xA9l");
    field.EndEdit();
    field.interactable = false;
    // The field is no longer interactable, so this second end of editing is not heard and the
    // record below holds one entry.
    field.EndEdit();
    EXPECT_EQ(changed, std::vector<std::string>{"h\xC3\xA9l"});
    EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9l"});

    auto& scroll = panel->AddComponent<ScrollRect>();
    std::vector<Vector2> moved;
    scroll.onValueChanged.AddListener([&](Vector2 p) { moved.push_back(p); });
    EXPECT_EQ(scroll.normalizedPosition, (Vector2{0, 1}));
    // Changes the vertical part alone; the horizontal part stays at the 0 it started with.
    scroll.SetVerticalNormalizedPosition(0.25f);
    scroll.SetNormalizedPosition({2, -1});
    // The call before was clamped from {2, -1} to {1, 0}, so this one asks for the position
    // already held and is not heard.
    scroll.SetNormalizedPosition({1, 0});
    EXPECT_EQ(moved, (std::vector<Vector2>{{0, 0.25f}, {1, 0}}));
}

}  // namespace
