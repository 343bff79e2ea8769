/*
 * Checks the immediate-mode GUI, where a component redraws its controls in OnGUI each frame and
 * gets the input back as return values. The tests queue a press or a text, step the world, and
 * then read both what the component received and what Gui recorded for that pass. Queued input
 * acts in the next step, so it must be queued before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Gui.h"
#include "support/World.h"

using namespace engine;

namespace {

class Overlay : public Component {
public:
    // Gets one value per GUI pass, so its length also tells how many passes ran.
    std::vector<bool> pressed;
    // OnGUI is opted into here; the test later withdraws this to stop the passes.
    void Awake() override { SetReceivesGui(true); }
    // The order of the calls is the order of the record: the label is entry 0, Reset 1 and Quit 2,
    // and the test relies on these places.
    void OnGUI() override {
        Gui::Label({10, 10, 200, 30}, "fps 32");
        pressed.push_back(Gui::Button({10, 50, 200, 40}, "Reset"));
        Gui::Button({10, 100, 200, 40}, "Quit");
    }
};

TEST(Gui, RecordsEachPassInOrderAndPressesQueuedButtons) {
    testsupport::World world;
    auto& overlay = SceneObject::Create("overlay").AddComponent<Overlay>();
    world.Step();
    const auto& rec = Gui::Recorded();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].kind, Gui::Entry::Kind::Label);
    EXPECT_EQ(rec[0].text, "fps 32");
    EXPECT_EQ(rec[0].rect, (Rect{10, 10, 200, 30}));
    EXPECT_EQ(rec[1].kind, Gui::Entry::Kind::Button);
    EXPECT_EQ(rec[1].text, "Reset");
    EXPECT_EQ(rec[2].text, "Quit");

    // The press is matched by the button's text, so Quit in the same pass stays unpressed.
    Gui::QueuePress("Reset");
    world.Step();
    EXPECT_TRUE(Gui::Recorded()[1].pressed);
    EXPECT_FALSE(Gui::Recorded()[2].pressed);
    // Third step, with nothing queued: the values for the three passes are false, true, false.
    world.Step();
    EXPECT_EQ(overlay.pressed, (std::vector<bool>{false, true, false})) << "a press lasts one frame";
    EXPECT_EQ(Gui::Recorded().size(), 3u) << "one pass per frame";

    overlay.SetReceivesGui(false);
    // The record belongs to the latest frame, so a frame in which nobody draws leaves it empty and
    // not with old entries.
    world.Step();
    EXPECT_TRUE(Gui::Recorded().empty());
}

}  // namespace

namespace {

// Two fields over texts it keeps, as an editor window does: a size of at most 5 characters
// and a free name.
class GuiFieldsPanel : public engine::Component {
public:
    // The panel owns the texts. TextField takes the current one and returns the one to keep, so an
    // edit is lost unless the result is stored.
    std::string size = "100", name = "room0";
    void Awake() override { SetReceivesGui(true); }
    // Fields are numbered apart from other controls: size is field 0 and name field 1, though they
    // are entries 1 and 2 of the record, after the label.
    void OnGUI() override {
        engine::Gui::Label({10, 10, 60, 20}, "size:");
        size = engine::Gui::TextField({80, 10, 60, 20}, size, 5);
        name = engine::Gui::TextField({10, 40, 200, 20}, name);
    }
};

TEST(Gui, TextFieldsTakeWhatIsQueuedForThemAndKeepTheirLength) {
    struct Case {
        int field;
        std::string typed, size, name;
    };
    // What is queued replaces the old text and is not added to it: "250" over "100" gives "250".
    // Length counts characters, not bytes, so five of the six Chinese characters stay, though each
    // takes three bytes in UTF-8. Field 2 does not exist, so that text goes nowhere.
    const Case cases[] = {
        {0, "250", "250", "room0"},
        {1, "lobby/2", "100", "lobby/2"},
        {0, "1234567", "12345", "room0"},
        {0, "长度长度长度", "长度长度长", "room0"},
        {0, "", "", "room0"},
        {2, "nobody", "100", "room0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " <- " + c.typed);
        // A new world for each row, so that neither texts nor queued input carry over.
        testsupport::World world;
        auto& panel = engine::SceneObject::Create("panel").AddComponent<GuiFieldsPanel>();
        world.Step();
        engine::Gui::QueueText(c.field, c.typed);
        world.Step();
        EXPECT_EQ(panel.size, c.size);
        EXPECT_EQ(panel.name, c.name);
        const auto& rec = engine::Gui::Recorded();
        ASSERT_EQ(rec.size(), 3u);
        EXPECT_EQ(rec[1].kind, engine::Gui::Entry::Kind::TextField);
        EXPECT_EQ(rec[1].text, c.size);
        EXPECT_EQ(rec[1].maxLength, 5);
        EXPECT_EQ(rec[1].field, 0);
        EXPECT_EQ(rec[2].field, 1);
        EXPECT_EQ(rec[2].text, c.name);
        // Nothing is queued for this step; the field is simply handed its own text again.
        world.Step();
        EXPECT_EQ(panel.size, c.size) << "the text stays with its keeper after the queued frame";
        EXPECT_EQ(panel.name, c.name);
    }
}

TEST(Gui, ALongTextGivenToAFieldIsCutAndTheLaterQueueWins) {
    testsupport::World world;
    auto& panel = engine::SceneObject::Create("panel").AddComponent<GuiFieldsPanel>();
    // Set by code and not typed, yet the next pass cuts its eight digits to the field's five.
    panel.size = "99999999";
    world.Step();
    EXPECT_EQ(panel.size, "99999");
    engine::Gui::QueueText(1, "first");
    // Queued twice before one step: the second text takes the place of the first and is not joined
    // to it.
    engine::Gui::QueueText(1, "second");
    world.Step();
    EXPECT_EQ(panel.name, "second");
}

}  // namespace
