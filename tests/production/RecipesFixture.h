#pragma once
// A map's HUD over the shipped HUD content and area page templates, with the restaurant
// (area 104) of map 1 in the layout and the material and recipe rows written by the test:
// flour and vegetables (raw), bread (cash), salad (2 vegetables), sandwich (bread and salad),
// banquet (2 sandwiches and 3 flour, 9 stars), feast (three inputs); all made at slot 0 of
// the restaurant but the banquet and the feast, made at slot 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "production/OrderInterface.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudFixture.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/RegionData.h"

namespace recipetest {

// Sprites of the materials, in the HUD's atlas.
inline const std::vector<std::string> kIcons = {"icon_flour", "icon_vegetables", "icon_bread", "icon_salad",
                                                "icon_sandwich", "icon_banquet", "icon_feast"};

class RecipesTest : public hudtest::HudTest {
protected:
    RecipesTest();
    ~RecipesTest() override;
    void SetUp() override;
    void TearDown() override;

    virtual assettest::Files ExtraFiles();

    void Material(const std::string& id, const std::string& type, const std::string& name, const std::string& price);
    void Recipe(const std::string& id, const std::string& product, const std::string& inputs, const std::string& counts,
                const std::string& money, const std::string& needPower, const std::string& level = "1",
                const std::string& star = "0", const std::string& areaItem = "10400");
    void Materials();
    // The restaurant's facility slots: item 9104a at slot a makes `powers[a]` a second at
    // level 1 (a level of 0 leaves the slot unbuilt).
    void Restaurant(std::vector<int> powers, std::vector<int> levels = {}, bool open = true);
    void Stock(const std::string& id, int total);

    ServiceUpManage* hud = nullptr;
    std::shared_ptr<::MapDetails> layout;
    worldtest::Tables tables;
};

}  // namespace recipetest
