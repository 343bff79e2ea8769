/*
 * Supplies the card screen tests with made-up tables and atlases, puts card data into the player
 * and reads values back from the built screens. StartCards comes first: it starts the world with
 * the shipped blueprints and the two atlases, then installs the tables. Hold then sets what the
 * player owns, and the readers look up objects by path under a root. The tables and atlases depend
 * on each other through sprite names, so a picture renamed in one has to be renamed in the other.
 */
#include "tests/staff/CardScreensFixture.h"

namespace cardtest {

worldtest::Tables CardTables() {
    worldtest::Tables t;
    // The level column names a CardLevel group: cards 1 and 3 share group 1, card 2 uses group 2,
    // and card 4 points at group 9, which has no rows. All four use effect group 1 and star group
    // 1.
    t.Row("Card", "1", {{"level", "1"}, {"itemid", "501"}, {"effect", "1"}, {"color", "4"}, {"star", "1"}})
        .Row("Card", "2", {{"level", "2"}, {"itemid", "502"}, {"effect", "1"}, {"color", "4"}, {"star", "1"}})
        .Row("Card", "3", {{"level", "1"}, {"itemid", "503"}, {"effect", "1"}, {"color", "3"}, {"star", "1"}})
        .Row("Card", "4", {{"level", "9"}, {"itemid", "504"}, {"effect", "1"}, {"color", "3"}, {"star", "1"}});
    // Each entry is group, level and fragment count, where the count is the price of leaving that
    // level. In group 1 a card takes 2 fragments to activate, 5 to reach level 2 and 10 to reach
    // level 3, where -1 marks the top.
    const char* levels[][3] = {{"1", "0", "2"}, {"1", "1", "5"}, {"1", "2", "10"}, {"1", "3", "-1"},
                               {"2", "0", "1"}, {"2", "1", "0"}};
    int id = 1;
    for (const auto& [group, level, count] : levels)
        t.Row("CardLevel", std::to_string(id++), {{"group", group}, {"level", level}, {"count", count}});
    // lvmax caps the level for a star: 2 at star 1, 3 at stars 2 and 3. The count of -1 ends the
    // promotions at star 3.
    t.Row("CardStar", "1", {{"group", "1"}, {"star", "1"}, {"lvmax", "2"}, {"count", "20"}})
        .Row("CardStar", "2", {{"group", "1"}, {"star", "2"}, {"lvmax", "3"}, {"count", "30"}})
        .Row("CardStar", "3", {{"group", "1"}, {"star", "3"}, {"lvmax", "3"}, {"count", "-1"}});
    // Each star has its own value_list, which is a group in CardValue. At star 2 and level 3 the
    // path is row 2, list 12, number 8. Star 4 has an effect row but no CardStar row, so it lies
    // beyond the last promotion.
    t.Row("CardEffect", "1", {{"group", "1"}, {"star", "1"}, {"type", "1"}, {"value_list", "11"}, {"effect_list", "1"}})
        .Row("CardEffect", "2", {{"group", "1"}, {"star", "2"}, {"type", "1"}, {"value_list", "12"}, {"effect_list", "2"}})
        .Row("CardEffect", "3", {{"group", "1"}, {"star", "3"}, {"type", "2"}, {"value_list", "13"}, {"effect_list", "1"}})
        .Row("CardEffect", "4", {{"group", "1"}, {"star", "4"}, {"type", "1"}, {"value_list", "14"}, {"effect_list", "1"}});
    // Group, level and number. List 13 does not rise evenly (50, 250, 99, 1000), so a value read
    // from the wrong level shows up, and list 14 stops at level 2.
    const char* values[][3] = {{"11", "0", "7"},  {"11", "1", "10"}, {"11", "2", "20"}, {"11", "3", "30"},
                               {"12", "0", "3"},  {"12", "1", "4"},  {"12", "2", "6"},  {"12", "3", "8"},
                               {"13", "0", "50"}, {"13", "1", "250"}, {"13", "2", "99"}, {"13", "3", "1000"},
                               {"14", "0", "1"},  {"14", "1", "2"},  {"14", "2", "3"}};
    // Row keys are counted per table, so the counter starts again at 1.
    id = 1;
    for (const auto& [group, level, number] : values)
        t.Row("CardValue", std::to_string(id++), {{"group", group}, {"level", level}, {"number", number}, {"type", "1"}});
    t.Row("SceneEffect", "1", {{"type", "1"}, {"param", "2"}}).Row("SceneEffect", "2", {{"type", "7"}, {"param", "1"}});
    // Row key, code and card are separate arguments so that they can disagree, as they do for row
    // 3. A '#' separates parts within one cell, such as "Bar#Pool" with the icons "ar_a0#ar_a1".
    // Only card 1 has a fourth attribute icon, and the second area has no icon for any card.
    auto front = [&](const std::string& id, const std::string& code, const std::string& card, const std::string& quality) {
        t.Row("CardFront", id,
              {{"code_id", code}, {"card_id", card}, {"name_English", "Card " + card}, {"dec_English", "About " + card},
               {"des_attributes_English_01", "Income#+"}, {"des_attributes_English_02", "Build time#-"},
               {"des_attributes_English_03", "Reward#x"}, {"des_attributes_English_04", "Extra#+"},
               {"effect_area_English_01", "Bar#Pool"}, {"effect_area_English_02", "Lobby"},
               {"effect_area_English_03", "Beach"}, {"attributes_icon_01", "ic_a"},
               {"attributes_icon_02", "kp_icon_03_shijian"}, {"attributes_icon_03", "ic_c"},
               {"attributes_icon_04", card == "1" ? "ic_d" : ""}, {"area_icon_01", "ar_a0#ar_a1"},
               {"area_icon_02", ""}, {"area_icon_03", "ar_c"}, {"package_big_card_picture", "big_" + card},
               {"package_big_card_Gray_picture", "biggrey_" + card}, {"package_small_card_picture", "small_" + card},
               {"package_small_card_Gray_picture", "smallgrey_" + card}, {"package_card_picture_01", "pic1_" + card},
               {"package_card_picture_02", "pic2_" + card}, {"card_quality", quality}});
    };
    front("1", "1", "1", "1");
    front("2", "2", "2", "2");
    front("3", "7", "3", "3");  // not at its place: no tile
    // The quality is not a number here, which gives the screens a card whose quality cannot be
    // parsed.
    front("4", "4", "4", "x");
    const char* texts[][2] = {{"Upgrade", "Level up"},          {"Promotion", "Promote"},
                              {"CardItemPermanent", "Forever"}, {"cardActivated", "On"},
                              {"cardInactivated", "Off"},       {"cardunEMlocked", "At elite"},
                              {"cardunLMlocked", "At legend"},  {"cardExcellent", "Excellent"},
                              {"cardElite", "Elite"},           {"cardLegend", "Legend"},
                              {"CardFragments", "Fragments"},   {"AtivationCard", "Activate"},
                              {"UpgradeCard", "Raise"},         {"CardMaxLevel", "Top"},
                              {"OrdinaryCard", "Ordinary"},     {"RareCards", "Rare"},
                              {"LegendaryCard", "Legendary"},   {"EpicCard", "Epic"},
                              {"HotelSpecialStaff", "Staff"},   {"ObtainCard", "Get"}};
    id = 1;
    for (const auto& [key, text] : texts)
        t.Row("UILanguage", std::to_string(id++), {{"name", key}, {"English", text}, {"ico_English", ""}});
    // These three have a picture name in place of a text, and CardAtlas must contain those
    // sprites. The counter runs on from the loop above, so their keys are 21 to 23.
    t.Row("UILanguage", std::to_string(id++), {{"name", "cardUpgrade"}, {"English", ""}, {"ico_English", "title_up"}});
    t.Row("UILanguage", std::to_string(id++), {{"name", "cardPromotion"}, {"English", ""}, {"ico_English", "title_star"}});
    t.Row("UILanguage", std::to_string(id++), {{"name", "cardTitle"}, {"English", ""}, {"ico_English", "title_cards"}});
    return t;
}

std::string CardAtlas() {
    std::vector<std::string> names = {"title_up", "title_star", "title_cards", "ar_a0", "ar_a1", "ar_c", "hongse",
                                      "kp_icon_04_jihuozhuangshi01", "kp_icon_04_jihuozhuangshi02",
                                      "kpxt_dt01_common_btn_lanse", "kpxt_dt01_common_btn_huise",
                                      "kp_progress_01_shengji", "kp_progress_01_jinsheng",
                                      "kp_progress_01_jindutiaodikuang", "kp_text_02_renyuanxiangqing"};
    // The stems already end in 0, so the number completes a two-digit suffix from 01 to 05. The
    // attribute icons take the number directly, so "ic_a" from the tables appears here as ic_a1 to
    // ic_a5.
    for (int s = 1; s <= 5; ++s) {
        for (const char* stem : {"kp_frame_01_dakapaidikuang0", "kp_frame_02_yijihuoshuxingdikuang0",
                                 "kp_frame_02_weijihuoshuxingdikuang0", "kp_icon_07_suipian0",
                                 "kp_frame_01_xiaokapaidikuang0"})
            names.push_back(stem + std::to_string(s));
        for (const char* icon : {"ic_a", "kp_icon_03_shijian", "ic_c", "ic_d"}) names.push_back(icon + std::to_string(s));
    }
    for (const char* card : {"1", "2", "3", "4"})
        for (const char* stem : {"big_", "biggrey_", "small_", "smallgrey_"}) names.push_back(stem + std::string(card));
    std::string out = R"({"sprites": [)";
    // The comma goes in front of each entry but the first, which leaves no trailing comma in the
    // JSON.
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? "," : "") + std::string(R"({"name": ")") + names[i] + R"(", "size": [64, 64]})";
    return out + "]}";
}

// Unlike CardAtlas, this one holds the attribute icons under their plain names, without a number.
std::string DispatchAtlas() {
    std::vector<std::string> names = {"qw2_kp_progress_008_suipianshoujijindu01", "qw2_kp_progress_008_suipianshoujijindu02",
                                      "ar_c", "ic_a", "kp_icon_03_shijian", "ic_c", "ic_d"};
    for (int s = 1; s <= 4; ++s) names.push_back("qw2_kp_frame_019_kapaidengji0" + std::to_string(s));
    // Pictures exist for cards 1 to 9, more than the four cards in CardTables, so a test can add
    // cards without touching the atlas.
    for (int card = 1; card <= 9; ++card)
        for (const char* stem : {"pic1_", "pic2_"}) names.push_back(stem + std::to_string(card));
    std::string out = R"({"sprites": [)";
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? "," : "") + std::string(R"({"name": ")") + names[i] + R"(", "size": [64, 64]})";
    return out + "]}";
}

CardScreensTest::CardScreensTest() = default;

CardScreensTest::~CardScreensTest() = default;

void CardScreensTest::StartCards(const std::vector<std::string>& more) {
    assettest::Files files;
    // A copy, so that adding the extra templates leaves the shared list unchanged.
    std::vector<std::string> templates = kCardTemplates;
    templates.insert(templates.end(), more.begin(), more.end());
    for (const auto& t : templates) files["Blueprints/" + t + ".blueprint"] = testsupport::ShippedContent("Blueprints/" + t + ".blueprint");
    files["Atlas/ui_kapai.atlas"] = CardAtlas();
    files["Atlas/ui_dispatch.atlas"] = DispatchAtlas();
    Start(files);
    CardTables().Install();
    // Cleared last, so that a test sees just the messages logged after the setup.
    world.Log().Clear();
}

GlobalDataManater& CardScreensTest::Player() { return GlobalDataManater::Instance(); }

void CardScreensTest::Hold(std::vector<std::pair<std::string, int>> fragments,
              std::vector<std::array<std::string, 3>> cards) {
    // Replaces whatever an earlier call left, so each call describes the whole holding. Calling it
    // with two empty lists gives a player with data but no cards, which differs from one without
    // data.
    Player().CardData.emplace();
    (*Player().CardData)["100"] = 3;  // card props: no card's fragments
    // Runs after the default of 3 card props, so a test can pass "100" to override it. Fragments
    // are keyed by the card's itemid: {"501", 2} is enough to activate card 1.
    for (const auto& [item, n] : fragments) (*Player().CardData)[item] = n;
    Player().CardLvData.emplace();
    for (const auto& [id, level, star] : cards) Player().CardLvData->push_back(Json{{"i", id}, {"l", level}, {"s", star}});
}

std::string CardScreensTest::TextAt(engine::SceneObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    engine::Text* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
}

std::string CardScreensTest::SpriteAt(engine::SceneObject* root, const std::string& path) {
    engine::Transform* t = root ? (path.empty() ? &root->transform() : root->transform().Find(path)) : nullptr;
    engine::Image* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : "<none>";
}

// False means either hidden or not found, so a check for false does not prove that the object
// exists.
bool CardScreensTest::ActiveAt(engine::SceneObject* root, const std::string& path) {
    engine::Transform* t = root ? (path.empty() ? &root->transform() : root->transform().Find(path)) : nullptr;
    return t && t->gameObject().ActiveSelf();
}

// -99 stands for a missing slider, so that a check for 0 cannot pass by accident.
float CardScreensTest::SliderAt(engine::SceneObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    engine::Slider* s = t ? t->gameObject().GetComponent<engine::Slider>() : nullptr;
    return s ? s->value : -99;
}

}  // namespace cardtest
