/*
 * Runs the GameManager component in a simulated scene and checks how it moves the game clock,
 * fades the lights, announces day and night and publishes the state of a finished map. The fixture
 * creates the lights, texts and sounds; a test then registers a map, sets the clock and starts the
 * driver, in that order, because start-up reads all of them. After that a test steps the world or
 * fires messages, and reads the results from the player state, the scene objects, the log and a
 * message recorder. The player state is shared between driver and test, so changes made on either
 * side show at once on the other.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "core/AudioMannager.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"
#include "startup/assets/AssetManager.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/ModelManager.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;
using engine::Color;

// The index is the phase of the day in the expectations below: 0 dawn, 1 day, 2 evening, 3 night.
const std::vector<Color> kSun = {{1, 0.6f, 0.4f, 1}, {1, 1, 0.9f, 1}, {0.9f, 0.5f, 0.3f, 1}, {0.2f, 0.2f, 0.5f, 1}};
// Index 0 is the daytime colour, 1 the night colour.
const std::vector<Color> kInside = {{1, 1, 1, 1}, {1, 0.8f, 0.5f, 1}};

// Within a frame of a fade's start; the colours of the lists differ by 0.1 at least.
bool Near(Color a, Color b) {
    auto close = [](float x, float y) { return std::abs(x - y) < 0.01f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// A builder that only records what the driver asks of the roofs.
class RoofRecorder : public ModelManager {
public:
    // Overridden as empty so that adding the component does not run the start-up of the base
    // class.
    void Start() override {}
    // Keeps the calls in order and leaves out nothing, so a test can check both which areas were
    // asked for and how often.
    void ChangeRegionBuildType(const std::string& regionName, RegionBuildType type) override {
        roofs.emplace_back(regionName, type);
    }
    std::vector<std::pair<std::string, RegionBuildType>> roofs;
};

// A map scene with the driver's lights and texts, map "1" registered with two areas.
class GameManagerTest : public PlayerStateTest {
protected:
    GameManagerTest() {
        // The openTime cells use hour_minute, with a bar between opening and closing. 20_0|6_0
        // runs over midnight, and the garden's cell holds no window at all.
        tables.Row("Config", "4", {{"deploy", "600"}})
            .Row("SceneArea", "100", {{"area_id", "night_club"}, {"scene_id", "1"}, {"openTime", "20_0|6_0"}})
            .Row("SceneArea", "101", {{"area_id", "cafe"}, {"scene_id", "1"}, {"openTime", "9_0|21_0"}})
            .Row("SceneArea", "102", {{"area_id", "garden"}, {"scene_id", "1"}, {"openTime", "always"}});
        Player().m_userName = "Ada";
        Player().m_mapId = "1";
        // The objects need exactly these names; a start without the sun and the capacity text is
        // logged as an error in a test further down.
        sun = &engine::SceneObject::Create("Sun").AddComponent<engine::Light>();
        inside = &engine::SceneObject::Create("InSideLight").AddComponent<engine::Light>();
        capacity = &engine::SceneObject::Create("CapacityText").AddComponent<engine::Text3D>();
        rooms = &engine::SceneObject::Create("RoomText").AddComponent<engine::Text3D>();
        role = &engine::SceneObject::Create("Text_roleName").AddComponent<engine::Text>();
        auto& assets = Brindle::Asset::AssetManager::Instance();
        for (const char* clip : {"morning_sound", "night_sound"})
            assets.pushCache(GameConfigs::GetAudioPath(clip), std::make_shared<engine::AudioClip>(clip, 2));
    }

    // Builds the map from region records and puts it into the player's dictionary, replacing an
    // earlier one with the same id. Table rows that the regions need must have been added before
    // the call. In a record, the two numbers after the id come back as the staff counts in
    // Msg_updateEmployNum.
    void RegisterMap(Json regions = Json::array({RegionRecord("100", 2, 1), RegionRecord("101", 3, 0),
                                                 RegionRecord("102")}),
                     const std::string& id = "1") {
        tables.Install();  // the areas take their names from the table
        Json levels = Json::object();
        // Each region gets its own default level data, keyed by the id in the record's field i.
        for (const auto& r : regions) levels[r["i"].get<std::string>()] = LevelData();
        map = std::make_shared<MapData>(MapRecord(id, regions), levels, Json());
        Player().m_mapDataDic[id] = map;
    }
    void SetClock(int h, int m) {
        Player().m_curHour = h;
        Player().m_curMinute = m;
    }
    // The driver, started in the next frame.
    GameManager& Driver() {
        // Installed again, so rows that a test added after registering the map count as well.
        tables.Install();
        auto& gm = engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
        // The colours must be in place before the step below, which runs the component's start.
        gm.m_sunColorArr = kSun;
        gm.m_insideLightColorArr = kInside;
        world.Step();
        return gm;
    }
    // Names the clips held by the audio sources at this moment, not a history of what was played.
    // Sources without a clip are skipped, and the list is empty while no audio manager exists.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        if (auto* audio = AudioMannager::_instacne.Get())
            for (auto& s : audio->audioSourceList)
                if (s.Get()->clip()) out.push_back(s.Get()->clip()->Name());
        return out;
    }

    Tables tables;
    std::shared_ptr<MapData> map;
    engine::Light* sun = nullptr;
    engine::Light* inside = nullptr;
    engine::Text3D* capacity = nullptr;
    engine::Text3D* rooms = nullptr;
    engine::Text* role = nullptr;
};

// The two lights switch at different hours: at 5 the sun already has its dawn colour while the
// inside light keeps its night colour until 6. At 18 both are on night.
TEST_F(GameManagerTest, StartUpColoursTheLightsByTheHour) {
    RegisterMap();
    SetClock(5, 10);
    GameManager& gm = Driver();
    EXPECT_TRUE(world.Log().Contains("init GameManager!!!"));
    EXPECT_EQ(role->text, "Ada");
    // The name is filled in, but its object ends up hidden.
    EXPECT_FALSE(role->gameObject().ActiveSelf());
    struct Case {
        int hour, sun, inside;
    };
    const Case cases[] = {{0, 3, 1}, {4, 3, 1}, {5, 0, 1}, {6, 0, 0}, {8, 0, 0}, {9, 1, 0},
                          {16, 1, 0}, {17, 2, 0}, {18, 3, 1}, {23, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        // Sets the colours at once, without a fade, so they can be compared without stepping the
        // world.
        gm.InitSun(c.hour);
        EXPECT_TRUE(Near(sun->color, kSun[c.sun]));
        EXPECT_TRUE(Near(inside->color, kInside[c.inside]));
    }
}

TEST_F(GameManagerTest, TheClockTicksEveryHalfSecondAndDropsTheExcess) {
    RegisterMap();
    SetClock(9, 0);
    Driver();
    // Read after the start, so that only the steps below are measured.
    const int start = Player().TotalMinutes();
    // One long step gives a single minute. If the 0.3 s left over were kept, the next 0.3 s would
    // make 0.6 s and tick too early; starting from zero, the second minute needs both of the 0.3 s
    // steps.
    world.Engine().Step(0.8);
    EXPECT_EQ(Player().TotalMinutes(), start + 1);
    world.Engine().Step(0.3);
    EXPECT_EQ(Player().TotalMinutes(), start + 1);  // 0.3 s of the 0.8 was dropped
    world.Engine().Step(0.3);
    EXPECT_EQ(Player().TotalMinutes(), start + 2);
    // The clock stands still while time is stopped.
    engine::Time::SetTimeScale(0);
    // At normal speed two seconds would be four ticks.
    world.Seconds(2);
    EXPECT_EQ(Player().TotalMinutes(), start + 2);
    // The time scale is static, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

// A whole game day from 4:59: the lights fade at 5:00, 6:00, 16:00 and 18:00; day and night
// are announced once each with their sounds.
TEST_F(GameManagerTest, ADayFadesTheLightsAndAnnouncesDayAndNight) {
    RegisterMap();
    SetClock(4, 59);
    Driver();
    ASSERT_TRUE(Near(sun->color, kSun[3]));
    BusRecorder bus{GameEvents::Msg_DayNightChange};
    std::vector<std::pair<int, int>> changes;  // (minute of the day, work type)
    // Filled when the clock shows one of the sampled minutes. Half a real second is one game
    // minute, so a fade of 180 s from 6:00 spans 360 game minutes and ends at 12:00, and one of 60
    // s from 16:00 ends at 18:00.
    std::vector<std::pair<int, Color>> sunAt, insideAt;
    // Each fade ends where the next starts: 5:00 + 30 s, 6:00 + 180 s, 16:00 + 60 s, 18:00 + 60 s.
    const std::vector<int> samples = {5 * 60 + 30, 6 * 60, 6 * 60 + 10, 9 * 60, 12 * 60, 18 * 60, 18 * 60 + 10, 20 * 60};
    // Counts the recorder entries already handled, so each new message is paired with the minute
    // in which it arrived.
    size_t seen = 0;
    // 1440 ticks of half a second are 24 game hours, so the clock passes midnight and comes back
    // to its starting minute.
    for (int tick = 0; tick < 1440; ++tick) {
        world.Seconds(0.5);
        for (; seen < bus.entries.size(); ++seen)
            changes.emplace_back(Player().TotalMinutes(), std::any_cast<int>(bus.entries[seen].args.at(0)));
        for (int s : samples)
            if (Player().TotalMinutes() == s) {
                sunAt.emplace_back(s, sun->color);
                insideAt.emplace_back(s, inside->color);
            }
        if (Player().TotalMinutes() == 6 * 60) {
            EXPECT_EQ(Sounds(), std::vector<std::string>{"morning_sound"});
        }
        // The morning clip must be gone from the sources by now, since the list has to hold the
        // night sound alone.
        if (Player().TotalMinutes() == 18 * 60) {
            EXPECT_EQ(Sounds(), std::vector<std::string>{"night_sound"});
        }
    }
    EXPECT_EQ(Player().TotalMinutes(), 4 * 60 + 59);
    // Minute 360 is 6:00 with work type 0 for day, 1080 is 18:00 with 1 for night. A repeated
    // announcement would make the list longer and fail.
    const std::vector<std::pair<int, int>> expected = {{360, 0}, {1080, 1}};
    EXPECT_EQ(changes, expected);

    // The indexes used below follow the order of the samples, so a skipped or doubled sample would
    // shift them: 0 is 5:30, 3 is 9:00, 7 is 20:00.
    ASSERT_EQ(sunAt.size(), samples.size());
    auto sunIs = [&](size_t i, int c) { return Near(sunAt[i].second, kSun[c]); };
    auto insideIs = [&](size_t i, int c) { return Near(insideAt[i].second, kInside[c]); };
    EXPECT_FALSE(sunIs(0, 0));  // half way to dawn
    EXPECT_FALSE(sunIs(0, 3));
    EXPECT_TRUE(sunIs(1, 0));  // dawn reached as the day begins
    // The inside light starts to turn only at 6:00, so it still has its night colour here. Ten
    // game minutes later, which is 5 s, it is done.
    EXPECT_TRUE(insideIs(1, 1));
    EXPECT_TRUE(insideIs(2, 0));  // the inside light turns in 5 s
    EXPECT_FALSE(sunIs(3, 1));  // the day fades in over 180 s
    EXPECT_FALSE(sunIs(3, 0));
    EXPECT_TRUE(sunIs(4, 1));
    EXPECT_TRUE(sunIs(5, 2));  // evening, from 16:00 over 60 s
    EXPECT_TRUE(insideIs(5, 0));
    EXPECT_TRUE(insideIs(6, 1));
    EXPECT_TRUE(sunIs(7, 3));  // night
}

// On map 101 start-up leaves the sun's colour as it was, and passing 6:00 sends no message. The
// finished map is announced with 1, night, although the clock then shows 6:01.
TEST_F(GameManagerTest, TheActivityMapKeepsItsLightsAndIsAlwaysNight) {
    RegisterMap(Json::array(), "101");
    Player().m_mapId = "101";
    SetClock(5, 59);
    sun->color = Color{0.5f, 0.5f, 0.5f, 1};
    Driver();
    BusRecorder bus{GameEvents::Msg_DayNightChange};
    // Two ticks, which take the clock from 5:59 over the morning change to 6:01.
    world.Seconds(1);
    EXPECT_EQ(Player().TotalMinutes(), 361);
    EXPECT_TRUE(Near(sun->color, {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(bus.Count(GameEvents::Msg_DayNightChange), 0u);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Map101")});
    ASSERT_EQ(bus.Count(GameEvents::Msg_DayNightChange), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), 1);
}

// Once the map is built: staff counts and opening states of each area, the special staff,
// the capacity, then the build hints a frame later.
TEST_F(GameManagerTest, TheBuiltMapPublishesStaffOpeningStatesAndCapacity) {
    struct Case {
        int hour, minute;
        std::vector<bool> open;  // night_club 20:00-6:00, cafe 9:00-21:00; garden has no window
        bool daytime;
    };
    // The hours sit on the edges of the windows. The opening minute counts as open and the closing
    // minute does not, so the cafe is closed at 21:00 and the night club at 6:00. At 3:00 the
    // night club is open because its window runs over midnight.
    const Case cases[] = {{23, 0, {true, false}, false}, {3, 0, {true, false}, false},
                          {12, 0, {false, true}, true}, {21, 0, {true, false}, false},
                          {6, 0, {false, false}, true}, {17, 59, {false, true}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        // Registered anew in each case, because the finished map clears IsNewUnlock on the record.
        RegisterMap();
        map->CurrentCapacity = 20;
        map->CurrentRoomNum = 2;
        map->IsNewUnlock = true;
        SetClock(c.hour, c.minute);
        // Created here and not through Driver(), because the object itself is needed for its
        // removal at the end of the case.
        auto& obj = engine::SceneObject::Create("Driver");
        auto& gm = obj.AddComponent<GameManager>();
        gm.m_sunColorArr = kSun;
        tables.Install();
        world.Step();  // started; the first tick comes later
        // Recording starts after the start-up step, so only the answer to the finished map is
        // captured.
        BusRecorder bus{GameEvents::Msg_updateEmployNum, GameEvents::Msg_RegionOpenState, GameEvents::Msg_SpecialEmploy,
                        GameEvents::Msg_UpdateCurrentCapacity, GameEvents::Msg_DayNightChange};
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Map1")});
        EXPECT_TRUE(gm.m_isInit);
        // Areas come in record order, each with its staff count and then its opening state. The
        // garden has no window and so sends a staff count alone, which is the third one.
        const std::vector<std::string> names = {"Msg_updateEmployNum", "Msg_RegionOpenState", "Msg_updateEmployNum",
                                                "Msg_RegionOpenState", "Msg_updateEmployNum", "Msg_SpecialEmploy",
                                                "Msg_UpdateCurrentCapacity"};
        std::vector<std::string> got = bus.Names();
        // By day one more message comes last. It is taken off here so that one list of names
        // serves both day and night; the indexes into the entries below are not affected.
        if (c.daytime) {
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.back(), "Msg_DayNightChange");
            got.pop_back();
        }
        EXPECT_EQ(got, names);
        const auto& e = bus.entries;
        EXPECT_EQ(std::any_cast<std::string>(e[0].args[0]), "night_club");
        EXPECT_EQ(std::any_cast<int>(e[0].args[1]), 2);
        EXPECT_EQ(std::any_cast<int>(e[0].args[2]), 1);
        EXPECT_EQ(std::any_cast<bool>(e[1].args[1]), c.open[0]);
        EXPECT_EQ(std::any_cast<std::string>(e[3].args[0]), "cafe");
        EXPECT_EQ(std::any_cast<bool>(e[3].args[1]), c.open[1]);
        EXPECT_EQ(std::any_cast<std::string>(e[5].args[0]), "manager_area");
        // The figure agrees with three places taken off per room: 20 - 3 * 2 = 14. The counter
        // test further down fits the same rule.
        EXPECT_EQ(std::any_cast<int>(e[6].args[0]), 14);
        // The second argument carries the new-unlock flag as it was before being cleared.
        EXPECT_TRUE(std::any_cast<bool>(e[6].args[1]));
        EXPECT_FALSE(map->IsNewUnlock);
        // Removed before the next case adds its own driver; two of them would both answer the
        // message and double the entries.
        engine::SceneObject::Destroy(&obj);
        world.Step();
    }
}

TEST_F(GameManagerTest, OwnedGeneralManagersAreAnnounced) {
    // Only row 1 qualifies: row 2 has an owned manager but another type, and row 3 has the right
    // type but a manager stored as false. With the entry that every finished map in these tests
    // sends, that makes two.
    tables.Row("RechargeGoogle", "1", {{"type", "1"}, {"generalId", "1"}})
        .Row("RechargeGoogle", "2", {{"type", "2"}, {"generalId", "2"}})
        .Row("RechargeGoogle", "3", {{"type", "1"}, {"generalId", "3"}});
    Player().m_dicManagerData = std::map<int, bool>{{1, true}, {2, true}, {3, false}};
    RegisterMap(Json::array());
    Driver();
    BusRecorder bus{GameEvents::Msg_SpecialEmploy};
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Map1")});
    ASSERT_EQ(bus.entries.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[1].args[0]), "manager_area1");
}

TEST_F(GameManagerTest, SkippingTheNightJumpsToSixOnceAndCountsTheRequest) {
    RegisterMap();
    SetClock(2, 15);
    GameManager& gm = Driver();
    Player().addId = 7;
    BusRecorder bus{GameEvents::Msg_DayNightChange};
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_SkipNight);
    // The request carries the value of addId from before the increment, 7, and the counter moves
    // on to 8.
    EXPECT_EQ(Sent("703f"), (std::vector<std::vector<std::string>>{{"703f", "7", "1"}}));
    EXPECT_EQ(Player().addId, 8);
    EXPECT_EQ(Player().TotalMinutes(), 360);
    ASSERT_EQ(bus.Count(GameEvents::Msg_DayNightChange), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"morning_sound"});
    // The lights reach the day in 3 s; the next ticks do not announce 6:00 again.
    world.Seconds(3.25);
    // The sun goes straight to the day colour, without stopping at dawn.
    EXPECT_TRUE(Near(sun->color, kSun[1]));
    EXPECT_TRUE(Near(inside->color, kInside[0]));
    EXPECT_EQ(bus.Count(GameEvents::Msg_DayNightChange), 1u);
    // 3.25 s hold six whole half seconds, so the clock goes from 360 to 366 and the last quarter
    // second gives no tick.
    EXPECT_EQ(Player().TotalMinutes(), 366);
    EXPECT_EQ(Sounds().size(), 1u);

    // After the morning time, or before it on a clock past midnight's day, nothing happens.
    for (auto [h, m] : {std::pair{22, 30}, std::pair{6, 0}, std::pair{12, 0}}) {
        SCOPED_TRACE(h * 100 + m);
        // The skip compares only the minute of the day with 6:00. 22:30 is later than that, so it
        // does not jump to the next morning, and 6:00 itself is already too late. An unchanged
        // addId shows that no request was made.
        SetClock(h, m);
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_SkipNight);
        EXPECT_EQ(Player().TotalMinutes(), h * 60 + m);
        EXPECT_EQ(Player().addId, 8);
    }
    EXPECT_EQ(Sent("703f").size(), 1u);
    EXPECT_EQ(bus.Count(GameEvents::Msg_DayNightChange), 1u);
    (void)gm;
}

// Four calls give two messages: the driver remembers whether the offer is shown and reports only a
// change, true at 1:00 and false at 7:00.
TEST_F(GameManagerTest, TheSkipOfferShowsBeforeTheMorningAndHidesAfterIt) {
    RegisterMap();
    SetClock(1, 0);
    GameManager& gm = Driver();
    BusRecorder bus{GameEvents::Msg_ShowSkipNightEvent};
    gm.UpdateSkipNightEvent();
    gm.UpdateSkipNightEvent();
    SetClock(7, 0);
    gm.UpdateSkipNightEvent();
    gm.UpdateSkipNightEvent();
    ASSERT_EQ(bus.entries.size(), 2u);
    EXPECT_TRUE(std::any_cast<bool>(bus.entries[0].args[0]));
    EXPECT_FALSE(std::any_cast<bool>(bus.entries[1].args[0]));
}

// Adds areas for sale and a recorder for the roof requests. The rows go in before the map is
// registered and the recorder before the driver starts, so both are there when the driver looks
// for them.
class BuildTipsTest : public GameManagerTest {
protected:
    BuildTipsTest() {
        // Areas of map 1 not yet held, priced 500, 300, 300, 800; one of type 0 and one held.
        const std::pair<const char*, const char*> areas[] = {{"200", "500"}, {"201", "300"}, {"202", "300"},
                                                            {"203", "800"}, {"204", "10"},  {"100", "1"}};
        for (auto [id, price] : areas) {
            // Area 204 gets type 0. At a price of 10 it would be among the two cheapest if the
            // type were ignored.
            tables.Row("SceneArea", id, {{"area_id", std::string("area") + id}, {"scene_id", "1"},
                                         {"area_type", std::string(id) == "204" ? "0" : "1"}});
            tables.Row("SceneAreaNumber", id, {{"price", price}});
        }
        // Priced at 1 but in scene 2, so it would win if areas of other maps were counted.
        tables.Row("SceneArea", "300", {{"area_id", "elsewhere"}, {"scene_id", "2"}, {"area_type", "1"}});
        tables.Row("SceneAreaNumber", "300", {{"price", "1"}});
        // Area 100 is the only one held, which keeps its price of 1 out of the choice.
        RegisterMap(Json::array({RegionRecord("100")}));
        builder = &engine::SceneObject::Create("ModelManager").AddComponent<RoofRecorder>();
    }
    RoofRecorder* builder = nullptr;
};

TEST_F(BuildTipsTest, TheTwoCheapestAreasGetTheirRoofsOnceTheMapIsBuilt) {
    // Exactly the price of areas 201 and 202, so equal cash has to be enough; 299 below is one
    // short.
    map->CashNum = 300;
    GameManager& gm = Driver();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("1")});
    EXPECT_TRUE(builder->roofs.empty());  // not built yet
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Map1")});
    EXPECT_TRUE(builder->roofs.empty());  // a frame later
    world.Step();
    using R = std::vector<std::pair<std::string, RegionBuildType>>;
    // The two areas at 300 come in table order, and area 200 at 500 is left out.
    EXPECT_EQ(builder->roofs, (R{{"area201", RegionBuildType::CanBuild}, {"area202", RegionBuildType::CanBuild}}));

    builder->roofs.clear();
    map->CashNum = 299;
    // Once the map is built this message is answered at once, without a further frame.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("1")});
    EXPECT_EQ(builder->roofs, (R{{"area201", RegionBuildType::CanNotBuild}, {"area202", RegionBuildType::CanNotBuild}}));
    EXPECT_FALSE(gm.CheckBuildRegion("200"));
}

TEST_F(BuildTipsTest, CashPowerAndMaterialsDecideWhetherAnAreaCanBeBuilt) {
    tables.Row("SceneAreaNumber", "400", {{"price", "1000"}, {"consume", "5"}})
        .Row("SceneAreaNumber", "401", {{"price", "10"}, {"need_material_list", "m1#m2"}, {"need_count_list", "3#4"}})
        .Row("SceneAreaNumber", "402", {{"price", "10"}, {"need_material_list", "m1#m2"}, {"need_count_list", "3"}});
    GameManager& gm = Driver();
    // Area 400 costs 1000 and uses 5 power. 10 - 5 leaves just enough power, so the first refusal
    // is due to cash alone; with manager 1 the cost is 500, and 600 covers it.
    map->CashNum = 600;
    map->MaxOxygenNum = 10;
    map->OxygenNum = 5;
    EXPECT_FALSE(gm.CheckBuildRegion("400"));
    Player().m_dicManagerData = std::map<int, bool>{{1, true}};  // halves the cash needed
    EXPECT_TRUE(gm.CheckBuildRegion("400"));
    map->OxygenNum = 6;  // 4 power left for 5
    EXPECT_FALSE(gm.CheckBuildRegion("400"));

    EXPECT_FALSE(gm.CheckBuildRegion("401"));  // no materials
    // The number after the bar is the amount held. m1 needs 3 and m2 needs 4, so 9|3 is too little
    // for m2, while 0|4 is enough in spite of the 0 in front.
    map->MaterialDic["m1"] = "9|3";
    map->MaterialDic["m2"] = "9|3";
    EXPECT_FALSE(gm.CheckBuildRegion("401"));  // 3 of 4 held
    map->MaterialDic["m2"] = "0|4";
    EXPECT_TRUE(gm.CheckBuildRegion("401"));
    // Two materials with only one count: the area is refused and the mismatch is logged, instead
    // of reading past the shorter list.
    EXPECT_FALSE(gm.CheckBuildRegion("402"));
    EXPECT_TRUE(world.Log().Contains("build mats excel data error!!!"));
}

TEST_F(GameManagerTest, TheSceneCountersShowFreeRoomsAndAdmissions) {
    RegisterMap();
    map->CurrentCapacity = 10;
    map->CurrentRoomNum = 1;
    GameManager& gm = Driver();
    // Start-up shows the capacity as stored; the deductions below appear only with the first
    // message about guests.
    EXPECT_EQ(capacity->text, "10");
    EXPECT_EQ(rooms->text, "0");
    EXPECT_EQ(rooms->color, (Color{1, 0, 0, 1}));
    // The number may arrive as text or as an int. The results fit 10 - 3 * 1 room - guests: 3
    // guests give 4, 5 give 2, and 9 would give -4, which is shown as 0 in red.
    const std::pair<std::any, std::string> cases[] = {{std::string("3"), "4"}, {5, "2"}, {std::string("9"), "0"}};
    for (const auto& [arg, shown] : cases) {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateInsideCustomNum, {arg});
        EXPECT_EQ(capacity->text, shown);
        EXPECT_EQ(capacity->color, shown == "0" ? (Color{1, 0, 0, 1}) : (Color{0, 1, 0, 1}));
    }
    // The stored count is not limited along with the text.
    EXPECT_EQ(gm.m_curInsideCustomNum, 9);
}

TEST_F(GameManagerTest, AStartWithoutTheSceneObjectsIsLoggedAndTheClockStillRuns) {
    // The fixture's sun and capacity pointers are not used again after this.
    engine::SceneObject::Destroy(&sun->gameObject());
    engine::SceneObject::Destroy(&capacity->gameObject());
    // Lets the removal take effect before the driver looks for the objects by name.
    world.Step();
    RegisterMap();
    SetClock(9, 0);
    Driver();
    EXPECT_TRUE(world.Log().Contains("init gameManager error:"));
    world.Seconds(1);
    // 9:00 is minute 540, and one second adds two ticks.
    EXPECT_EQ(Player().TotalMinutes(), 542);
    BusRecorder bus{GameEvents::Msg_DayNightChange};
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Map1")});
    EXPECT_EQ(bus.Count(GameEvents::Msg_DayNightChange), 1u);
}

TEST_F(GameManagerTest, APauseReportsTheRealSecondsAway) {
    RegisterMap();
    GameManager& gm = Driver();
    BusRecorder bus{GameEvents::Msg_AppPauseTime};
    gm.OnApplicationPause(false);  // a resume without a pause
    // Frames before the pause must not be counted. The 64 frames after it have to give 2 s, so a
    // frame is 1/32 s.
    world.Step(32);
    gm.OnApplicationPause(true);
    world.Step(64);
    gm.OnApplicationPause(false);
    ASSERT_EQ(bus.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(bus.entries[0].args[0]), 0);
    EXPECT_NEAR(std::any_cast<double>(bus.entries[1].args[0]), 2.0, 1e-3);
    // -1 marks that no pause is running; the resume has to restore it, or the next one would
    // report a stale time.
    EXPECT_FLOAT_EQ(gm.m_pauseTime, -1);
    EXPECT_TRUE(world.Log().Contains("resetTime"));
}

TEST_F(GameManagerTest, DelayedTutorialsStartOnceThePagesAreClosed) {
    RegisterMap();
    Driver();
    BusRecorder bus{GameEvents::Msg_TutorialStartCard, GameEvents::Msg_TutorialStartServer};
    // Both flags are set as if the tutorials had been put off. The driver picks them up within the
    // next two frames, the card one first, and clears each flag so that it does not start again.
    Player().SetCardTutorialDelay = true;
    Player().SetServiceTutorialDelay = true;
    world.Step(2);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_TutorialStartCard", "Msg_TutorialStartServer"}));
    EXPECT_FALSE(Player().SetCardTutorialDelay);
    EXPECT_FALSE(Player().SetServiceTutorialDelay);
}

TEST_F(GameManagerTest, AMapChangeStopsTheBuiltStateAndTheDisabledDriverHearsNothing) {
    RegisterMap();
    GameManager& gm = Driver();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Map1")});
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_changeScene, {std::string("2")});
    EXPECT_FALSE(gm.m_isInit);
    gm.SetEnabled(false);
    // Disabling must remove the subscriptions themselves.
    for (const char* msg : {GameEvents::Msg_SkipNight, GameEvents::Msg_updateMapValue})
        EXPECT_FALSE(MsgDispatcher::GetInstance().Check(msg, &gm));
    // At 2:00 an enabled driver would jump to 360, so staying at 120 shows that nobody handled the
    // message.
    SetClock(2, 0);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_SkipNight);
    EXPECT_EQ(Player().TotalMinutes(), 120);
}

}  // namespace
