// User-interface figures: laying out a page of 200 rows in a scroll view, alone and as part of
// a whole frame (layout pass and scroll movement).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

// Adds a child under the parent and returns its RectTransform; callers get back to the new object
// through gameObject() to put more components on it.
RectTransform& Rect(SceneObject& parent, const std::string& name) {
    return SceneObject::Create(name, &parent.transform()).AddComponent<RectTransform>();
}

// A shop-like page: each row an icon, a name, a price and a buy button in a row layout.
RectTransform& BuildPage(int rows) {
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<GraphicRaycaster>();
    RectTransform& view = Rect(canvas, "View");
    view.sizeDelta = {1000, 1600};
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<RectMask>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    RectTransform& content = Rect(view.gameObject(), "Content");
    // The anchors stretch the content along the view's top edge and the pivot is its own top, so
    // it grows downwards as rows are added. With stretched anchors, a sizeDelta width of 0 means
    // exactly as wide as the view.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 0};
    scroll.content = Ref<RectTransform>(&content);
    auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
    column.padding = {20, 20, 20, 20};
    column.spacing = 12;
    column.childControlWidth = column.childControlHeight = true;
    column.childForceExpandHeight = false;
    // The fitter takes the content's height from the column. For 200 rows of 120, 199 gaps of 12
    // and 40 of padding that is 24000 + 2388 + 40 = 26428, so a view of 1600 can scroll by 24828.
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < rows; ++i) {
        RectTransform& row = Rect(content.gameObject(), "Row");
        row.gameObject().AddComponent<LayoutElement>().preferredHeight = 120;
        auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
        h.padding = {16, 16, 8, 8};
        h.spacing = 10;
        h.childAlignment = TextAnchor::MiddleLeft;
        h.childControlWidth = h.childControlHeight = true;
        h.childForceExpandWidth = h.childForceExpandHeight = false;
        Rect(row.gameObject(), "Icon").gameObject().AddComponent<Image>().sprite = Sprite{"icon", {96, 96}, ""};
        auto& name = Rect(row.gameObject(), "Name").gameObject().AddComponent<Text>();
        name.fontSize = 28;
        name.text = "Item number " + std::to_string(i);
        // The name alone is given flexible width, so it takes what the other children leave and
        // pushes the price and the button to the row's right end.
        name.gameObject().AddComponent<LayoutElement>().flexibleWidth = 1;
        auto& price = Rect(row.gameObject(), "Price").gameObject().AddComponent<Text>();
        price.fontSize = 28;
        price.text = "<color=#FFD700>" + std::to_string(100 * i) + "</color>";
        RectTransform& buy = Rect(row.gameObject(), "Buy");
        buy.gameObject().AddComponent<Image>().sprite = Sprite{"button", {160, 80}, ""};
        buy.gameObject().AddComponent<Button>();
    }
    return content;
}

void BM_LayoutPageOf200Rows(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    RectTransform& content = BuildPage(200);
    // One frame runs before the timed loop, which keeps the first layout of the new page out of
    // the figure.
    eng.Step(1.0 / 32);
    for (auto _ : state) Layout::RebuildNow(content);
    benchmark::DoNotOptimize(content.sizeDelta);
    // Items are rows, not passes, so this 200 has to match the count given to BuildPage.
    state.SetItemsProcessed(state.iterations() * 200);
}
// Of the nine repetitions just the aggregates, such as mean and median, are printed.
BENCHMARK(BM_LayoutPageOf200Rows)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FrameWithScrollingPage(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    RectTransform& content = BuildPage(200);
    eng.Step(1.0 / 32);
    // The ScrollRect sits on the view, which is the content's parent.
    auto* scroll = content.gameObject().ParentObject()->GetComponent<ScrollRect>();
    for (auto _ : state) {
        // Keep the view gliding, so each frame moves the content as well as laying it out.
        if (scroll->Velocity().y < 100) scroll->SetVelocity({0, 3000});
        // Jumps back to the top well before the 24828 units of travel run out, since at the end
        // there would be no movement left to measure. At 3000 units a second, a step of 1/32
        // second covers about 94 units.
        if (content.anchoredPosition.y > 20000) scroll->SetVerticalNormalizedPosition(1);
        eng.Step(1.0 / 32);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FrameWithScrollingPage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
