/*
 * Opens, uses and closes a drop-down by tapping at screen positions, and sets its choice from
 * code. A tap on the control toggles the list, and a tap on a row sets the value, updates the
 * caption and closes the list. The fixture records what the change listener hears, so the tests
 * can tell a real change from a repeated choice or a reset. Taps go through a helper that also
 * steps the world, so their effect can be checked straight afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiBuild.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "support/World.h"

namespace {

// A drop-down at {100, 800, 300, 40} with a caption and rows 30 high; three options.
class DropdownTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::SceneObject& canvas = uitest::MakeCanvas();
        engine::RectTransform& rt = uitest::MakeRect(canvas, "Choice", {100, 800, 300, 40});
        rt.gameObject().AddComponent<engine::Image>();
        box = &rt.gameObject().AddComponent<engine::Dropdown>();
        caption = &uitest::MakeRect(rt.gameObject(), "Label", {0, 0, 300, 40}).gameObject().AddComponent<engine::Text>();
        // The caption covers the whole control and would otherwise be the first thing a tap meets.
        caption->raycastTarget = false;
        box->captionText = engine::Ref<engine::Text>(caption);
        box->AddOptions({"room0", "room1", "lobby"});
        box->onValueChanged.AddListener([this](int v) { heard.push_back(v); });
        // One step with everything in place before the test body starts tapping.
        world.Step();
    }
    void Tap(float x, float y) {
        engine::UiDriver::Tap({x, y});
        world.Step();
    }
    // The point lies inside the control, which covers 100..400 x 800..840. TapRow uses the same x
    // and aims at a row's middle: row 2 is at 800 - 60 - 15 = 725.
    void TapControl() { Tap(250, 820); }
    // Row i of the open list lies 30 high under the control's bottom edge at 800.
    void TapRow(int i) { Tap(250, 800 - 30.f * static_cast<float>(i) - 15); }

    testsupport::World world;
    engine::Dropdown* box = nullptr;
    engine::Text* caption = nullptr;
    std::vector<int> heard;
};

TEST_F(DropdownTest, AClickOpensTheListAndAClickOnARowChoosesIt) {
    EXPECT_EQ(caption->text, "room0") << "the caption shows the first option from the start";
    EXPECT_FALSE(box->IsExpanded());

    // Tapped while closed, at the very spot where "lobby" will lie once the list is open, which
    // makes it a fair comparison with the same tap below.
    TapRow(2);
    EXPECT_EQ(box->value, 0) << "a closed list takes no taps";

    TapControl();
    // Fatal, because the rows looked up next exist while the list is open.
    ASSERT_TRUE(box->IsExpanded());
    ASSERT_NE(box->ItemOf(2), nullptr);
    EXPECT_NE(box->ItemOf(2)->GetComponent<engine::Button>(), nullptr);
    // Three options give rows 0 to 2, so asking for one past the end yields null.
    EXPECT_EQ(box->ItemOf(3), nullptr);

    TapRow(2);
    EXPECT_EQ(box->value, 2);
    EXPECT_EQ(box->ChosenText(), "lobby");
    EXPECT_EQ(caption->text, "lobby");
    EXPECT_FALSE(box->IsExpanded()) << "choosing closes the list";
    EXPECT_EQ(heard, (std::vector<int>{2}));

    TapControl();
    // The row is tapped and the value is set to 2 again, but the listener is called for a change
    // of value, so the record doesn't grow.
    TapRow(2);
    EXPECT_EQ(heard, (std::vector<int>{2})) << "choosing the chosen row again is no change";

    TapControl();
    ASSERT_TRUE(box->IsExpanded());
    TapControl();
    EXPECT_FALSE(box->IsExpanded()) << "a second click on the control closes the list";
    TapRow(0);
    EXPECT_EQ(box->value, 2) << "the closed list's rows are gone";
    // The open list is an object beneath the control, and closing it has to remove it from what a
    // search by path can find.
    EXPECT_EQ(engine::SceneObject::Find("Canvas/Choice/Dropdown List"), nullptr);
}

TEST_F(DropdownTest, AnUnusableDropdownDoesNotOpen) {
    box->interactable = false;
    TapControl();
    EXPECT_FALSE(box->IsExpanded());
    box->interactable = true;
    TapControl();
    EXPECT_TRUE(box->IsExpanded());
    // No step is taken between hiding the control and the check, so the list must count as closed
    // at once.
    box->gameObject().SetActive(false);
    EXPECT_FALSE(box->IsExpanded()) << "a hidden control's list closes";
}

TEST_F(DropdownTest, ChoicesSetByCodeStayWithinTheOptions) {
    struct Case {
        std::vector<std::string> options;
        int start, set, expected;
        bool heard;
    };
    // Out-of-range choices go to the nearest option: 7 among three becomes 2 and -3 becomes 0.
    // With one option, setting 1 clamps to the 0 already held, so nothing is heard. With none, the
    // value stays at 0.
    const Case cases[] = {
        {{"a", "b", "c"}, 0, 1, 1, true},  {{"a", "b", "c"}, 0, 7, 2, true}, {{"a", "b", "c"}, 1, -3, 0, true},
        {{"a", "b", "c"}, 2, 2, 2, false}, {{}, 0, 4, 0, false},           {{"a"}, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.options.size()) + " options, set " + std::to_string(c.set));
        box->ClearOptions();
        box->AddOptions(c.options);
        // Puts the control at its starting choice silently; the record is then cleared so that it
        // counts SetValue alone.
        box->SetValueWithoutNotify(c.start);
        heard.clear();
        box->SetValue(c.set);
        EXPECT_EQ(box->value, c.expected);
        // The empty case is split off because there is no option 0 to index; the caption is blank
        // there.
        EXPECT_EQ(caption->text, c.options.empty() ? "" : c.options[static_cast<size_t>(c.expected)]);
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u);
    }
}

TEST_F(DropdownTest, ReplacingTheOptionsResetsTheChoiceAndClosesTheList) {
    box->SetValue(1);
    box->AddOptions({"garden"});
    EXPECT_EQ(box->value, 1) << "adding keeps the choice";
    EXPECT_EQ(box->options.size(), 4u);

    TapControl();
    ASSERT_TRUE(box->IsExpanded());
    // Setting the value to 1 above was heard, so the record is emptied before checking that
    // clearing adds nothing, even though the value goes from 1 to 0.
    heard.clear();
    box->ClearOptions();
    EXPECT_FALSE(box->IsExpanded());
    EXPECT_EQ(box->value, 0);
    EXPECT_EQ(caption->text, "");
    EXPECT_TRUE(heard.empty()) << "clearing is no choice";
    box->AddOptions({"pool", "bar"});
    // After clearing, the value is 0, so the caption takes up the first new option without a
    // choice being made.
    EXPECT_EQ(caption->text, "pool");

    TapControl();
    TapRow(1);
    EXPECT_EQ(box->ChosenText(), "bar") << "the list shows the new options";
}

}  // namespace
