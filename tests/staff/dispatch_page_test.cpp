// The dispatch page over its shipped template and small tables: which places can take a
// dispatch for each sending map, how records draw, the countdown, the details panel's options
// and cards, the three requests, and the pushes that redraw it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "staff/DispatchPage.h"
#include "startup/assets/AssetManager.h"
#include "support/ScriptedGameServer.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr int64_t kNow = 500000000;  // even, so the extrapolated stamp starts exactly here

// The rows are added to the tables passed in, so the end-to-end test can lay them over its login
// tables. Lists are parted by # and paired by position: materials 7#8 with counts 3#4 mean three
// of 7 and four of 8. An effect's number is found through the card's effect group, the effect's
// value_list and the held level: card 1 at level 2 has group 11, hence 10. Only effects of type 2
// count for a dispatch, so card 2, whose effect has type 1, has none.
worldtest::Tables DispatchTables(worldtest::Tables t = {}) {
    for (int i = 1; i <= 3; ++i) t.Row("Scene", std::to_string(i), {{"mapData", "map" + std::to_string(i)}});
    t.Row("Launguage", "1", {{"name", "map1"}, {"English", "Sunny"}})
        .Row("Launguage", "2", {{"name", "map2"}, {"English", "Lagoon"}})
        .Row("SceneNumber", "1", {{"init_place_count", "2"}})
        .Row("SceneNumber", "2", {{"init_place_count", "3"}})
        .Row("CardDispatchPlace", "101", {{"reward_list", "1#2"}})
        .Row("CardDispatchPlace", "201", {{"reward_list", "1#2#3"}})
        .Row("CardDispatchPlaceFacade", "201",
             {{"place_name_English", "Spa"}, {"place_decs_English", "By the water"}, {"place_image_01", "pic1"},
              {"place_image_02", "pic2"}})
        .Row("CardDispatchReward", "1", {{"time", "1800"}, {"zuan", "5"}, {"gold", "0"}})
        .Row("CardDispatchReward", "2",
             {{"time", "90"}, {"material_list", "7#8"}, {"count_list", "3#4"}, {"zuan", "0"}, {"gold", "200"}})
        .Row("CardDispatchReward", "3", {{"time", "600"}, {"zuan", "1"}, {"gold", "2"}, {"item_list", "9"}, {"item_count_list", "6"}})
        .Row("MaterialFacade", "7", {{"icon_normal", "mat7"}})
        .Row("MaterialFacade", "8", {{"icon_normal", "mat8"}})
        .Row("ItemFacade", "9", {{"icon", "item9"}})
        // Card 1: three dispatch effects; card 2: none; card 3: one.
        .Row("Card", "1", {{"effect", "1"}})
        .Row("Card", "2", {{"effect", "2"}})
        .Row("Card", "3", {{"effect", "3"}})
        .Row("CardEffect", "11", {{"group", "1"}, {"type", "2"}, {"facade", "1"}, {"value_list", "11"}, {"effect_list", "1"}})
        .Row("CardEffect", "12", {{"group", "1"}, {"type", "2"}, {"facade", "2"}, {"value_list", "12"}, {"effect_list", "2"}})
        .Row("CardEffect", "13", {{"group", "1"}, {"type", "2"}, {"facade", "1"}, {"value_list", "11"}, {"effect_list", "2"}})
        .Row("CardEffect", "21", {{"group", "2"}, {"type", "1"}, {"facade", "1"}, {"value_list", "11"}, {"effect_list", "1"}})
        .Row("CardEffect", "31", {{"group", "3"}, {"type", "2"}, {"facade", "2"}, {"value_list", "12"}, {"effect_list", "1"}})
        .Row("CardEffectFacade", "1", {{"attributes_icon", "kp_icon_02_paiqian"}, {"prefix_code", "+"}})
        .Row("CardEffectFacade", "2", {{"attributes_icon", "kp_icon_01_shouyi"}, {"prefix_code", "-"}})
        .Row("CardValue", "1", {{"group", "11"}, {"level", "2"}, {"number", "10"}})
        .Row("CardValue", "2", {{"group", "12"}, {"level", "2"}, {"number", "3"}})
        .Row("CardValue", "3", {{"group", "12"}, {"level", "1"}, {"number", "1"}})
        .Row("DispatchEffect", "1", {{"param", "2#5"}})
        .Row("DispatchEffect", "2", {{"param", "1"}});
    // The two icons serve different places: the one ending in 01 is drawn in the card list and for
    // dispatches of the chosen map, the one ending in 02 for dispatches sent from another map.
    for (int c = 1; c <= 3; ++c)
        t.Row("CardFront", std::to_string(c),
              {{"card_dispatch_icon_01", "kp_card_0" + std::to_string(c) + "_dispatch_01"},
               {"card_dispatch_icon_02", "kp_card_0" + std::to_string(c) + "_dispatch_02"}});
    return t;
}

// Builds a record as the server sends it: the cards, the sending map, the place, the reward option
// and the finish time in seconds as text. The sending map and the map of the place are different
// things: scene "1" with place "201" is a dispatch from map 1 to map 2.
Json Record(const std::string& scene, const std::string& place, int64_t finish, std::vector<int> cards = {1, 3},
            const std::string& reward = "1") {
    return Json{{"c", cards}, {"s", scene}, {"p", place}, {"r", reward}, {"t", std::to_string(finish)}};
}

// SetUp prepares tables, HUD and player but no page, so a test can add its records before Open
// draws them. After the page is closed and a frame has run, the page pointer is stale, and with it
// the helpers that go through At; what may still be read is DispatchPage::Instance and the player
// state.
struct DispatchPageTest : hudtest::HudTest {
    void SetUp() override {
        auto files = hudtest::ShippedHudFiles();
        // The page's blueprint and atlas are added to the files of the HUD, and the loading window
        // too, which is shown while a request waits for its answer.
        for (const char* f : {"Blueprints/DispatchPage.blueprint", "Atlas/ui_dispatch.atlas", "Blueprints/LoadingWindow.blueprint"})
            files[f] = testsupport::ShippedContent(f);
        PackHud(files);
        // The tables go in before the HUD is made, so that nothing is built from other rows.
        tables.Install();
        hud = &MakeHud();
        world.Step();
        // The tests compare sprites by name, so the reward icons named in the rows, and those of
        // zuan and gold, need sprites of these names in the atlas.
        for (const char* s : {"mat7", "mat8", "item9", "qw2_zjm_icon_001_zuanshi", "qw2_zjm_icon_001_meichao"}) hud->CurSpAtlas->Add(s, {64, 64});
        for (const char* id : {"1", "2", "3"}) {
            auto map = std::make_shared<MapData>();
            map->MapId = id;
            // Map 3 stays locked, which is the case where a map's places are hidden.
            map->IsUnLock = std::string(id) != "3";
            Player().m_mapDataDic[id] = map;
        }
        // The finish times in the tests are offsets from this server time: kNow + 1 has one second
        // left and kNow is already over.
        Player().UpdateServerTime(kNow);
        // The levels choose the CardValue rows: group 12 gives 3 for card 1 at level 2, but 1 for
        // card 3 at level 1.
        Player().CardLvData = std::vector<Json>{Json{{"i", "1"}, {"l", "2"}}, Json{{"i", "2"}, {"l", "2"}},
                                                Json{{"i", "3"}, {"l", "1"}}};
        Player().DispatchDatas.emplace();
        // The running number that the dispatch requests carry. The first one sent has 40, and each
        // request raises it by one.
        Player().addId = 40;
    }
    GlobalDataManater& Player() { return GlobalDataManater::Instance(); }

    // Makes the page without running a frame, so the first drawing can be checked at once. It
    // returns a value, which ASSERT macros do not allow, hence the EXPECTs.
    DispatchPage& Open() {
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("DispatchPage"));
        EXPECT_TRUE(made);
        page = made->GetComponent<DispatchPage>();
        EXPECT_TRUE(page);
        return *page;
    }
    // A path is taken from the root of the page. A missing node fails the test and gives null,
    // which the text, sprite and click helpers cope with; a caller that uses the result directly
    // must know that the node exists.
    engine::Transform* At(const std::string& path) const {
        engine::Transform* t = page->transform().Find(path);
        EXPECT_TRUE(t) << path;
        return t;
    }
    engine::Transform* Place(const std::string& name) const { return At("MainUI/DispatchPlaceList/" + name); }
    // A node counts as shown only if its parents are active too. Null counts as not shown, so the
    // result of a Find can be passed without a check.
    bool Shown(engine::Transform* t) const { return t && t->gameObject().ActiveInHierarchy(); }
    bool Shown(const std::string& path) const { return Shown(At(path)); }
    std::string TextAt(const std::string& path) const {
        engine::Transform* t = At(path);
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        // The marker tells a node without a text component from one whose text is empty, which
        // some tests expect.
        return text ? text->text : "<none>";
    }
    std::string SpriteAt(const std::string& path) const {
        engine::Transform* t = At(path);
        auto* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
        // Both a missing image and an image without a sprite give an empty name.
        return image && image->sprite ? image->sprite->name : "";
    }
    void Click(const std::string& path) {
        engine::Transform* t = At(path);
        auto* b = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
        ASSERT_TRUE(b) << path;
        // The listeners are called directly, whether or not the button is interactable or visible.
        // A button without listeners does nothing, which the test of missing rows relies on.
        b->onClick.Invoke();
    }
    // "available", "plain", "hidden", "other", "running" or "finished".
    std::string StateOf(const std::string& place) const {
        engine::Transform* p = Place(place);
        // The order of the checks decides: a place in a locked map is hidden whatever its markers
        // say, and then the first marker shown gives the state. A visible place with none of them
        // is "plain".
        if (!Shown(p)) return "hidden";
        if (Shown(p->Find("CanDispatch"))) return "available";
        if (Shown(p->Find("InDispatch/OtherDispatch"))) return "other";
        if (Shown(p->Find("InDispatch/CurDispatch"))) return "running";
        if (Shown(p->Find("DispatchFinish"))) return "finished";
        return "plain";
    }
    // Entries that were destroyed in the current frame are still children and are listed until the
    // frame ends.
    std::vector<engine::Transform*> CardEntries() const {
        std::vector<engine::Transform*> out;
        engine::Transform* content = At("DispatchDetailsUI/BG/CardScrollView/Viewport/Content");
        for (int i = 0; content && i < content->ChildCount(); ++i) out.push_back(content->GetChild(i));
        return out;
    }
    // Finds an entry by its picture, since the copies share a name. The first match wins, so after
    // the panel is opened again a frame must run first, or an old entry is returned.
    engine::Transform* EntryOf(const std::string& cardIcon) const {
        for (engine::Transform* e : CardEntries()) {
            auto* image = e->Find("CardIcon")->gameObject().GetComponent<engine::Image>();
            if (image->sprite && image->sprite->name == cardIcon) return e;
        }
        ADD_FAILURE() << "no entry " << cardIcon;
        return nullptr;
    }
    void ClickEntry(int card) {
        // The name is put together with one leading zero, so this works for card numbers of one
        // digit.
        auto* e = EntryOf("kp_card_0" + std::to_string(card) + "_dispatch_01");
        ASSERT_TRUE(e);
        e->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    }
    void Push(const std::string& code, const std::string& value) {
        // The code is the kind of change, not a place: 202 brings a record in its value and 201
        // takes away the record of the place in its value. Push("201", "201") thus clears place
        // 201.
        socket->HandleMsg("a00a\r7022\r0\r1\r" + code + "\r" + value);
    }

    // Filled when the fixture is constructed, so a derived fixture can replace the tables before
    // it calls this SetUp, which installs them.
    worldtest::Tables tables = DispatchTables();
    ServiceUpManage* hud = nullptr;
    DispatchPage* page = nullptr;
};

// A place id ends in its number after the map: "203" is place 3, and an id too short to hold one
// gives 0. In the countdowns 90061 seconds are 25 hours, 1 minute and 1 second: hours run on past
// a day, fractions are cut off and negative times show as zero. Minutes keep their fraction, so 90
// seconds are "1.5".
TEST(DispatchPageText, PlaceNumbersMapKeysCountdownsAndMinutes) {
    EXPECT_EQ(DispatchPage::PlaceNumber("203"), 3);
    EXPECT_EQ(DispatchPage::PlaceNumber("101"), 1);
    EXPECT_EQ(DispatchPage::PlaceNumber("2"), 0);
    EXPECT_EQ(DispatchPage::PlaceNumber(""), 0);
    EXPECT_EQ(DispatchPage::MapIdOfKey("map2"), "2");
    EXPECT_EQ(DispatchPage::MapIdOfKey("map101"), "101");
    EXPECT_EQ(DispatchPage::MapIdOfKey(""), "");
    const std::pair<float, const char*> countdowns[] = {
        {90061, "25:01:01"}, {59.9f, "00:00:59"}, {0, "00:00:00"}, {-0.5f, "00:00:00"}, {3600, "01:00:00"},
        {360000, "100:00:00"}};
    for (auto [seconds, text] : countdowns) EXPECT_EQ(DispatchPage::FormatCountdown(seconds), text) << seconds;
    const std::pair<float, const char*> minutes[] = {{1800, "30"}, {90, "1.5"}, {0, "0"}, {20, "0.3333333"}};
    for (auto [seconds, text] : minutes) EXPECT_EQ(DispatchPage::Minutes(seconds), text) << seconds;
}

TEST_F(DispatchPageTest, PlacesPerSendingMap) {
    Open();
    EXPECT_EQ(DispatchPage::Instance.Get(), page);
    EXPECT_EQ(page->selectScene, "1");
    ASSERT_TRUE(page->dispatchAtlas);
    // One button per "Scene" row; the chosen map's plate shows.
    auto* buttons = At("MainUI/SceneChangeBG/SceneScrollView/Viewport/Content");
    ASSERT_EQ(buttons->ChildCount(), 3);
    EXPECT_EQ(buttons->GetChild(1)->Find("SceneID")->gameObject().GetComponent<engine::Text>()->text, "2");
    EXPECT_EQ(buttons->GetChild(1)->Find("SceneNameBG/SceneName")->gameObject().GetComponent<engine::Text>()->text, "Lagoon");
    EXPECT_EQ(buttons->GetChild(1)->Find("SceneButton")->gameObject().GetComponent<engine::Image>()->sprite->name,
              "qw2_pq_icon_013_haibinjiudian01");
    EXPECT_FALSE(Shown(buttons->GetChild(0)->Find("SceneLock")));

    // A map cannot send to its own places, so these are plain. In the other open map a place is
    // available up to the map's init_place_count: map 1 has 2, so 102 is available and 103 is not,
    // while map 2 has 3, so 203 is. Places of the locked map 3 stay hidden for both senders.
    struct Case {
        const char* place;
        const char* fromMap1;
        const char* fromMap2;
    } cases[] = {
        {"1_101", "plain", "available"}, {"1_102", "plain", "available"}, {"1_103", "plain", "plain"},
        {"2_201", "available", "plain"}, {"2_203", "available", "plain"}, {"3_301", "hidden", "hidden"},
    };
    for (const auto& c : cases) EXPECT_EQ(StateOf(c.place), c.fromMap1) << c.place;
    EXPECT_TRUE(Shown(buttons->GetChild(0)->Find("SceneNameBG")));
    // The copies share a name: click map 2's button through its copy.
    buttons->GetChild(1)->Find("SceneButton")->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(page->selectScene, "2");
    // The same places are checked again after the switch: those available before must now be
    // plain, so a marker left over from the first drawing would show up here.
    for (const auto& c : cases) EXPECT_EQ(StateOf(c.place), c.fromMap2) << c.place;
    EXPECT_FALSE(Shown(buttons->GetChild(0)->Find("SceneNameBG")));
    EXPECT_TRUE(Shown(buttons->GetChild(1)->Find("SceneNameBG")));

    Click("MainUI/CloseButton");
    world.Step();
    EXPECT_FALSE(DispatchPage::Instance.Get());
}

// The sending map is compared with the chosen one: the same record is drawn as running from its
// own map and as another map's dispatch from elsewhere.
TEST_F(DispatchPageTest, RecordsDrawByTheirSendingMapAndTime) {
    auto& list = *Player().DispatchDatas;
    list.emplace_back(Record("1", "201", kNow + 1));    // running, exactly 1 s left
    // The finish second itself already counts as finished, while the record above, one second
    // later, is still running.
    list.emplace_back(Record("1", "202", kNow));        // finished
    list.emplace_back(Record("2", "102", kNow + 500, {2, 1}));  // from another map
    list.emplace_back(Record("0", "203", kNow + 500));  // no dispatch
    // The unknown place must be logged and passed over without disturbing the records that were
    // drawn.
    list.emplace_back(Record("1", "999", kNow + 500));  // no such place
    list.back().FinishTime = std::to_string(kNow + 500);
    Open();
    EXPECT_EQ(StateOf("2_201"), "running");
    ASSERT_TRUE(page->RemainingTime("201"));
    EXPECT_FLOAT_EQ(*page->RemainingTime("201"), 1);
    // The first card of a record supplies the picture: {1, 3} shows card 1, and {2, 1} further
    // down shows card 2.
    EXPECT_EQ(SpriteAt("MainUI/DispatchPlaceList/2_201/InDispatch/CurDispatch/CardIcon"), "kp_card_01_dispatch_01");
    EXPECT_EQ(SpriteAt("MainUI/DispatchPlaceList/2_201/InDispatch/CurDispatch"), "qw2_pq_frame_013_dingwei03");
    EXPECT_EQ(StateOf("2_202"), "finished");
    auto* icons = Place("2_202")->Find("DispatchFinish/DispatchRewardScrollView/Viewport/Content");
    ASSERT_EQ(icons->ChildCount(), 1);
    EXPECT_EQ(icons->GetChild(0)->Find("DispatchRewardImage")->gameObject().GetComponent<engine::Image>()->sprite->name,
              "qw2_zjm_icon_001_zuanshi");
    EXPECT_EQ(StateOf("1_102"), "other");
    EXPECT_EQ(SpriteAt("MainUI/DispatchPlaceList/1_102/InDispatch/OtherDispatch/CardIcon"), "kp_card_02_dispatch_02");
    EXPECT_EQ(SpriteAt("MainUI/DispatchPlaceList/1_102/InDispatch/OtherDispatch/Point"), "qw2_pq_icon_013_yuandian02");
    EXPECT_EQ(StateOf("2_203"), "available");
    EXPECT_TRUE(world.Log().Contains("no place 999"));

    // Chosen as the sending map, map 2 shows its own dispatch as running and map 1's as out.
    page->InitSelectSceneDispatchPlace("2");
    EXPECT_EQ(StateOf("1_102"), "running");
    EXPECT_EQ(StateOf("2_201"), "other");
    EXPECT_EQ(SpriteAt("MainUI/DispatchPlaceList/2_201/InDispatch/OtherDispatch/Point"), "qw2_pq_icon_013_yuandian03");
}

TEST_F(DispatchPageTest, CountdownRunsToFinishedOnTheServerClock) {
    // The record's finish time governs the countdown; the 600 seconds of option 3 play no part in
    // it.
    Player().DispatchDatas->emplace_back(Record("1", "201", kNow + 3, {1, 3}, "3"));
    Open();
    world.Step();
    EXPECT_EQ(TextAt("MainUI/DispatchPlaceList/2_201/InDispatch/CurDispatch/TimeBG/TimeCountDown"), "00:00:03");
    // About 1.5 seconds remain and the fraction is cut off, so the text reads one second while the
    // place is still running.
    world.Seconds(1.5);
    EXPECT_EQ(TextAt("MainUI/DispatchPlaceList/2_201/InDispatch/CurDispatch/TimeBG/TimeCountDown"), "00:00:01");
    EXPECT_EQ(StateOf("2_201"), "running");
    world.Seconds(2.5);
    EXPECT_EQ(StateOf("2_201"), "finished");
    // Zuan, gold and the item of option 3, no counts.
    EXPECT_EQ(Place("2_201")->Find("DispatchFinish/DispatchRewardScrollView/Viewport/Content")->ChildCount(), 3);
}

TEST_F(DispatchPageTest, DetailsPanelListsOptionsAndCardsInGroups) {
    // Card 9 is in the record but not among the held cards, and must not add an entry to the list.
    Player().DispatchDatas->emplace_back(Record("2", "102", kNow + 500, {3, 9}));  // card 3 out from map 2
    Open();
    Click("MainUI/DispatchPlaceList/2_201/CanDispatch");
    ASSERT_TRUE(Shown("DispatchDetailsUI"));
    EXPECT_EQ(page->selectDispatchPlaceID, "201");
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/DispatchDetailsName"), "Spa");
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/DispatchDetailsBG/DispatchDetailsText"), "By the water");
    // The options follow the place's reward_list 1#2#3. The list counts from 0 while
    // selectDispatchRewardID counts from 1, so index 1 is option 2. A reward is kept as its id and
    // count joined by an underscore: "7_3" is three of material 7.
    ASSERT_EQ(page->dispatchRewardList.size(), 3u);
    EXPECT_EQ(page->dispatchRewardList[1].MaterialList, (std::vector<std::string>{"7_3", "8_4"}));
    EXPECT_EQ(page->dispatchRewardList[2].ItemList, (std::vector<std::string>{"9_6"}));
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/ChoseTimeBG/Time1/TimeText"), "30");
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/ChoseTimeBG/Time2/TimeText"), "1.5");
    // Option 1 is chosen: five diamonds.
    EXPECT_EQ(page->selectDispatchRewardID, 1);
    EXPECT_TRUE(Shown("DispatchDetailsUI/BG/ChoseTimeBG/Time1/Select"));
    EXPECT_EQ(SpriteAt("DispatchDetailsUI/BG/RewardBG/Reward1/RewardIcon"), "qw2_zjm_icon_001_zuanshi");
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/RewardBG/Reward1/RewardCountText"), "5");
    // Option 1 has gold 0, and a reward of 0 takes no slot, so the second one stays empty.
    EXPECT_FALSE(Shown("DispatchDetailsUI/BG/RewardBG/Reward2/RewardIcon"));
    // Option 2: the materials, then the gold.
    Click("DispatchDetailsUI/BG/ChoseTimeBG/Time2");
    EXPECT_EQ(page->selectDispatchRewardID, 2);
    EXPECT_FALSE(Shown("DispatchDetailsUI/BG/ChoseTimeBG/Time1/Select"));
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/RewardBG/DispatchTime"), "1.5");
    const std::pair<const char*, const char*> slots[] = {{"mat7", "3"}, {"mat8", "4"}, {"qw2_zjm_icon_001_meichao", "200"}};
    // Option 2 fills the slots in the order materials, then gold. Its zuan is 0 and is left out,
    // so the gold moves up to the third slot.
    for (int n = 0; n < 3; ++n) {
        const std::string slot = "DispatchDetailsUI/BG/RewardBG/Reward" + std::to_string(n + 1);
        EXPECT_EQ(SpriteAt(slot + "/RewardIcon"), slots[n].first);
        EXPECT_EQ(TextAt(slot + "/RewardCountText"), slots[n].second);
    }

    // Cards with dispatch effects, cards without, cards out.
    auto entries = CardEntries();
    ASSERT_EQ(entries.size(), 3u);
    auto icon = [](engine::Transform* e) { return e->Find("CardIcon")->gameObject().GetComponent<engine::Image>()->sprite->name; };
    EXPECT_EQ(icon(entries[0]), "kp_card_01_dispatch_01");
    EXPECT_EQ(icon(entries[1]), "kp_card_02_dispatch_01");
    EXPECT_EQ(icon(entries[2]), "kp_card_03_dispatch_01");
    // Card 1 at level 2: +10% (param "2#5"), -3 (param "1"), +10.
    const char* texts[] = {"+10%", "-3", "+10"};
    for (int k = 0; k < 3; ++k) {
        auto* effect = entries[0]->Find("Effect" + std::to_string(k + 1));
        EXPECT_TRUE(Shown(effect));
        EXPECT_EQ(effect->Find("EffectText")->gameObject().GetComponent<engine::Text>()->text, texts[k]);
    }
    EXPECT_FALSE(Shown(entries[0]->Find("NoEffect")));
    EXPECT_TRUE(Shown(entries[1]->Find("NoEffect")));
    EXPECT_FALSE(Shown(entries[1]->Find("Effect1")));
    EXPECT_TRUE(Shown(entries[2]->Find("InDispatchImage")));
    // Card 3 has a dispatch effect but is out from map 2. Being out outweighs the effect: it comes
    // last and cannot be chosen.
    EXPECT_FALSE(entries[2]->gameObject().GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(entries[0]->gameObject().GetComponent<engine::Button>()->interactable);

    // Reopening binds the options once: one click, one selection of option 3.
    Click("DispatchDetailsUI/BG/CloseButton");
    EXPECT_FALSE(Shown("DispatchDetailsUI"));
    Click("MainUI/DispatchPlaceList/2_201/CanDispatch");
    // Each opening binds the option buttons, so the old listener has to go first; otherwise one
    // click would run the selection twice after the second opening.
    EXPECT_EQ(At("DispatchDetailsUI/BG/ChoseTimeBG/Time3")->gameObject().GetComponent<engine::Button>()->onClick.ListenerCount(), 1);
    EXPECT_EQ(CardEntries().size(), 3u + 3u);  // the old entries go at the end of the frame
    world.Step();
    EXPECT_EQ(CardEntries().size(), 3u);
}

TEST_F(DispatchPageTest, SlotsFillEmptyAndSendTheStartRequest) {
    Open();
    Click("MainUI/DispatchPlaceList/2_201/CanDispatch");
    world.Step();
    // Fewer than two cards: the tips box, an error line, nothing sent.
    ClickEntry(1);
    Click("DispatchDetailsUI/BG/DispatchButton");
    // One card is too few, so the press is answered with the tips box and no request leaves. The
    // text says that there are not enough cards for the dispatch.
    EXPECT_TRUE(Shown("TipsUI"));
    EXPECT_EQ(TextAt("TipsUI/BG/TipsText"), "派遣卡牌数量不足");
    EXPECT_TRUE(world.Log().Contains("派遣卡牌数量不足"));
    EXPECT_TRUE(Sent("703B").empty());
    Click("TipsUI/Mask");
    EXPECT_FALSE(Shown("TipsUI"));

    // Card 1 in slot 1 shows its three effects; chosen again, the slot empties.
    EXPECT_TRUE(Shown("DispatchDetailsUI/BG/DispatchCardBG/Card1/CardIcon/Effect3"));
    EXPECT_TRUE(Shown(EntryOf("kp_card_01_dispatch_01")->Find("SelectImage")));
    // The slot is emptied by a click on its own picture, which must also take the selection mark
    // off the card's entry in the list.
    Click("DispatchDetailsUI/BG/DispatchCardBG/Card1/CardIcon");
    EXPECT_FALSE(page->dispatchCard1->CardData);
    EXPECT_FALSE(Shown("DispatchDetailsUI/BG/DispatchCardBG/Card1/CardIcon"));
    EXPECT_FALSE(Shown(EntryOf("kp_card_01_dispatch_01")->Find("SelectImage")));
    // Card 3 (one effect) in slot 1 now: the slot shows one effect only.
    ClickEntry(3);
    EXPECT_TRUE(Shown("DispatchDetailsUI/BG/DispatchCardBG/Card1/CardIcon/Effect1"));
    EXPECT_FALSE(Shown("DispatchDetailsUI/BG/DispatchCardBG/Card1/CardIcon/Effect2"));
    // Card 3 is held at level 1, so group 12 gives 1; facade 2 puts the minus in front, and an
    // effect with the parameter "2#5" is shown in percent.
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/DispatchCardBG/Card1/CardIcon/Effect1/EffectText"), "-1%");
    ClickEntry(2);
    ClickEntry(1);  // both slots full: ignored
    EXPECT_EQ(page->dispatchCard1->CardData->id, "3");
    EXPECT_EQ(page->dispatchCard2->CardData->id, "2");
    Click("DispatchDetailsUI/BG/ChoseTimeBG/Time3");
    Click("DispatchDetailsUI/BG/DispatchButton");
    ASSERT_EQ(Sent("703B").size(), 1u);
    // After the request id come the running number, the sending map, the place, the reward option,
    // the number of cards and the cards in slot order. Card 3 stands before card 2 because it was
    // put into slot 1.
    EXPECT_EQ(Sent("703B")[0], (std::vector<std::string>{"703B", "40", "1", "201", "3", "2", "3", "2"}));
    EXPECT_EQ(Player().addId, 41);
    // Sending empties the slots at once, but the panel stays open until the server's push arrives.
    // A second press therefore finds too few cards and cannot send the same dispatch twice.
    EXPECT_FALSE(page->dispatchCard1->CardData);
    EXPECT_TRUE(Shown("DispatchDetailsUI"));
    // No push came: pressing again opens the tips box.
    Click("DispatchDetailsUI/BG/DispatchButton");
    EXPECT_EQ(Sent("703B").size(), 1u);
    EXPECT_TRUE(Shown("TipsUI"));
}

// One panel serves both states: a running dispatch offers the recall with 703A, a finished one the
// collection with 703C, and the other button must be hidden.
TEST_F(DispatchPageTest, ReceivePanelRecallsRunningAndReceivesFinished) {
    auto& list = *Player().DispatchDatas;
    list.emplace_back(Record("1", "201", kNow + 600, {1, 2}, "2"));
    list.emplace_back(Record("1", "202", kNow - 5, {3, 1}, "1"));
    Open();
    struct Case {
        const char* place;
        const char* request;
        const char* button;
        const char* hidden;
    } cases[] = {{"2_201", "703A", "BG/RecallButton", "BG/ReceiveButton"},
                 {"2_202", "703C", "BG/ReceiveButton", "BG/RecallButton"}};
    int addId = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const std::string node = std::string("MainUI/DispatchPlaceList/") + c.place;
        Click(node + (std::string(c.place) == "2_201" ? "/InDispatch/CurDispatch" : "/DispatchFinish"));
        ASSERT_TRUE(Shown("DispatchReceiveUI"));
        EXPECT_TRUE(Shown(std::string("DispatchReceiveUI/") + c.button));
        EXPECT_FALSE(Shown(std::string("DispatchReceiveUI/") + c.hidden));
        Click(std::string("DispatchReceiveUI/") + c.button);
        ASSERT_EQ(Sent(c.request).size(), 1u);
        // Adding 2 to the pointer skips the map prefix of the node name, so "2_201" gives the
        // place id "201". This holds for map numbers of one digit.
        EXPECT_EQ(Sent(c.request)[0], (std::vector<std::string>{c.request, std::to_string(addId), c.place + 2}));
        // The counter goes up before the comparison: the first request carries 40 and leaves 41,
        // the second carries 41 and leaves 42.
        EXPECT_EQ(Player().addId, ++addId);
        // No answer comes in this test, so the panel must stay open until its mask is clicked.
        EXPECT_TRUE(Shown("DispatchReceiveUI"));
        Click("DispatchReceiveUI/Mask");
        EXPECT_FALSE(Shown("DispatchReceiveUI"));
    }
    // Place 201's option 2 lasts 90 s; its cards show their effects at the held levels.
    Click("MainUI/DispatchPlaceList/2_201/InDispatch/CurDispatch");
    // The time shown is the whole length of the option, 90 seconds as 1.5 minutes, and not the 600
    // seconds that the record still has to run.
    EXPECT_EQ(TextAt("DispatchReceiveUI/BG/RewardBG/DispatchTime"), "1.5");
    EXPECT_EQ(SpriteAt("DispatchReceiveUI/BG/RewardBG/Reward1/RewardIcon"), "mat7");
    EXPECT_EQ(SpriteAt("DispatchReceiveUI/BG/DispatchCardBG/Card1/CardIcon"), "kp_card_01_dispatch_01");
    EXPECT_EQ(TextAt("DispatchReceiveUI/BG/DispatchCardBG/Card1/CardIcon/Effect1/EffectText"), "+10%");
    // Card 2 has no effect of the dispatch type, so its first effect stays hidden.
    EXPECT_FALSE(Shown("DispatchReceiveUI/BG/DispatchCardBG/Card2/CardIcon/Effect1"));
    EXPECT_EQ(TextAt("DispatchReceiveUI/BG/DispatchReceiveName"), "Spa");
    // A card the player no longer holds shows its effect without a number.
    Player().CardLvData = std::vector<Json>{};
    // The click fills the panel again from the changed records. Without a level there is no number
    // to look up, and just the sign and the percent mark remain: "+%".
    Click("MainUI/DispatchPlaceList/2_201/InDispatch/CurDispatch");
    EXPECT_EQ(TextAt("DispatchReceiveUI/BG/DispatchCardBG/Card1/CardIcon/Effect1/EffectText"), "+%");
}

TEST_F(DispatchPageTest, PushesRedrawTheOpenPage) {
    Open();
    Click("MainUI/DispatchPlaceList/2_201/CanDispatch");
    // A record for the place that the open details panel offers makes it unavailable, so the push
    // also closes that panel.
    Push("202", Record("1", "201", kNow + 7200).dump());
    EXPECT_EQ(StateOf("2_201"), "running");
    EXPECT_FALSE(Shown("DispatchDetailsUI"));
    // A second record for the same place replaces the first, which the size of 1 confirms. Its
    // finish time is past, so the place is drawn as finished without running first.
    Push("202", Record("1", "201", kNow - 1).dump());
    EXPECT_EQ(Player().DispatchDatas->size(), 1u);
    EXPECT_EQ(StateOf("2_201"), "finished");
    Push("201", "203");  // no record there: nothing changes, the page still redraws
    EXPECT_EQ(StateOf("2_201"), "finished");
    // Taking the record away frees the place, and the page shows that at once, without a frame in
    // between.
    Push("201", "201");
    EXPECT_TRUE(Player().DispatchDatas->empty());
    EXPECT_EQ(StateOf("2_201"), "available");
    // Closed, the page is not drawn; the player state still changes.
    Click("MainUI/CloseButton");
    world.Step();
    // The page is gone by now, so the push must not reach it; only the player's list is checked.
    Push("202", Record("1", "202", kNow + 60).dump());
    EXPECT_EQ(Player().DispatchDatas->size(), 1u);
}

TEST_F(DispatchPageTest, MissingRowsAndNodesAreSurvived) {
    // The rows are counted and then looked up as 1 to 4, so row "9" raises the count without being
    // found. The page gets three buttons and logs the missing row 4.
    tables.Row("Scene", "9", {{"mapData", "map9"}});  // four rows: row "4" is missing
    tables.Install();
    // No list at all, unlike the empty list in the test of the receive panel: here the card scroll
    // view must stay empty without an error.
    Player().CardLvData.reset();
    Player().DispatchDatas->emplace_back(Record("1", "101", kNow - 1, {7}, "77"));  // no option 77, no card 7
    Player().DispatchDatas->emplace_back(Record("1", "102", kNow + 50, {}, "1"));   // no cards
    Open();
    page->InitSelectSceneDispatchPlace("2");
    // Going to the other map and back draws the damaged records several times, and the number of
    // buttons must not grow with it.
    page->InitSelectSceneDispatchPlace("1");
    EXPECT_EQ(At("MainUI/SceneChangeBG/SceneScrollView/Viewport/Content")->ChildCount(), 3);
    EXPECT_TRUE(world.Log().Contains("no \"Scene\" row 4"));
    EXPECT_EQ(StateOf("1_101"), "finished");
    // The unknown option 77 yields no icons and, in the panel below, a time of 0, but the finished
    // dispatch can still be collected.
    EXPECT_EQ(Place("1_101")->Find("DispatchFinish/DispatchRewardScrollView/Viewport/Content")->ChildCount(), 0);
    EXPECT_EQ(StateOf("1_102"), "running");
    Click("MainUI/DispatchPlaceList/1_101/DispatchFinish");
    EXPECT_TRUE(Shown("DispatchReceiveUI/BG/ReceiveButton"));
    EXPECT_EQ(TextAt("DispatchReceiveUI/BG/RewardBG/DispatchTime"), "0");
    world.Step();
    // Place 203 has no facade and no reward list: empty texts, no options, no card list.
    Click("MainUI/DispatchPlaceList/2_203/CanDispatch");
    EXPECT_TRUE(Shown("DispatchDetailsUI"));
    EXPECT_EQ(TextAt("DispatchDetailsUI/BG/DispatchDetailsName"), "");
    EXPECT_TRUE(page->dispatchRewardList.empty());
    EXPECT_TRUE(CardEntries().empty());
    // Without an option the dispatch button stays unbound.
    Click("DispatchDetailsUI/BG/DispatchButton");
    EXPECT_FALSE(Shown("TipsUI"));
    EXPECT_TRUE(Sent("703B").empty());
}

// Logged in over the scripted game server: two cards go to a place of map 2, the countdown
// runs on the server clock, and the reward is collected.
struct DispatchEndToEnd : DispatchPageTest {
    void SetUp() override {
        // The tables must be replaced before the base SetUp runs, because that is where they are
        // installed.
        tables = DispatchTables(coretest::SnapshotTables());
        DispatchPageTest::SetUp();
    }
    bool LogIn() {
        auto snapshot = coretest::Snapshot();
        // The login sets the player's cards and dispatches, so the values this test needs are put
        // into the snapshot: two cards at level 2 and no dispatch under way.
        snapshot.Set(coretest::Login::cardLvData, Json::array({Json{{"i", "1"}, {"l", "2"}}, Json{{"i", "2"}, {"l", "2"}}}));
        snapshot.Set(coretest::Login::dispatchData, Json::object());
        server.Reply("7000", {snapshot.Fields()});
        // Each port in the list leads to the scripted server, so it does not matter which one the
        // socket picks.
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        return world.StepUntil([&] { return Player().DispatchDatas && Player().DispatchDatas->empty() && Player().CardLvData; }, 10);
    }
    // The last request of that id the server took in: other requests (the lit-star report of
    // the main screen) may come in between at their own time.
    std::vector<std::string> LastReceived(const std::string& id) const {
        const auto& sent = server.Received();
        // The search runs from the newest request back to the oldest. Empty lines are skipped
        // before their first field is read.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (!it->empty() && (*it)[0] == id) return *it;
        return {};
    }
    testsupport::ScriptedGameServer server;
};

TEST_F(DispatchEndToEnd, TwoCardsGoToAPlaceCountDownAndBringTheReward) {
    ASSERT_TRUE(LogIn());
    // Taken from the server clock after the login rather than from kNow, since the countdown runs
    // on that clock.
    const int64_t finish = Player().GetCurServerTimeStamp() + 4;
    // The answers name their request in decimal: 28731 is 0x703b, 28732 0x703c.
    server.Reply("703B", {{"a00a", "28731", "0", "1", "202", Record("1", "201", finish, {1, 2}, "1").dump()}});
    server.Reply("703C", {{"a00a", "28732", "0", "1", "201", "{2}"}});
    Open();
    world.Step();
    ASSERT_EQ(StateOf("2_201"), "available");
    Click("MainUI/DispatchPlaceList/2_201/CanDispatch");
    ClickEntry(1);
    ClickEntry(2);
    // Read before the click, because sending raises it; the collection at the end is therefore
    // expected with the next number.
    const int addId = Player().addId;
    Click("DispatchDetailsUI/BG/DispatchButton");
    // The loading window covers the time between request and answer: it is up right after the
    // click and must be gone once the pushed record is drawn.
    EXPECT_TRUE(LoadingHubWindow::Instance().IsShowing());
    ASSERT_TRUE(world.StepUntil([&] { return StateOf("2_201") == "running"; }, 10));
    EXPECT_FALSE(LoadingHubWindow::Instance().IsShowing());
    EXPECT_FALSE(Shown("DispatchDetailsUI"));
    EXPECT_EQ(LastReceived("703B"), (std::vector<std::string>{"703B", std::to_string(addId), "1", "201", "1", "2", "1", "2"}));
    // The countdown reaches the finish instant on the server clock: ten seconds of frames, however
    // long a loaded machine takes to run them.
    ASSERT_TRUE(world.StepUntil([&] { return StateOf("2_201") == "finished"; }, 60, 32 * 10));
    // The stamp is in whole seconds, so one second of difference from the finish time is allowed.
    EXPECT_GE(Player().GetCurServerTimeStamp(), finish - 1);
    // Option 1 gives zuan only, as its gold is 0, hence one icon.
    EXPECT_EQ(Place("2_201")->Find("DispatchFinish/DispatchRewardScrollView/Viewport/Content")->ChildCount(), 1);
    Click("MainUI/DispatchPlaceList/2_201/DispatchFinish");
    ASSERT_TRUE(Shown("DispatchReceiveUI/BG/ReceiveButton"));
    Click("DispatchReceiveUI/BG/ReceiveButton");
    EXPECT_TRUE(LoadingHubWindow::Instance().IsShowing());
    // The answer removes the record, so the place can take a new dispatch from map 1 again.
    ASSERT_TRUE(world.StepUntil([&] { return StateOf("2_201") == "available"; }, 10));
    EXPECT_FALSE(LoadingHubWindow::Instance().IsShowing());
    EXPECT_TRUE(Player().DispatchDatas->empty());
    EXPECT_EQ(LastReceived("703C"), (std::vector<std::string>{"703C", std::to_string(addId + 1), "201"}));
}

}  // namespace
