// The material details popup: a product's recipe (cash price or inputs), stock and production
// time at its facility; another material's description; the go-to buttons; missing rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "facilities/GoodsProperty.h"
#include "production/MaterialInformationDetails.h"
#include "production/MaterialItem.h"
#include "support/BusRecorder.h"
#include "tests/production/RecipesFixture.h"

namespace {

// Fixture that builds the popup's widget tree in code, so every check can read a node by its path.
// MakePopup wires the nodes into the popup's fields and keeps the page in holder, and the path
// helpers look nodes up from there. The popup tests install the tables, build the popup and step
// the world once before they call SetData, since what it shows comes from those tables.
class MaterialDetails : public recipetest::RecipesTest {
protected:
    // Returns the new component rather than its object, so the caller can store its address
    // straight in a popup field. The RectTransform goes on before the widget.
    template <class T>
    static T& Add(engine::SceneObject& parent, const std::string& name) {
        auto& o = engine::SceneObject::Create(name, &parent.transform());
        o.AddComponent<engine::RectTransform>();
        return o.AddComponent<T>();
    }
    // For plain containers: gives back the object itself, so that callers can hang children on it
    // and fetch its RectTransform.
    static engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name) {
        auto& o = engine::SceneObject::Create(name, &parent.transform());
        o.AddComponent<engine::RectTransform>();
        return o;
    }

    // A page holding the popup, with three input positions on the product page.
    MaterialInformationDetails& MakePopup() {
        // The click tests spell out the full path
        // ServiceUpManage/FunctionInterface/OrderBoardPage/..., so this name and this parent have
        // to stay in step with them.
        holder = &engine::SceneObject::Create("OrderBoardPage", &hud->FunctionInterfaceTf->transform());
        holder->AddComponent<engine::RectTransform>();
        auto& popup = Node(*holder, "MaterialDetails").AddComponent<MaterialInformationDetails>();
        auto& panel = Node(popup.gameObject(), "Panel");
        popup.itemDetailsRt = panel.GetComponent<engine::RectTransform>();
        popup.curIco = &Add<engine::Image>(panel, "Icon");
        popup.curNameTex = &Add<engine::Text>(panel, "Name");
        auto& product = Node(panel, "ProductPage");
        auto& other = Node(panel, "OtherPage");
        // Order matters: the product page comes first and the page for other materials second. The
        // tests expect the first for curType 1 and the second for curType 2 or 0.
        popup.typePage = {product.GetComponent<engine::RectTransform>(), other.GetComponent<engine::RectTransform>()};
        popup.repertoryValText = &Add<engine::Text>(product, "Stock");
        popup.speedValText = &Add<engine::Text>(product, "Speed");
        // No popup field is given the price text. The popup receives only this node, through
        // renderType, and has to reach the price from it, so keep the children as they are.
        auto& cash = Node(product, "Cash");
        Add<engine::Text>(cash, "Label");
        Add<engine::Text>(cash, "Price");
        auto& inputs = Node(product, "Inputs");
        // Three positions match the longest recipe tested, 205 with three inputs; 204 with two
        // leaves one over to be hidden.
        for (int i = 0; i < 3; ++i) {
            auto& position = Node(inputs, "Input" + std::to_string(i));
            Add<engine::Image>(position, "Ico");
            Add<engine::Text>(position, "Count");
        }
        popup.renderType = {cash.GetComponent<engine::RectTransform>(), inputs.GetComponent<engine::RectTransform>()};
        popup.productiveBut = &Add<engine::Button>(product, "GoProduce");
        Add<engine::Image>(product, "GoProduce");
        popup.describeTex = &Add<engine::Text>(other, "Describe");
        popup.buildingBut = &Add<engine::Button>(other, "GoOrders");
        return popup;
    }

    // Paths are relative to Panel, and an empty path means Panel itself, which is why the slash is
    // added only for a non-empty one: "ProductPage/Stock" becomes
    // "MaterialDetails/Panel/ProductPage/Stock". Gives null when no such node exists.
    engine::SceneObject* Child(const std::string& path) const {
        engine::Transform* t = holder->transform().Find("MaterialDetails/Panel" + (path.empty() ? "" : "/" + path));
        return t ? &t->gameObject() : nullptr;
    }
    // The path must lead to an existing node that carries a Text, because neither lookup is
    // checked here. Shown and SpriteAt have the same need for their node.
    std::string TextAt(const std::string& path) const { return Child(path)->GetComponent<engine::Text>()->text; }
    // Reads the flag of this one node, so a page and its parent are checked separately.
    bool Shown(const std::string& path) const { return Child(path)->ActiveSelf(); }
    // A missing sprite becomes "(none)", so a test can expect no icon with an ordinary string
    // comparison.
    std::string SpriteAt(const std::string& path) const {
        const auto& sprite = Child(path)->GetComponent<engine::Image>()->sprite;
        return sprite ? sprite->name : std::string("(none)");
    }
    // One flag per position in index order: {true, true, false} means Input0 and Input1 are on and
    // Input2 is off.
    std::vector<bool> InputsShown() const {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) out.push_back(Shown("ProductPage/Inputs/Input" + std::to_string(i)));
        return out;
    }

    // Set by each MakePopup call. Once the page is destroyed the pointer is stale, and the path
    // helpers can't be used until the next call.
    engine::SceneObject* holder = nullptr;
};

TEST_F(MaterialDetails, ACashRecipeShowsItsPriceAndTheStockAndHidesTheInputList) {
    Restaurant({3});
    Stock("201", 4);
    tables.Install();
    auto& popup = MakePopup();
    world.Step();
    popup.SetData("201");
    EXPECT_EQ(popup.curType, 1);
    EXPECT_EQ(popup.areaName, "restaurant");
    EXPECT_TRUE(Shown(""));
    EXPECT_TRUE(Shown("ProductPage"));
    EXPECT_FALSE(Shown("OtherPage"));
    EXPECT_TRUE(Shown("ProductPage/Cash"));
    EXPECT_FALSE(Shown("ProductPage/Inputs"));
    EXPECT_EQ(TextAt("ProductPage/Cash/Price"), "500");
    EXPECT_EQ(TextAt("Name"), "En bread");
    EXPECT_EQ(SpriteAt("Icon"), "icon_bread");
    EXPECT_EQ(TextAt("ProductPage/Stock"), "4");
    EXPECT_EQ(TextAt("ProductPage/Speed"), "3s");  // 10 work units at 3 a second, the remainder dropped
}

TEST_F(MaterialDetails, AnInputListShowsOnlyAsManyPositionsAsTheRecipeHasInputs) {
    Restaurant({5, 4});
    tables.Install();
    auto& popup = MakePopup();
    world.Step();
    popup.SetData("205");
    EXPECT_EQ(InputsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(Shown("ProductPage/Cash"));
    EXPECT_EQ(TextAt("ProductPage/Inputs/Input2/Count"), "×3");
    EXPECT_EQ(SpriteAt("ProductPage/Inputs/Input2/Ico"), "icon_sandwich");
    EXPECT_EQ(TextAt("ProductPage/Speed"), "10s");  // the feast is made at slot 1: 40 / 4

    // The same popup is reused after a recipe with three inputs, so this also proves that Input2
    // is switched off again and that the old icons and counts are replaced.
    popup.SetData("204");
    EXPECT_EQ(InputsShown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(SpriteAt("ProductPage/Inputs/Input0/Ico"), "icon_sandwich");
    EXPECT_EQ(TextAt("ProductPage/Inputs/Input0/Count"), "×2");
    EXPECT_EQ(SpriteAt("ProductPage/Inputs/Input1/Ico"), "icon_flour");
    EXPECT_EQ(TextAt("ProductPage/Inputs/Input1/Count"), "×3");
    EXPECT_EQ(TextAt("ProductPage/Stock"), "0");  // none held on the map

    // Back to a cash recipe: the list goes, the price returns.
    popup.SetData("201");
    EXPECT_TRUE(Shown("ProductPage/Cash"));
    EXPECT_FALSE(Shown("ProductPage/Inputs"));
}

TEST_F(MaterialDetails, TheProductionTimeIsTheWorkDividedByTheFacilitysPower) {
    // powers lists the facilities' power by slot; an empty list picks the branch that sets up a
    // recipe without a matching facility.
    struct Case {
        const char* what;
        std::vector<int> powers;
        const char* shown;
    };
    const Case cases[] = {
        {"power 3 at slot 0", {3}, "3s"},
        {"power 0", {0}, "0s"},
        {"power 10", {10, 7}, "1s"},
        // The recipe's facility is slot 0 of area 104; a region whose items are other
        // facilities counts as power 1.
        {"no such facility", {}, "10s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout and the attributes outlive a pass, so they are emptied to keep one case's
        // facilities out of the next.
        layout->MapItemDetails.clear();
        hud->goodsUpAttribute.clear();
        // Starting from blank tables drops the extra rows of an earlier case, but also the shared
        // ones, so Materials has to run again before anything is installed.
        tables = worldtest::Tables();
        Materials();
        if (!c.powers.empty()) {
            Restaurant(c.powers);
        } else {
            // Items of the restaurant whose facility ids (10400, 10401) never match 10477.
            Restaurant({3, 3});
            // Needs 10 units of work, the same as product 201, so only the power differs between
            // the cases: 10 / 1 gives "10s".
            tables.Row("SceneProductRecipe", "6", {{"id", "6"}, {"product", "206"}, {"need_power", "10"}, {"area", "104"},
                                                   {"area_item", "10477"}, {"need_material_list", "0"}})
                .Row("Material", "206", {{"id", "206"}, {"type", "1"}});
        }
        tables.Install();
        auto& popup = MakePopup();
        world.Step();
        popup.SetData(c.powers.empty() ? "206" : "201");
        EXPECT_EQ(TextAt("ProductPage/Speed"), c.shown);
        // The old page goes, and a step runs, before the next pass builds another OrderBoardPage
        // under the same parent.
        engine::SceneObject::Destroy(holder);
        world.Step();
    }
}

TEST_F(MaterialDetails, AnotherMaterialShowsItsDescriptionPage) {
    Restaurant({3});
    tables.Install();
    auto& popup = MakePopup();
    world.Step();
    popup.SetData("201");
    // Moving on from a product means the product page is already open and has to be closed, not
    // merely left off.
    popup.SetData("101");
    EXPECT_EQ(popup.curType, 2);
    EXPECT_FALSE(Shown("ProductPage"));
    EXPECT_TRUE(Shown("OtherPage"));
    EXPECT_EQ(TextAt("Name"), "En flour");
    EXPECT_EQ(TextAt("OtherPage/Describe"), "About flour");
    EXPECT_EQ(SpriteAt("Icon"), "icon_flour");

    // Hiding turns off the panel and both pages, not the panel alone.
    popup.ShadeHidle();
    EXPECT_FALSE(Shown(""));
    EXPECT_FALSE(Shown("ProductPage"));
    EXPECT_FALSE(Shown("OtherPage"));
}

TEST_F(MaterialDetails, MissingRowsShowEmptyTextsAndZeroAndAreLogged) {
    // No recipe makes the product, and no material has the id 999.
    tables.Row("Material", "207", {{"id", "207"}, {"type", "1"}});
    tables.Install();
    auto& popup = MakePopup();
    world.Step();
    // The material row exists but has neither a recipe nor a name or icon. The popup falls back to
    // the cash layout with an empty price and "0s".
    popup.SetData("207");
    EXPECT_TRUE(world.Log().Contains("no recipe makes the product 207"));
    EXPECT_TRUE(Shown("ProductPage/Cash"));
    EXPECT_EQ(TextAt("ProductPage/Cash/Price"), "");
    EXPECT_EQ(TextAt("ProductPage/Speed"), "0s");
    EXPECT_EQ(TextAt("Name"), "");
    EXPECT_EQ(SpriteAt("Icon"), "(none)");

    // With no row at all the type becomes 0, and anything that isn't a product lands on the
    // description page, here with an empty text.
    popup.SetData("999");
    EXPECT_EQ(popup.curType, 0);
    EXPECT_TRUE(Shown("OtherPage"));
    EXPECT_EQ(TextAt("OtherPage/Describe"), "");
    EXPECT_TRUE(world.Log().Contains("no material 999"));
    world.Step();
}

TEST_F(MaterialDetails, GoingToTheProducingAreaFromTheOrderBoardArmsTheJump) {
    struct Case {
        const char* what;
        bool inOrderBoard;
        bool tutorial;
        const char* button;
    };
    const Case cases[] = {
        {"from the order board", true, false, "ProductPage/GoProduce"},
        {"from the construction page, in the tutorial", false, true, "ProductPage/GoProduce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->UnlockRegionInfo.clear();
        Restaurant({3});
        tables.Install();
        // The first case arms the jump with product 202. Without this reset the second case, which
        // expects no jump and an empty id, would see the leftovers.
        hud->CurOrderJumpToManufacture().Initialize();
        Tutorial::TutorialManager::IsTutorial = c.tutorial;
        // Has to exist before the click, or the message sent by it would go uncounted.
        testsupport::BusRecorder bus{GameEvents::Msg_TutorialCloseUI};
        auto& popup = MakePopup();
        popup.isOrderInterface = c.inOrderBoard;
        hud->serviceType = ServiceType::only;
        world.Step();
        popup.SetData("202");
        // The click destroys the page, which leaves holder dangling; the Ref turns false instead
        // and can be tested afterwards.
        engine::Ref<engine::SceneObject> page(holder);
        ASSERT_TRUE(engine::UiDriver::ClickButton("ServiceUpManage/FunctionInterface/OrderBoardPage/MaterialDetails/Panel/" +
                                                  std::string(c.button)));
        world.Step();
        EXPECT_FALSE(page);
        ASSERT_TRUE(hud->goodsProperty);
        // Being on the order board alone decides whether the jump is armed, and the tutorial alone
        // decides whether the close message is sent: the first case gives true, "202" and 0
        // messages, the second false, "" and 1.
        EXPECT_EQ(hud->CurOrderJumpToManufacture().isJumpTo, c.inOrderBoard);
        EXPECT_EQ(hud->CurOrderJumpToManufacture().productId, c.inOrderBoard ? "202" : "");
        EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialCloseUI), c.tutorial ? 1u : 0u);
        // Removes the page opened by the click, so the next case can't pass its goodsProperty
        // check on this one.
        engine::SceneObject::Destroy(&hud->goodsProperty->gameObject());
        world.Step();
    }
}

TEST_F(MaterialDetails, GoingFromAnotherMaterialOpensTheOrderBoardPointedAtIt) {
    tables.Install();
    auto& popup = MakePopup();
    world.Step();
    popup.SetData("102");
    engine::Ref<engine::SceneObject> page(holder);
    ASSERT_TRUE(engine::UiDriver::ClickButton("ServiceUpManage/FunctionInterface/OrderBoardPage/MaterialDetails/Panel/OtherPage/GoOrders"));
    world.Step();
    EXPECT_FALSE(page);
    EXPECT_TRUE(hud->CurOrderInterface());
    EXPECT_EQ(hud->buildingMaterialsId, "102");
    // This route passes its target through buildingMaterialsId, so the jump used for products
    // stays unarmed.
    EXPECT_FALSE(hud->CurOrderJumpToManufacture().isJumpTo);
}

// Tests the row component by itself, outside the popup, with its two fields wired by hand.
TEST_F(MaterialDetails, AMaterialRowShowsTheIconAndTheCount) {
    auto& row = engine::SceneObject::Create("materialItem").AddComponent<MaterialItem>();
    auto& ico = Add<engine::Image>(row.gameObject(), "Ico");
    auto& count = Add<engine::Text>(row.gameObject(), "Count");
    row.ico = &ico;
    row.needCount = &count;
    row.SetData(hud->GetCurSprite("icon_flour"), 12);
    // Stops the test here if no sprite was set, since the next line dereferences it.
    ASSERT_TRUE(ico.sprite);
    EXPECT_EQ(ico.sprite->name, "icon_flour");
    EXPECT_EQ(count.text, "×12");
}

}  // namespace
