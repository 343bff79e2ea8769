// The shipped materials of map 1 as the details popup shows them: every material has its icon
// in the main atlas and its name (and, for raw and building materials, its description) in
// both languages; the ids the production screens share are there with their kinds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "production/MaterialInformationDetails.h"
#include "support/ShippedContent.h"
#include "tests/production/RecipesFixture.h"

namespace {

using Table = testsupport::ShippedRows;

Table ReadShipped(const std::string& name) { return testsupport::ShippedTable(name); }

class ShippedMaterials : public recipetest::RecipesTest {};

TEST_F(ShippedMaterials, EveryMaterialShowsItsIconNameAndDescription) {
    tables = worldtest::Tables();
    std::map<std::string, std::string> kinds;
    for (const char* name : {"Material", "MaterialFacade", "Launguage"})
        for (const auto& row : ReadShipped(name)) {
            worldtest::Cells cells(row.begin(), row.end());
            tables.Row(name, row.at("id"), cells);
            if (std::string(name) == "Material") kinds[row.at("id")] = row.at("type");
        }
    tables.Install();
    const std::map<std::string, std::string> expected = {{"101", "2"}, {"102", "2"}, {"103", "3"}, {"201", "1"},
                                                         {"202", "1"}, {"203", "1"}, {"204", "1"}};
    EXPECT_EQ(kinds, expected);

    auto& holder = engine::SceneObject::Create("Page", &hud->FunctionInterfaceTf->transform());
    auto& popup = engine::SceneObject::Create("Popup", &holder.transform()).AddComponent<MaterialInformationDetails>();
    auto part = [&](const std::string& name) -> engine::SceneObject& {
        return engine::SceneObject::Create(name, &popup.transform());
    };
    popup.curIco = &part("Icon").AddComponent<engine::Image>();
    popup.curNameTex = &part("Name").AddComponent<engine::Text>();
    popup.describeTex = &part("Describe").AddComponent<engine::Text>();
    world.Step();
    for (const auto& [id, type] : kinds) {
        SCOPED_TRACE(id);
        popup.SetData(id);
        EXPECT_FALSE(popup.curNameTex->text.empty());
        ASSERT_TRUE(popup.curIco->sprite) << "no icon in the main atlas";
        if (type != "1") EXPECT_FALSE(popup.describeTex->text.empty());
    }
    // The game speaks English; the Chinese cells ship beside them.
    std::map<std::string, std::string> keys;
    for (const auto& row : ReadShipped("MaterialFacade")) keys[row.at("id")] = row.at("string");
    for (const auto& row : ReadShipped("Launguage"))
        for (const auto& [id, key] : keys)
            if (row.at("name") == key) {
                SCOPED_TRACE(key);
                EXPECT_FALSE(row.at("Chinese").empty());
                if (kinds[id] != "1") EXPECT_FALSE(row.at("desc_Chinese").empty());
                keys[id].clear();
            }
    for (const auto& [id, key] : keys) EXPECT_TRUE(key.empty()) << "no Launguage row " << key << " for " << id;
}

}  // namespace
