/*
 * Opens the production window with and without a pending jump from an order and checks where it
 * points the player. Arm fills the HUD's jump record, OpenWithTiles builds the window and gives
 * its tiles their products, and the window's first frame reads both. A primary product just bobs
 * its tile, while an advanced one also selects the second tab and lists its inputs on the
 * information page. Closing the window clears the record, so a jump has to be armed before each
 * opening that should use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExtensionString.h"
#include "hud/HudPage.h"
#include "production/OrderJumpToManufacture.h"
#include "production/OrderJumpToPage.h"
#include "tests/production/ProductionFixture.h"

namespace {

using productiontest::ProductionTest;

class OrderJumpTest : public ProductionTest {
protected:
    // Has to run before OpenWithTiles, since the window looks for a pending jump on its first
    // frame.
    void Arm(const std::string& productId) {
        OrderJumpToManufacture& jump = hud->CurOrderJumpToManufacture();
        jump.isJumpTo = true;
        jump.productId = productId;
    }

    // The tiles know their product once set up; the window reads it on its first frame.
    ProductionInterface& OpenWithTiles() {
        Build();
        for (size_t i = 0; i < window->curDrag.size(); ++i) {
            Drag* tile = window->curDrag[i].Get();
            // Tile i takes the product of the i-th recipe row of area 104, so the tile indexes in
            // the tests follow the table's row order.
            const RowData* recipe = Manager::ExcelDataHelper::Instance().GetRowList("SceneProductRecipe", "area", "104")[i];
            tile->itemId = ExtensionString::ToInt(*recipe->GetValue("product"));
        }
        // The window's first frame, where the jump is acted upon; the tiles need their products
        // before it.
        world.Step();
        return *window;
    }

    // Reads the rows from the page in child order and skips children that are no row.
    std::vector<OrderJumpToPage*> Rows() const {
        std::vector<OrderJumpToPage*> out;
        engine::Transform& parent = window->orderJumpToInformationPage->materialItemsRt->transform();
        for (int i = 0; i < parent.ChildCount(); ++i)
            if (auto* row = parent.GetChild(i)->gameObject().GetComponent<OrderJumpToPage>()) out.push_back(row);
        return out;
    }

    bool Bobbing(int tileIndex) const { return window->curDrag.at(static_cast<size_t>(tileIndex))->tWeen.IsPlaying(); }
    bool PageShown() const { return window->orderJumpToInformationPage->gameObject().ActiveSelf(); }
};

TEST_F(OrderJumpTest, TheRecordStartsEmptyAndInitializeClearsIt) {
    OrderJumpToManufacture jump;
    EXPECT_FALSE(jump.isJumpTo);
    EXPECT_EQ(jump.productId, "");
    jump.isJumpTo = true;
    jump.productId = "203";
    jump.Initialize();
    EXPECT_FALSE(jump.isJumpTo);
    EXPECT_EQ(jump.productId, "");
}

TEST_F(OrderJumpTest, AnAdvancedProductBobsItsTileSelectsTheAdvancedTabAndListsItsInputs) {
    Map().MaterialDic["201"] = "1|1";  // exactly the bread needed
    Arm("203");
    OpenWithTiles();
    // 203 is the product of the third recipe row, hence tile 2.
    EXPECT_TRUE(Bobbing(2));
    for (int other : {0, 1, 3}) EXPECT_FALSE(Bobbing(other)) << other;
    EXPECT_EQ(window->curSel, 1);
    ASSERT_TRUE(PageShown());
    OrderJumpToInformationPage& page = *window->orderJumpToInformationPage;
    EXPECT_EQ(page.productId, "203");
    EXPECT_EQ(page.ico->sprite->name, "icon_sandwich");
    EXPECT_EQ(page.productNameTex->text, "The sandwich");

    const std::vector<OrderJumpToPage*> rows = Rows();
    // The page has one row for each input of the sandwich, here bread and salad.
    ASSERT_EQ(rows.size(), 2u);
    // Enough bread: green, the mark, no go-to.
    EXPECT_EQ(rows[0]->productId, "201");
    EXPECT_EQ(rows[0]->level, 1);
    EXPECT_EQ(rows[0]->icoImg->sprite->name, "icon_bread");
    EXPECT_EQ(rows[0]->sumValTest->text, "<color=#1de463>1</color>/1");
    EXPECT_FALSE(rows[0]->coToButton->gameObject().ActiveSelf());
    EXPECT_TRUE(rows[0]->adequateIcoRt->gameObject().ActiveSelf());
    // No salad at all: red and a go-to to the primary tab.
    EXPECT_EQ(rows[1]->sumValTest->text, "<color=#c63954>0</color>/1");
    EXPECT_TRUE(rows[1]->coToButton->gameObject().ActiveSelf());
    EXPECT_FALSE(rows[1]->adequateIcoRt->gameObject().ActiveSelf());
    world.Step();
    // The missing salad is a primary product, so its go-to leads from the advanced tab back to tab
    // 0 and closes the page.
    ASSERT_TRUE(rows[1]->coToButton->Click());
    EXPECT_EQ(window->curSel, 0);
    EXPECT_FALSE(PageShown());
}

TEST_F(OrderJumpTest, APrimaryProductOnlyBobsItsTile) {
    Arm("202");
    OpenWithTiles();
    EXPECT_TRUE(Bobbing(1));
    EXPECT_FALSE(Bobbing(0));
    EXPECT_EQ(window->curSel, 0);
    EXPECT_FALSE(PageShown());
    EXPECT_TRUE(Rows().empty());
}

TEST_F(OrderJumpTest, NoPendingJumpMarksNothing) {
    // A product id alone is no jump; isJumpTo decides.
    hud->CurOrderJumpToManufacture().productId = "203";  // not armed
    OpenWithTiles();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Bobbing(i)) << i;
    EXPECT_FALSE(PageShown());
    EXPECT_EQ(window->curSel, 0);
}

TEST_F(OrderJumpTest, ClosingTheWindowClearsThePendingJumpSoTheNextWindowPointsAtNothing) {
    Arm("203");
    OpenWithTiles();
    ASSERT_TRUE(PageShown());
    // The record lives in the HUD and outlasts the window, so the window has to clear it when it
    // is destroyed.
    engine::SceneObject::Destroy(panel);
    world.Step();
    EXPECT_FALSE(hud->CurOrderJumpToManufacture().isJumpTo);
    EXPECT_EQ(hud->CurOrderJumpToManufacture().productId, "");
    // Opened again without arming, so anything it pointed at would be left over from the first
    // window.
    OpenWithTiles();
    EXPECT_FALSE(Bobbing(2));
    EXPECT_FALSE(PageShown());
    EXPECT_EQ(window->curSel, 0);
}

TEST_F(OrderJumpTest, ARowsCountsDecideItsColourAndItsGoToSwitchesByTheInputsLevel) {
    OpenWithTiles();
    engine::Transform* parent = &window->orderJumpToInformationPage->materialItemsRt->transform();
    struct Case {
        const char* owned;
        const char* needed;
        int level;
        bool shortOf;
        int tabAfterGoTo;  // starting from the advanced tab
    };
    // Counts compare as numbers: 5 of 12 is short, although the text 5 sorts after 12. Equal
    // counts suffice, and the unreadable x counts as 0, which is short of 1. A go-to for a level 1
    // input leads to tab 0, for levels 2 and 3 to tab 1.
    for (const Case c : {Case{"0", "2", 1, true, 0}, Case{"5", "12", 2, true, 1}, Case{"3", "7", 3, true, 1},
                         Case{"2", "2", 1, false, 1}, Case{"9", "2", 2, false, 1}, Case{"x", "1", 1, true, 0}}) {
        SCOPED_TRACE(std::string(c.owned) + "/" + c.needed + " level " + std::to_string(c.level));
        // Every case starts from the advanced tab with the page open, because the go-to of the
        // case before may have changed both.
        window->SetCurSelectItem(1);
        window->orderJumpToInformationPage->SetActive(true);
        OrderJumpToPage* row = hudpage::Make<OrderJumpToPage>("orderJumpToPage", "test", parent);
        ASSERT_NE(row, nullptr);
        row->Init(std::nullopt, "101", c.owned, c.needed, c.level, window);
        EXPECT_EQ(row->sumValTest->text,
                  std::string(c.shortOf ? "<color=#c63954>" : "<color=#1de463>") + c.owned + "</color>/" + c.needed);
        EXPECT_EQ(row->coToButton->gameObject().ActiveSelf(), c.shortOf);
        EXPECT_EQ(row->adequateIcoRt->gameObject().ActiveSelf(), !c.shortOf);
        world.Step();
        if (c.shortOf) {
            ASSERT_TRUE(row->coToButton->Click());
            EXPECT_FALSE(window->orderJumpToInformationPage->gameObject().ActiveSelf());
        }
        // Without a shortage nothing was clicked, so the tab is still the one set at the start.
        EXPECT_EQ(window->curSel, c.tabAfterGoTo);
        engine::SceneObject::Destroy(&row->gameObject());
        world.Step();
    }
}

TEST_F(OrderJumpTest, AProductWithoutRowsShowsAnEmptyPageAndSurvives) {
    productiontest::RestaurantTables(tables);
    // An advanced recipe whose product has no MaterialFacade row and whose inputs have no recipe.
    tables.Row("SceneProductRecipe", "7",
               {{"id", "7"}, {"area", "104"}, {"area_item", "10401"}, {"level", "2"}, {"product", "777"},
                {"need_material_list", "778#779"}, {"need_count_list", "4"}});
    tablesWritten = true;
    Arm("777");
    OpenWithTiles();
    ASSERT_TRUE(PageShown());
    EXPECT_FALSE(window->orderJumpToInformationPage->ico->sprite.has_value());
    EXPECT_EQ(window->orderJumpToInformationPage->productNameTex->text, "");
    const std::vector<OrderJumpToPage*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Level 0 stands for an input that no recipe makes.
    EXPECT_EQ(rows[0]->level, 0);
    EXPECT_EQ(rows[0]->sumValTest->text, "<color=#c63954>0</color>/4");
    EXPECT_EQ(rows[1]->sumValTest->text, "<color=#1de463>0</color>/");  // no count: needs 0
    EXPECT_GE(CountLog("no MaterialFacade row for 777"), 1u);
    EXPECT_GE(CountLog("lists no count for input 779"), 1u);

    // A product no recipe makes marks nothing and shows no page.
    engine::SceneObject::Destroy(panel);
    world.Step();
    // Armed only after the step, because the closing window clears the record and would take an
    // earlier jump with it.
    Arm("555");
    OpenWithTiles();
    EXPECT_FALSE(PageShown());
    EXPECT_GE(CountLog("no recipe makes the order's product 555"), 1u);
}

}  // namespace
