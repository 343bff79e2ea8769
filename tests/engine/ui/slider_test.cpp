/*
 * Presses and drags a slider with injected pointer input and checks its value, the rectangles of
 * its fill and handle, and the values its listener hears. The track runs from x = 100 to 500 for
 * values 0 to 100, so from left to right a value is (x - 100) / 4. The pointer helpers work at y =
 * 520, the middle of the track, and step the world once after each event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiBuild.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Slider.h"
#include "support/World.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

// Anchors at the parent's corners and a size of 0 make the rectangle equal to its parent's until
// either is changed.
RectTransform& Stretched(SceneObject& parent, const std::string& name) {
    RectTransform& rt = MakeRect(parent, name, {0, 0, 0, 0});
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    return rt;
}

// A slider from 0 to 100 on the track {100, 500, 400, 40}, with a fill and a handle 20 wide.
class SliderTest : public ::testing::Test {
public:
    void SetUp() override {
        SceneObject& canvas = MakeCanvas();
        RectTransform& rt = MakeRect(canvas, "Slider", {100, 500, 400, 40});
        rt.gameObject().AddComponent<Image>();
        slider = &rt.gameObject().AddComponent<Slider>();
        slider->maxValue = 100;
        fill = &Stretched(Stretched(rt.gameObject(), "Fill Area").gameObject(), "Fill");
        handle = &Stretched(Stretched(rt.gameObject(), "Handle Slide Area").gameObject(), "Handle");
        handle->pivot = {0.5f, 0.5f};
        handle->sizeDelta = {20, 0};
        handle->gameObject().AddComponent<Image>();
        slider->fillRect = Ref<RectTransform>(fill);
        slider->handleRect = Ref<RectTransform>(handle);
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        world.Step();
    }
    void Press(float x) {
        InputInjector::PointerDown({x, 520});
        world.Step();
    }
    void MoveTo(float x) {
        InputInjector::PointerMove({x, 520});
        world.Step();
    }
    void Release(float x) {
        InputInjector::PointerUp({x, 520});
        world.Step();
    }
    testsupport::World world;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, DraggedByThePointer) {
    Press(200);
    EXPECT_EQ(slider->value, 25) << "a press puts the value under the pointer";
    EXPECT_EQ(fill->ScreenRect(), (Rect{100, 500, 100, 40}));
    EXPECT_EQ(handle->ScreenRect(), (Rect{190, 500, 20, 40}));
    MoveTo(215);
    EXPECT_EQ(slider->value, 28.75f);
    MoveTo(400);
    EXPECT_EQ(slider->value, 75);
    MoveTo(700);
    EXPECT_EQ(slider->value, 100) << "held within the range beyond the track";
    MoveTo(-50);
    EXPECT_EQ(slider->value, 0);
    Release(-50);
    EXPECT_EQ(heard, (std::vector<float>{25, 28.75f, 75, 100, 0}));

    // Taken by the handle, 5 right of its middle: the value does not jump.
    Press(105);
    EXPECT_EQ(slider->value, 0);
    // The grip 5 right of the middle is kept during the drag: 305 - 5 = 300, which is value 50.
    MoveTo(305);
    EXPECT_EQ(slider->value, 50);
    Release(305);

    slider->wholeNumbers = true;
    // x = 201 stands for 25.25, which wholeNumbers brings to 25.
    Press(201);
    EXPECT_EQ(slider->value, 25);
    Release(201);
}

TEST_F(SliderTest, DirectionAndUse) {
    struct Case {
        const char* name;
        Slider::Direction direction;
        bool interactable;
        float pressAt;
        float value;
    };
    const std::vector<Case> cases = {
        {"left to right", Slider::Direction::LeftToRight, true, 200, 25},
        {"right to left", Slider::Direction::RightToLeft, true, 200, 75},
        {"not interactable", Slider::Direction::LeftToRight, false, 200, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slider->direction = c.direction;
        slider->interactable = c.interactable;
        // Value 50 puts the handle's middle at 300 in either direction, so the press at 200 misses
        // the handle and counts as one on the track. The slider that is not interactable must keep
        // this 50.
        slider->SetValueWithoutNotify(50);
        Press(c.pressAt);
        Release(c.pressAt);
        EXPECT_EQ(slider->value, c.value);
    }
    slider->direction = Slider::Direction::RightToLeft;
    slider->interactable = true;
    // From right to left a value is (500 - x) / 4, so 25 fills from 400 to 500. The fill is read
    // with no step after SetValue, so the call itself has to update it.
    slider->SetValue(25);
    EXPECT_EQ(fill->ScreenRect(), (Rect{400, 500, 100, 40})) << "filled from the right";
}

}  // namespace
