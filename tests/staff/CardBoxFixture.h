#pragma once
// The HUD of a map over the shipped HUD content and the shipped box templates, with box and
// card tables made for the test.
#include <gtest/gtest.h>

#include <string>

#include "core/GlobalDataManater.h"
#include "engine/assets/CsvReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace cardboxtest {

// Boxes 1 to 3 as the shop has them: free, 10 card props, 300 diamonds; box 3 is of the
// purple quality. Cards 1 and 2 share level group 1 (5 fragments to activate, 10 for level
// 2, level 2 the top); card 3 needs 3 and has a level 1 with no row; card 4 has no front.
// Box 2's quality and box 3's price can be set otherwise.
inline worldtest::Tables BoxTables(const std::string& quality2 = "2", const std::string& price3 = "300") {
    worldtest::Tables t;
    const std::string fronts[][5] = {
        {"1", "1", "5%", "box_a", "1"}, {"2", "3", "10%", "box_b", quality2}, {"3", "5", "20%", "box_c", "3"}};
    for (const auto& [id, num, odds, icon, quality] : fronts)
        t.Row("CardBoxFront", id,
              {{"id", id}, {"card_num", num}, {"box_probability", odds}, {"cardBox_icon", icon},
               {"pro_kain_id", quality}, {"name_English", "Box " + id}});
    t.Row("CardBox", "1", {{"gold", "0"}, {"zuan", "0"}})
        .Row("CardBox", "2", {{"gold", "10"}, {"zuan", "0"}})
        .Row("CardBox", "3", {{"gold", "0"}, {"zuan", price3}});
    t.Row("Card", "1", {{"level", "1"}, {"itemid", "501"}, {"effect", "1"}, {"color", "1"}})
        .Row("Card", "2", {{"level", "1"}, {"itemid", "502"}, {"effect", "1"}, {"color", "2"}})
        .Row("Card", "3", {{"level", "2"}, {"itemid", "503"}, {"effect", "1"}, {"color", "3"}})
        .Row("Card", "4", {{"level", "2"}, {"itemid", "504"}, {"effect", "1"}, {"color", "9"}});
    const char* levels[][3] = {{"1", "0", "5"}, {"1", "1", "10"}, {"1", "2", "-1"}, {"2", "0", "3"}};
    int id = 1;
    for (const auto& [group, level, count] : levels)
        t.Row("CardLevel", std::to_string(id++), {{"group", group}, {"level", level}, {"count", count}});
    for (const char* card : {"1", "2", "3"})
        t.Row("CardFront", card,
              {{"card_id", card}, {"name_English", std::string("Card ") + card},
               {"package_card_picture_01", std::string("pic_") + card}});
    const char* texts[][2] = {{"quantityTex", "Cards"},          {"probabilityTex", "Odds"},
                              {"receive", "Take"},               {"QuickenTipsText", "Tap to hurry"},
                              {"CloseTipsText", "Tap to close"}};
    id = 1;
    for (const auto& [key, text] : texts)
        t.Row("UILanguage", std::to_string(id++), {{"name", key}, {"English", text}, {"ico_English", ""}});
    return t;
}

// The shipped tables of those names, read from content/ itself.
inline worldtest::Tables ShippedTables(const std::vector<std::string>& names) {
    worldtest::Tables tables;
    for (const std::string& name : names) {
        std::vector<engine::CsvReader::Record> records;
        int line = 0;
        std::string error;
        const bool read =
            engine::CsvReader::Parse(testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv"), records, line, error);
        EXPECT_TRUE(read && !records.empty()) << name << ":" << line << ": " << error;
        if (!read || records.empty()) continue;
        const auto& header = records.front().cells;
        for (size_t r = 1; r < records.size(); ++r) {
            worldtest::Cells cells;
            for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c)
                cells.emplace_back(header[c], records[r].cells[c]);
            tables.Row(name, records[r].cells.at(0), cells);
        }
    }
    return tables;
}

// The shipped atlas with more sprites of 300 by 200.
inline std::string WithSprites(const std::string& atlas, const std::vector<std::string>& names) {
    std::string text = testsupport::ShippedContent(atlas);
    std::string more;
    for (const auto& name : names) more += R"({"name": ")" + name + R"(", "size": [300, 200]},)";
    text.insert(text.find('[') + 1, more);
    return text;
}

class CardBoxTest : public hudtest::HudPagesTest {
protected:
    void StartBoxes() {
        assettest::Files files;
        for (const char* t : {"BoxParticulars", "GetCardPage", "TypingAnim"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        // The fixture's pictures beside the shipped ones: the box pictures in the HUD's atlas,
        // the card pictures in the dispatch atlas.
        files["Atlas/ui_goods.atlas"] = WithSprites("Atlas/ui_goods.atlas", {"box_a", "box_b", "box_c"});
        files["Atlas/ui_dispatch.atlas"] = WithSprites("Atlas/ui_dispatch.atlas", {"pic_1", "pic_2", "pic_3"});
        Start(files);
        BoxTables().Install();
        world.Log().Clear();
    }

    GlobalDataManater& Player() { return GlobalDataManater::Instance(); }

    static engine::Transform* At(engine::SceneObject* root, const std::string& path) {
        return root ? (path.empty() ? &root->transform() : root->transform().Find(path)) : nullptr;
    }
    static std::string TextAt(engine::SceneObject* root, const std::string& path) {
        engine::Transform* t = At(root, path);
        engine::Text* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static std::string SpriteAt(engine::SceneObject* root, const std::string& path) {
        engine::Transform* t = At(root, path);
        engine::Image* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : "<none>";
    }
    static bool ActiveAt(engine::SceneObject* root, const std::string& path) {
        engine::Transform* t = At(root, path);
        return t && t->gameObject().ActiveSelf();
    }
};

}  // namespace cardboxtest
