#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Gui.h"
#include "support/World.h"

using namespace engine;

namespace {

class Overlay : public Component {
public:
    std::vector<bool> pressed;
    void Awake() override { SetReceivesGui(true); }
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

    Gui::QueuePress("Reset");
    world.Step();
    EXPECT_TRUE(Gui::Recorded()[1].pressed);
    EXPECT_FALSE(Gui::Recorded()[2].pressed);
    world.Step();
    EXPECT_EQ(overlay.pressed, (std::vector<bool>{false, true, false})) << "a press lasts one frame";
    EXPECT_EQ(Gui::Recorded().size(), 3u) << "one pass per frame";

    overlay.SetReceivesGui(false);
    world.Step();
    EXPECT_TRUE(Gui::Recorded().empty());
}

}  // namespace
