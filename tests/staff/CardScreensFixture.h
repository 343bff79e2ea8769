#pragma once
// The HUD of a map over the shipped HUD content, the shipped card templates and a small card
// atlas, with card tables made for the test: four cards whose figures show each branch of the
// card screens.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace cardtest {

using Json = nlohmann::ordered_json;

inline const std::vector<std::string> kCardTemplates = {"CardItem",    "CardParticulars",     "CardView",
                                                        "SpecialCard", "SpecialPersonnelPage", "cardDetails",
                                                        "CardPage"};

// Card 1 (front 1): levels 0 to 3 (3 the top), star caps 2, 3 and 3; its second effect is a
// duration. Card 2 (front 2): a level 1 that needs no fragments. Card 3 (front 3) sits at the
// wrong place of the front table. Card 4 (front 4) names a level group with no rows.
worldtest::Tables CardTables();

// Every sprite the fixture tables and the screens name.
std::string CardAtlas();

// The sprites of the special-staff page.
std::string DispatchAtlas();

class CardScreensTest : public hudtest::HudPagesTest {
protected:
    CardScreensTest();
    ~CardScreensTest() override;
    // more: further shipped templates the test creates.
    void StartCards(const std::vector<std::string>& more = {});

    GlobalDataManater& Player();

    // The player's fragments of each card's item, and the cards held as (id, level, star).
    void Hold(std::vector<std::pair<std::string, int>> fragments,
              std::vector<std::array<std::string, 3>> cards = {});

    static std::string TextAt(engine::SceneObject* root, const std::string& path);
    static std::string SpriteAt(engine::SceneObject* root, const std::string& path);
    static bool ActiveAt(engine::SceneObject* root, const std::string& path);
    static float SliderAt(engine::SceneObject* root, const std::string& path);
};

}  // namespace cardtest
