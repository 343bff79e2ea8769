/*
 * Builds a scroll page from a JSON template held in a string and checks it in two ways. The first
 * test instantiates it under a canvas and lets one frame of layout settle the content's size, its
 * offset and the scrollbar. The second only parses and validates it, with one wrong setting at a
 * time. Both take their text from one builder, whose argument is spliced into the ScrollRect's
 * fields, so a bad page differs from the good one only by what it appends.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiBuild.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "support/World.h"

using namespace engine;

namespace {

// A page of 24 cells of 100 in a grid four wide, in a scroll view 500 high that starts
// halfway down.
std::string PageDocument(const std::string& scrollExtra = "") {
    std::string cells;
    // The comma goes before each cell but the first, which keeps the joined list valid JSON.
    for (int i = 0; i < 24; ++i)
        cells += std::string(i ? "," : "") + R"({"name": "Cell", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
    // scrollExtra lands after the last ScrollRect field, so it has to be empty or begin with a
    // comma. A key it repeats stands in the object twice, the appended one last.
    return R"({"kind": "template", "root": {"name": "Page", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [100, 600], "sizeDelta": [400, 500]}},
        {"type": "Image"}, {"type": "RectMask"},
        {"type": "ScrollRect", "fields": {"content": {"ref": "Content"}, "horizontal": false, "movementType": 2,
                                          "elasticity": 0.2, "inertia": false, "decelerationRate": 0.5,
                                          "normalizedPosition": [0, 0.5], "verticalScrollbar": {"ref": "Bar"})" +
           scrollExtra + R"(}}],
        "children": [
            {"name": "Content", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                     "sizeDelta": [0, 0]}},
                {"type": "GridLayoutGroup", "fields": {"cellSize": [100, 100], "padding": [0, 0, 0, 0], "childAlignment": 1}},
                {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}],
             "children": [)" +
           cells + R"(]},
            {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Scrollbar", "fields": {"direction": 2}}]}
        ]}})";
}

TEST(UiDocument, AScrollPageBuildsLaysOutAndStartsWhereItSays) {
    testsupport::World world;
    std::string error;
    auto doc = DocumentAsset::Parse("Page", PageDocument(), &error);
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_TRUE(doc->Validate().empty());
    SceneObject& canvas = uitest::MakeCanvas();
    SceneObject* page = doc->Instantiate(&canvas.transform());
    ASSERT_NE(page, nullptr);
    world.Step();
    auto* scroll = page->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    RectTransform* content = scroll->content.Get();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->RectSize(), (Vector2{400, 600})) << "six rows of four";
    EXPECT_EQ(content->anchoredPosition.y, 50) << "halfway down the 100 hidden";
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    // The handle takes the visible share of the content: 500 of 600, about 0.833.
    EXPECT_NEAR(scroll->verticalScrollbar->size, 500 / 600.0f, 1e-6f);
    EXPECT_EQ(scroll->verticalScrollbar->value, 0.5f);
}

TEST(UiDocument, WrongSettingsAreFoundBeforeTheyShip) {
    testsupport::World world;
    struct Case {
        const char* extra;
        const char* field;
    };
    // Each case repeats a key the page already sets: a string for a number, a number for a bool,
    // and a reference to an object the page does not have.
    for (const Case& c : {Case{R"(, "movementType": "fast")", "movementType"}, Case{R"(, "inertia": 1)", "inertia"},
                          Case{R"(, "content": {"ref": "Nowhere"})", "content"}}) {
        SCOPED_TRACE(c.extra);
        auto doc = DocumentAsset::Parse("Page", PageDocument(c.extra));
        // The wrong setting must not stop the parse; it is for Validate to report.
        ASSERT_NE(doc, nullptr);
        auto problems = doc->Validate();
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].field, c.field) << problems[0].Describe();
    }
}

}  // namespace
