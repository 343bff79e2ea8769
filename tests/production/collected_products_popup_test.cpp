// The collected products popup: its rows and counts, the slide in, the second shown, the slide
// out and its end, with and without rows, and arrays that do not match.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/ui/Text.h"
#include "production/FinishedProductItem.h"
#include "production/GetRawProduct.h"
#include "startup/assets/AssetManager.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"

namespace {

// `root` turns false once the popup is destroyed, while `popup` is a plain pointer that does not
// notice. Look at `root` before reading the position or the rows of a popup that may have gone.
struct CollectedPopup : hudtest::HudPagesTest {
    GetRawProduct* popup = nullptr;
    engine::Ref<engine::SceneObject> root;

    void SetUp() override {
        assettest::Files files;
        for (const char* t : {"GetRawProduct", "FinishedProductItem"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        Start(files);
        // Drops what start-up logged, so that a log check sees only messages from the popup.
        world.Log().Clear();
    }
    // No frame runs in here, so a position read straight after it is the one the slide starts
    // from.
    void Open(std::vector<int> ids, std::vector<int> counts) {
        engine::SceneObject* o =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("GetRawProduct"));
        ASSERT_NE(o, nullptr);
        root = o;
        popup = o->GetComponent<GetRawProduct>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->bgRt);
        popup->FinishedProductItemInit(ids, counts);
    }
    float X() const { return popup->bgRt->anchoredPosition.x; }
    std::vector<std::string> Counts() const {
        std::vector<std::string> out;
        engine::Transform& panel = popup->bgRt->transform();
        for (int i = 0; i < panel.ChildCount(); ++i)
            if (auto* row = panel.GetChild(i)->gameObject().GetComponent<FinishedProductItem>())
                out.push_back(row->finishedSumTex ? row->finishedSumTex->text : "<none>");
        return out;
    }
};

// The ids decide how many rows there are: a count of 0 still gets its row, and a count without an
// id gets none.
TEST_F(CollectedPopup, RowsShowTheCountsAfterATimesSign) {
    struct Case {
        std::vector<int> ids, counts;
        std::vector<std::string> shown;
    } cases[] = {
        {{1101}, {3}, {"\u00D73"}},
        {{1101, 1102, 1103}, {3, 12, 0}, {"\u00D73", "\u00D712", "\u00D70"}},
        {{}, {}, {}},
        {{}, {4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ids.size()) + " ids");
        Open(c.ids, c.counts);
        EXPECT_EQ(Counts(), c.shown);
        engine::SceneObject::Destroy(root.Get());
        // The step lets the destroyed popup go before the next case opens its own.
        world.Step();
    }
}

// Time adds up over the checks: still sliding in at 0.15 s, at rest by 0.4 s and at 1.3 s, left of
// its place at 1.5 s, gone by 1.75 s. An empty popup keeps the same times.
TEST_F(CollectedPopup, SlidesInStaysASecondSlidesOutAndGoes) {
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "with a row" : "without rows");
        Open(rows ? std::vector<int>{1101} : std::vector<int>{}, rows ? std::vector<int>{3} : std::vector<int>{});
        const float start = X();
        EXPECT_NE(start, 0);
        world.Seconds(0.15);
        EXPECT_GT(std::abs(X()), 0);
        EXPECT_LT(std::abs(X()), std::abs(start));
        // The slide starts with the popup's first frame and takes its first step in the next.
        world.Seconds(0.25);
        EXPECT_FLOAT_EQ(X(), 0);
        world.Seconds(0.9);
        EXPECT_FLOAT_EQ(X(), 0);
        world.Seconds(0.2);
        EXPECT_LT(X(), 0);
        // Still present partway out, so the last check shows that it went within the final quarter
        // second.
        ASSERT_TRUE(root);
        world.Seconds(0.25);
        EXPECT_FALSE(root);
    }
}

// The id without a count gets no row, and the rows before it stay.
TEST_F(CollectedPopup, ACountMissingForAnIdIsLogged) {
    Open({1101, 1102}, {5});
    EXPECT_EQ(Counts(), (std::vector<std::string>{"\u00D75"}));
    EXPECT_TRUE(world.Log().Contains("no count for product 1102"));
}

TEST_F(CollectedPopup, TheRowKeepsItsProductAndWritesAPlainCount) {
    Open({1101}, {2});
    auto* row = popup->bgRt->transform().GetChild(0)->gameObject().GetComponent<FinishedProductItem>();
    ASSERT_NE(row, nullptr);
    // Writing through the row itself puts in the bare number, so "×2" becomes "7" and not "×7".
    row->SetFinishedProductItemData(1101, 7);
    EXPECT_EQ(row->itemId, 1101);
    EXPECT_EQ(row->finishedSumTex->text, "7");
}

}  // namespace
