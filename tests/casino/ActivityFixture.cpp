/*
 * Builds the world in which the casino activity tests run. The constructor fills the tables with
 * two activities and their texts; a test may add task rows, and Begin then sets up the player's
 * maps, installs the tables, sets the clock and starts the hud. The player data is a global
 * singleton, so what Begin writes there is not confined to the fixture object.
 */
#include "tests/casino/ActivityFixture.h"

#include "support/ShippedContent.h"
#include "world/MapData.h"

namespace activitytest {

// Calendar time in UTC with no local time zone applied, so results do not depend on the machine.
Time At(int y, unsigned m, unsigned d, int h, int min, int s) {
    using namespace std::chrono;
    return Time(sys_days(year{y} / month{m} / day{d})) + hours(h) + minutes(min) + seconds(s);
}

ActivityTest::ActivityTest() {
    auto activity = [&](const char* id, const char* month, const char* day, const char* warm, const char* hours,
                        const char* show, const char* desc) {
        tables.Row("ActivityCasino", id,
                   {{"id", id}, {"open_month_time", month}, {"open_day_time", day}, {"open_hour_time", "12"},
                    {"open_minute_time", "0"}, {"warming_times", warm}, {"persistent_time", hours},
                    {"show_time", show}, {"open_scene", "101"}, {"desc_English", desc}});
    };
    // Both activities open at 12:00 on their day and lead to scene 101.
    activity("1", "3", "20", "1440", "72", "1440", "The first casino night.");
    activity("2", "8", "10", "0", "168", "720", "The casino week.");
    tables.Row("ActivityCasinoScene", "101", {{"act_proc", "7"}, {"act_shop", "7"}, {"act_rank", "7"}});
    tables.Row("UILanguage", "35102", {{"name", "limitActivityOpensIn"}, {"English", "Opens in {0}d {1}h {2}m"}})
        .Row("UILanguage", "35103", {{"name", "limitActivityEndsIn"}, {"English", "Ends in {0}d {1}h {2}m"}});
}

void ActivityTest::TaskRow(const std::string& group, int progress, const std::string& zuan, const std::string& box,
                           const std::string& general, const std::string& card) {
    // Incrementing first gives each task row its own id, so rows of the same group do not collide.
    tables.Row("ActivityCasinoTask", std::to_string(++taskRows),
               {{"group", group}, {"progress", std::to_string(progress)}, {"zuan", zuan}, {"box", box},
                {"general", general}, {"card", card}});
}

void ActivityTest::SetNow(Time now) {
    // The server time is passed as whole seconds since BASE_TIME, so one minute after it becomes
    // 60.
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(now - GlobalDataManater::BASE_TIME);
    GlobalDataManater::Instance().UpdateServerTime(since.count());
}

void ActivityTest::Begin(Time now, const std::string& mapId, bool eligible, assettest::Files extra) {
    auto& player = GlobalDataManater::Instance();
    auto add = [&](const std::string& id, int stars, bool activity) {
        auto map = std::make_shared<MapData>();
        map->MapId = id;
        map->IsUnLock = true;
        map->StarNum = stars;
        map->IsActivityScene = activity;
        // Replaces an entry with the same id but leaves other ids in the dictionary alone.
        player.m_mapDataDic[id] = map;
    };
    add("1", 5, false);
    // An eligible player has a second ordinary map, which makes 5 + 3 = 8 stars in all.
    if (eligible) add("4", 3, false);
    if (mapId == "101") add("101", 0, true);
    player.m_mapId = mapId;
    tables.Install();
    SetNow(now);
    // Only missing files are filled in, so a test's own version wins. An entry with empty content
    // counts as present here and is removed by the next loop, which lets a test leave a blueprint
    // out.
    for (const char* t : {"Blueprints/UIOpenPoint.blueprint", "Blueprints/UILimitActivityEntrance.blueprint",
                          "Blueprints/UILimitActivityEntranceAwardGrid.blueprint", "Blueprints/EFF_VIP.blueprint"})
        if (!extra.count(t)) extra[t] = testsupport::ShippedContent(t);
    for (auto it = extra.begin(); it != extra.end();)
        it = it->second.empty() ? extra.erase(it) : std::next(it);
    Start(extra);
}

void ActivityTest::OneSecond() { world.Seconds(1.0); }

// Dereferences without a check, so the hud and its main interface must already exist.
UiMainInterface& ActivityTest::View() const { return *hud->uiMainInterface.Get(); }

// Null counts as not shown, and so does a component whose parent is inactive.
bool ActivityTest::Shown(const engine::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }

}  // namespace activitytest
