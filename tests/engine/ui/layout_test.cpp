/*
 * Checks the layout components by exact numbers: columns, rows, wrapping grids, and boxes that fit
 * themselves to their content. Each test builds a small canvas, changes settings, steps the world
 * so that the layout pass runs, and compares screen rectangles. Screen y grows upwards and a
 * rectangle is given by its lower left corner, so a column starts at the high end and its later
 * children have smaller y. Layout happens in the frame's pass unless Layout::RebuildNow is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiBuild.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/World.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeChild;
using uitest::MakeRect;

namespace {

// A column at {100, 200, 400, 600} with padding left 10, right 20, top 30, bottom 40 and 5
// between three children of 100 x 50, 200 x 60 and 50 x 70: 260 high with padding.
class VerticalGroupTest : public ::testing::Test {
public:
    // The table test calls this again after each row to get an untouched column. Hence rows is
    // emptied first; otherwise it would still hold the children of the column before.
    void SetUp() override {
        rows.clear();
        SceneObject& canvas = MakeCanvas();
        RectTransform& g = MakeRect(canvas, "Column", {100, 200, 400, 600});
        group = &g.gameObject().AddComponent<VerticalLayoutGroup>();
        group->padding = {10, 20, 30, 40};
        group->spacing = 5;
        // With expansion off, spare room stays empty and the alignment decides where it goes.
        group->childForceExpandWidth = group->childForceExpandHeight = false;
        // The first element is spelled out as a pair to give the list its type; the others follow
        // from it.
        for (auto [n, size] : {std::pair{"A", Vector2{100, 50}}, {"B", Vector2{200, 60}}, {"C", Vector2{50, 70}}})
            rows.push_back(&MakeChild(g.gameObject(), n, size));
    }
    // In the order the children were made, whatever their place on screen, and including children
    // the group leaves out.
    std::vector<Rect> Rects() const {
        std::vector<Rect> out;
        for (auto* r : rows) out.push_back(r->ScreenRect());
        return out;
    }
    testsupport::World world;
    VerticalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> rows;
};

TEST_F(VerticalGroupTest, PlacesChildrenByPaddingSpacingAndAlignment) {
    // The column's top is at y 800; its content starts 30 below it.
    struct Case {
        const char* name;
        std::function<void(VerticalGroupTest&)> setup;
        std::vector<Rect> expected;
    };
    // Upper left as the base: the content starts at 800 - 30 = 770, so A is at 770 - 50 = 720, B
    // at 720 - 5 - 60 = 655 and C at 655 - 5 - 70 = 580. Middle alignment lowers each by 170, half
    // of the 600 - 260 = 340 to spare, and lower alignment by the full 340. Right alignment ends
    // each child at 500 - 20 = 480.
    const std::vector<Case> cases = {
        {"upper left", [](VerticalGroupTest& t) { t.group->childAlignment = TextAnchor::UpperLeft; },
         {{110, 720, 100, 50}, {110, 655, 200, 60}, {110, 580, 50, 70}}},
        {"upper centre: each child centred in the 370 between the paddings",
         [](VerticalGroupTest& t) { t.group->childAlignment = TextAnchor::UpperCenter; },
         {{245, 720, 100, 50}, {195, 655, 200, 60}, {270, 580, 50, 70}}},
        {"middle right: the 340 to spare split above and below",
         [](VerticalGroupTest& t) { t.group->childAlignment = TextAnchor::MiddleRight; },
         {{380, 550, 100, 50}, {280, 485, 200, 60}, {430, 410, 50, 70}}},
        {"lower centre", [](VerticalGroupTest& t) { t.group->childAlignment = TextAnchor::LowerCenter; },
         {{245, 380, 100, 50}, {195, 315, 200, 60}, {270, 240, 50, 70}}},
        {"controlled width with force expand: the inner width",
         [](VerticalGroupTest& t) {
             // Both flags are set: the group may then set widths, and stretches each child over
             // 400 - 10 - 20 = 370.
             t.group->childControlWidth = t.group->childForceExpandWidth = true;
         },
         {{110, 720, 370, 50}, {110, 655, 370, 60}, {110, 580, 370, 70}}},
        {"controlled height: preferred heights, and the flexible child takes the rest",
         [](VerticalGroupTest& t) {
             // The inner height is 600 - 70 - 10 = 520 and the preferred heights add up to 180.
             // The 340 left over go to B, the only flexible row, which becomes 60 + 340 = 400.
             t.group->childControlHeight = true;
             const float preferred[] = {50, 60, 70};
             for (int i = 0; i < 3; ++i) {
                 auto& e = t.rows[i]->gameObject().AddComponent<LayoutElement>();
                 e.preferredHeight = preferred[i];
                 if (i == 1) e.flexibleHeight = 1;
             }
         },
         {{110, 720, 100, 50}, {110, 315, 200, 400}, {110, 240, 50, 70}}},
        {"controlled height, too little room: between minimum and preferred",
         [](VerticalGroupTest& t) {
             t.group->childControlHeight = true;
             t.group->GetComponent<RectTransform>()->sizeDelta.y = 185;  // 70 padding, 10 spacing, 105 for rows
             for (auto* r : t.rows) {
                 auto& e = r->gameObject().AddComponent<LayoutElement>();
                 // The minimums add up to 60 and the preferred heights to 150. The 105 available
                 // is halfway between, so each row gets 20 + 0.5 * 30 = 35.
                 e.minHeight = 20;
                 e.preferredHeight = 50;
             }
         },
         // Rows of 20 to 50 in 105: halfway, 35 each. The column's top is at 385.
         {{110, 320, 100, 35}, {110, 280, 200, 35}, {110, 240, 50, 35}}},
        {"an inactive child and one that ignores layout are left out",
         [](VerticalGroupTest& t) {
             // Both keep the rectangle they were made with, at the column's lower left corner. C
             // moves up to the top, and no spacing is counted for the missing ones: 770 - 70 =
             // 700.
             t.rows[0]->gameObject().SetActive(false);
             t.rows[1]->gameObject().AddComponent<LayoutElement>().ignoreLayout = true;
         },
         {{100, 200, 100, 50}, {100, 200, 200, 60}, {110, 700, 50, 70}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        world.Step();
        EXPECT_EQ(Rects(), c.expected);
        // Back to the fixture's state.
        SetUp();
    }
}

// Axis 0 is width and axis 1 height. The height is 180 for the children, 10 for spacing and 70 for
// padding; the width is 200 + 10 + 20.
TEST_F(VerticalGroupTest, ReportsWhatItsContentAsksFor) {
    world.Step();
    EXPECT_EQ(group->PreferredSize(1), 260);
    EXPECT_EQ(group->PreferredSize(0), 230) << "the widest child and the paddings";
    EXPECT_EQ(Layout::PreferredSize(group->gameObject(), 1), 260);
    auto& e = group->gameObject().AddComponent<LayoutElement>();
    e.preferredHeight = 500;
    EXPECT_EQ(Layout::PreferredSize(group->gameObject(), 1), 500) << "a layout element outranks the group";
    // Priority decides between components on the same object: below zero the element yields, and
    // the group's own 260 counts again.
    e.layoutPriority = -1;
    EXPECT_EQ(Layout::PreferredSize(group->gameObject(), 1), 260);
}

TEST_F(VerticalGroupTest, RebuildNowLaysOutWithinTheFrame) {
    world.Step();
    rows.push_back(&MakeChild(group->gameObject(), "D", {10, 10}));
    EXPECT_EQ(rows[3]->ScreenRect(), (Rect{100, 200, 10, 10})) << "not laid out before the frame's pass";
    // Places D under C without waiting for a step: C's lower edge is at 580, so D is at 580 - 5 -
    // 10 = 565.
    Layout::RebuildNow(*group->GetComponent<RectTransform>());
    EXPECT_EQ(rows[3]->ScreenRect(), (Rect{110, 565, 10, 10}));
    group->SetEnabled(false);
    // A position the group would overwrite if it still ran.
    rows[3]->anchoredPosition = {0, 0};
    world.Step();
    EXPECT_EQ(rows[3]->anchoredPosition, (Vector2{0, 0})) << "a disabled group places nothing";
}

// As many columns are used as fit: with width 350 the inner width is 340, and three cells with two
// gaps take 320 while a fourth would need 430. A width too small for a single cell still gives one
// column.
TEST(GridLayout, WrapsIntoRowsThatFitItsWidth) {
    testsupport::World world;
    SceneObject& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas, "Grid", {0, 0, 350, 1000});
    auto& grid = rt.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 80};
    grid.spacing = {10, 20};
    grid.padding = {5, 5, 10, 0};
    std::vector<RectTransform*> cells;
    // The children's own size of 1 x 1 doesn't matter, as the grid gives each the cell size.
    for (int i = 0; i < 7; ++i) cells.push_back(&MakeChild(rt.gameObject(), "Cell" + std::to_string(i), {1, 1}));

    struct Case {
        const char* name;
        float width;
        GridLayoutGroup::Constraint constraint;
        TextAnchor alignment;
        std::vector<Vector2> corners;  // upper left corner of each cell, from the grid's upper left
        float preferredHeight;
    };
    // Columns are 110 apart and rows 100. Three rows need 10 + 3 * 80 + 2 * 20 = 290. In the fixed
    // case four columns take 430 of the inner 490, so the block is shifted by 30 to start at 35.
    // The short last row starts there too and is not centred by itself.
    const std::vector<Case> cases = {
        {"three to a row", 350, GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft,
         {{5, 10}, {115, 10}, {225, 10}, {5, 110}, {115, 110}, {225, 110}, {5, 210}}, 290},
        {"narrower: two to a row", 250, GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft,
         {{5, 10}, {115, 10}, {5, 110}, {115, 110}, {5, 210}, {115, 210}, {5, 310}}, 390},
        {"narrower than a cell: one to a row", 50, GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft,
         {{5, 10}, {5, 110}, {5, 210}, {5, 310}, {5, 410}, {5, 510}, {5, 610}}, 690},
        {"four columns fixed, centred", 500, GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::UpperCenter,
         {{35, 10}, {145, 10}, {255, 10}, {365, 10}, {35, 110}, {145, 110}, {255, 110}}, 190},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt.sizeDelta.x = c.width;
        grid.constraint = c.constraint;
        // Set for the flexible cases too, where it must have no effect.
        grid.constraintCount = 4;
        grid.childAlignment = c.alignment;
        world.Step();
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            // Turns a corner measured down from the grid's top at 1000 into the lower left corner
            // of a cell 80 high: a y of 10 becomes 1000 - 10 - 80 = 910.
            EXPECT_EQ(cells[i]->ScreenRect(), (Rect{c.corners[i].x, 1000 - c.corners[i].y - 80, 100, 80}));
        }
        EXPECT_EQ(grid.PreferredSize(1), c.preferredHeight);
    }
}

// The fitter sets the list's height from what the column on the same object asks for, so adding or
// hiding a row resizes the list at the next step.
TEST(ContentSizeFitter, GrowsWithItsRows) {
    testsupport::World world;
    SceneObject& canvas = MakeCanvas();
    RectTransform& list = MakeRect(canvas, "List", {0, 0, 300, 10});
    // Pinned at the top of the screen: it grows downwards.
    list.anchorMin = list.anchorMax = list.pivot = {0, 1};
    list.anchoredPosition = {0, 0};
    auto& column = list.gameObject().AddComponent<VerticalLayoutGroup>();
    column.padding = {0, 0, 5, 5};
    column.spacing = 10;
    // Lets the column give each row its preferred 40; otherwise the rows would keep the height of
    // 1 they are made with.
    column.childControlHeight = true;
    column.childForceExpandHeight = false;
    auto& fitter = list.gameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto addRow = [&](int i) {
        RectTransform& row = MakeChild(list.gameObject(), "Row" + std::to_string(i), {300, 1});
        row.gameObject().AddComponent<LayoutElement>().preferredHeight = 40;
        return &row;
    };

    world.Step();
    EXPECT_EQ(list.RectSize().y, 10) << "no rows: the paddings";
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        rows.push_back(addRow(i));
        world.Step();
        // Paddings, rows, and one gap fewer than there are rows: the second row gives 10 + 80 + 10
        // = 100.
        EXPECT_EQ(list.RectSize().y, 10 + 40 * (i + 1) + 10 * i);
        EXPECT_EQ(list.ScreenRect().y + list.RectSize().y, 1920) << "the top stays";
        // The newest row's lower edge: rows repeat every 50, and the last one has no gap after it.
        // The first is at 1920 - 5 - 40 = 1875.
        EXPECT_EQ(rows.back()->ScreenRect().y, 1920 - 5 - 50 * (i + 1) + 10);
    }
    // A hidden row takes its gap with it, leaving 10 + 160 + 30 = 200.
    rows[0]->gameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(list.RectSize().y, 10 + 40 * 4 + 10 * 3) << "and shrinks";

    // Paddings and gaps count towards the minimum as well, so 10 + 30 = 40 remain.
    fitter.verticalFit = ContentSizeFitter::FitMode::MinSize;
    world.Step();
    EXPECT_EQ(list.RectSize().y, 10 + 10 * 3) << "the rows ask no minimum";
}

// The box is 100 wide, which is ten characters to a line. "three four" is exactly ten and stays on
// one line, and the 25 letters without a space break into 10, 10 and 5.
TEST(ContentSizeFitter, SizesAWrappedTextToItsLines) {
    testsupport::World world;
    SceneObject& canvas = MakeCanvas();
    RectTransform& box = MakeRect(canvas, "Box", {0, 0, 100, 10});
    auto& text = box.gameObject().AddComponent<Text>();
    text.fontSize = 20;  // 10 pixels a character, 25 a line
    auto& fitter = box.gameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    struct Case {
        const char* text;
        float height;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"short", 25},
        {"one two three four", 50},                      // "one two" / "three four"
        {"<color=#FF0000>one two</color> three four", 50}, // tags take no room
        {"abcdefghijklmnopqrstuvwxy", 75},               // a long word is cut
        {"a\n\nb", 75},                                  // an empty line counts
        {"h\xC3\xA9llo w\xC3\xB6rld!", 50},              // characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        text.text = c.text;
        world.Step();
        EXPECT_EQ(box.RectSize().y, c.height);
    }
    // With the width fitted as well, the text asks for its unwrapped 18 * 10 = 180. The height
    // must then be worked out for this new width, not for the old 100.
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    text.text = "one two three four";
    world.Step();
    EXPECT_EQ(box.RectSize().x, 180);
    EXPECT_EQ(box.RectSize().y, 25) << "as wide as the text: one line";
}

TEST(HorizontalLayout, NestedRowsInAColumn) {
    // A row of an icon and a label inside a column: the column sizes the row to its preferred
    // width and height, the row places its own children.
    testsupport::World world;
    SceneObject& canvas = MakeCanvas();
    RectTransform& column = MakeRect(canvas, "Column", {0, 0, 500, 500});
    auto& v = column.gameObject().AddComponent<VerticalLayoutGroup>();
    // The column has to control both axes, or the row would stay at the 1 x 1 it is made with.
    v.childControlWidth = v.childControlHeight = true;
    v.childForceExpandWidth = v.childForceExpandHeight = false;
    RectTransform& row = MakeChild(column.gameObject(), "Row", {1, 1});
    auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    h.spacing = 8;
    h.padding = {4, 4, 2, 2};
    h.childControlWidth = h.childControlHeight = true;
    h.childForceExpandWidth = h.childForceExpandHeight = false;
    h.childAlignment = TextAnchor::MiddleLeft;
    RectTransform& icon = MakeChild(row.gameObject(), "Icon", {1, 1});
    // An image without a layout element asks for the size of its sprite, here 32 x 32.
    icon.gameObject().AddComponent<Image>().sprite = Sprite{"coin", {32, 32}, ""};
    RectTransform& label = MakeChild(row.gameObject(), "Label", {1, 1});
    auto& t = label.gameObject().AddComponent<Text>();
    t.fontSize = 20;
    t.text = "1,250";  // 50 wide, 25 high

    // One step must settle both levels. The row asks for 4 + 32 + 8 + 50 + 4 = 98 by 2 + 32 + 2 =
    // 36, so it sits at 500 - 36 = 464. The label starts at 4 + 32 + 8 = 44 and is raised by half
    // the spare height: 466 + (32 - 25) / 2 = 469.5.
    world.Step();
    EXPECT_EQ(row.ScreenRect(), (Rect{0, 464, 98, 36}));
    EXPECT_EQ(icon.ScreenRect(), (Rect{4, 466, 32, 32}));
    EXPECT_EQ(label.ScreenRect(), (Rect{44, 469.5f, 50, 25})) << "centred between the row's paddings";
}

}  // namespace
