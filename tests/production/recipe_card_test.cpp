// The recipe cards of the area panel's product browse page, from the shipped card template:
// the facility header and a recipe's output, time per run and price.
#include <gtest/gtest.h>

#include <string>

#include "core/GameConfigs.h"
#include "production/ProductItemInformation.h"
#include "startup/assets/AssetManager.h"
#include "tests/production/DragFixture.h"

namespace {

// Opens recipe cards built from the shipped template and reads back what their texts, icon and
// pages show. Each test installs the fixture's tables, makes a card through Card(), steps the
// world once and then calls Init, whose first argument picks the page: true shows the facility
// header, false shows the recipe page. The recipe page is fed a row looked up by RecipeRow, so the
// tables have to be installed before that call.
class RecipeCards : public recipetest::DragTest {
protected:
    ProductItemInformation& Card() {
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("ProductItemInformation"));
        EXPECT_NE(made, nullptr);
        auto* card = made ? made->GetComponent<ProductItemInformation>() : nullptr;
        EXPECT_NE(card, nullptr);
        return *card;
    }
    static const RowData& RecipeRow(const std::string& id) {
        return *Manager::ExcelDataHelper::Instance().GetRow("SceneProductRecipe", id);
    }
};

TEST_F(RecipeCards, TheFacilityHeaderShowsItsIconNameLevelAndPower) {
    // The facility below names its icon icon_oven, yet the card ends up with the sprite
    // icon_oven03. The 90 by 70 size given here must come back as the icon's sizeDelta.
    hud->CurSpAtlas->Add("icon_oven03", {90, 70});
    tables.Install();
    GoodsUpAttribute oven;
    oven.goodsIconName = "icon_oven";
    oven.goodsName = "Oven";
    oven.level = 2;
    oven.productPower = 4;
    ProductItemInformation& card = Card();
    world.Step();
    card.Init(true, oven, RowData{});
    ASSERT_TRUE(card.facilityIco->sprite);
    EXPECT_EQ(card.facilityIco->sprite->name, "icon_oven03");
    EXPECT_EQ(card.facilityIco->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{90, 70}));
    EXPECT_EQ(card.facilityName->text, "Oven");
    EXPECT_EQ(card.levelTex->text, "LV.2");
    EXPECT_EQ(card.generateForceTex->text, "4/s");
    EXPECT_TRUE(card.facilityInformationRt->gameObject().ActiveSelf());
    EXPECT_FALSE(card.productItemPageRt->gameObject().ActiveSelf());
}

TEST_F(RecipeCards, ARecipeCardShowsTheRunTimeWithTwoIntegerDigits) {
    tables.Install();
    struct Case {
        const char* recipe;
        int power;
        const char* speed;
    };
    // The whole part is padded to two digits and the fraction drops trailing zeros: 10 / 4 gives
    // 02.5, not 02.50, while 30 / 7 = 4.2857 rounds to 04.29.
    const Case cases[] = {
        {"1", 4, "02.5 s"},   // 10 work units at 4 a second
        {"4", 4, "07.5 s"},   // 30 at 4
        {"4", 7, "04.29 s"},  // 30 / 7, two decimals at most
        {"1", 0, "00 s"},     // no power: 0, logged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recipe) + " at " + std::to_string(c.power));
        GoodsUpAttribute facility;
        facility.productPower = c.power;
        facility.facilitiesId = 10400;
        ProductItemInformation& card = Card();
        world.Step();
        card.Init(false, facility, RecipeRow(c.recipe));
        EXPECT_FALSE(card.facilityInformationRt->gameObject().ActiveSelf());
        EXPECT_TRUE(card.productItemPageRt->gameObject().ActiveSelf());
        EXPECT_EQ(card.productionSpeedTex->text, c.speed);
        EXPECT_EQ(card.productOutPutTex->text, "2");
        engine::SceneObject::Destroy(&card.gameObject());
    }
    // Only the fourth case, recipe 1 at power 0, can cause this message.
    EXPECT_TRUE(world.Log().Contains("has no production power for the recipe 1"));

    // The loop destroyed its cards, so the name, price and icon are read from a fresh one.
    ProductItemInformation& card = Card();
    world.Step();
    GoodsUpAttribute facility;
    facility.productPower = 3;
    card.Init(false, facility, RecipeRow("1"));
    EXPECT_EQ(card.productName->text, "En bread");
    EXPECT_EQ(card.priceTex->text, "$20");
    ASSERT_TRUE(card.productIco->sprite);
    EXPECT_EQ(card.productIco->sprite->name, "icon_bread");
}

}  // namespace
