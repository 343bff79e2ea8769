/*
 * Builds a complete login reply and the tables that go with it, as a known starting state for
 * tests. The constructor fills the fields by their Login index; Set replaces one, Field parses one
 * back, Resize changes their number, and Wire joins them into the line that is sent. The Set
 * overloads all end in the one taking a string, so a field is stored as plain text whatever it was
 * given as. Region ids have to agree between SnapshotTables, the maps and the region data.
 */
#include "tests/core/SnapshotFixture.h"

namespace coretest {

worldtest::Tables SnapshotTables() {
    // Areas 101 and 102 belong to scene 1 and area 201 to scene 2, the regions the constructor
    // gives to maps "1" and "2". Area 10101 has region data in the login but is in neither map.
    worldtest::Tables t;
    t.Row("SceneArea", "101", {{"area_id", "front_desk"}, {"scene_id", "1"}})
        .Row("SceneArea", "102", {{"area_id", "parking_area"}, {"scene_id", "1"}})
        .Row("SceneArea", "201", {{"area_id", "bar"}, {"scene_id", "2"}})
        .Row("SceneArea", "10101", {{"area_id", "casino_hall"}, {"scene_id", "101"}})
        .Row("SceneAreaFacility", "10101", {{"regionId", "101"}, {"index", "0"}, {"itemId", "desk"}})
        .Row("SceneAreaFacility", "10201", {{"regionId", "102"}, {"index", "0"}, {"itemId", "lot"}})
        .Row("GeneralManager", "2", {{"value", "5"}});
    return t;
}

Json SnapshotMap(const std::string& id, std::vector<std::string> regionIds) {
    Json regions = Json::array();
    // The regions keep the order of regionIds and differ in nothing but their id.
    for (const auto& r : regionIds) regions.push_back(worldtest::RegionRecord(r, 2, 1));
    Json map = worldtest::MapRecord(id, std::move(regions), kLoginServerTime - 600);
    map["tf"] = Json::array({"1001"});
    return map;
}

Snapshot::Snapshot() {
    // Set indexes without growing the vector, so the fields must exist before the first call.
    fields_.resize(26);
    Set(Login::msgType, "a002");
    Set(Login::serverTime, std::to_string(kLoginServerTime));
    Set(Login::createServerTime, std::to_string(kLoginServerTime - 100000));
    Set(Login::createUserTime, std::to_string(kLoginServerTime - 1000));  // the clock starts at 18:20
    Set(Login::playerGUID, kGuid);
    Set(Login::acountName, kAccount);
    Set(Login::userName, "Resorter");
    Set(Login::playerId, kPlayerId);
    Set(Login::mapId, "1");
    Set(Login::diamondNum, "250");
    Set(Login::goldNum, "5000");
    // Each inner list is a pair that starts with a string, so nlohmann makes an object of it. Real
    // arrays are therefore spelled Json::array.
    Set(Login::playerData, Json{{"0", "7"}, {"3", "4"}, {"9", "x"}});
    Set(Login::mapData, Json::array({SnapshotMap("1", {"101", "102"}), SnapshotMap("2", {"201"})}));
    Set(Login::dayData, Json{{"t", std::to_string(kLoginServerTime - 60)},
                             {"V", Json{{"1001", "2"}, {"24", "1"}, {"25", "1"}, {"26", "2"}}}});
    // 901 is already finished at login, and counter 5 of map "1" stands at 3; the achievement
    // tests start from both.
    Set(Login::achieveData, Json{{"G", Json::array()}, {"R", Json::array({"901"})}, {"A", Json{{"1", Json{{"v", Json{{"5", "3"}}}}}}}});
    Set(Login::exchangeData, "0");
    Set(Login::giftData, Json{{"2", Json{{"T", "2"}, {"t", std::to_string(kLoginServerTime)}, {"h", "1"}, {"f", Json::array({"1001"})}}},
                              {"43", Json{{"T", "43"}, {"h", Json::array({"1", "3"})}}},
                              {"44", Json{{"T", "44"}, {"h", Json::array({"7", "8"})}}}});
    // Counts come both as a number and as text, so a reader has to accept either.
    Set(Login::cardData, Json{{"100", 3}, {"205", "1"}});
    Set(Login::cardLvData, Json::array({Json{{"i", "205"}, {"l", "2"}}}));
    Set(Login::activityData, Json::array());
    Set(Login::cardEffectData, Json{{"11", "150"}, {"12", 2.5}});
    Set(Login::mailData, Json::array({Json{{"i", "m1"}, {"r", "0"}, {"t", "Hi"}, {"c", "Welcome"}, {"s", "2"}, {"n", "1"}},
                                      Json{{"i", "m2"}, {"r", "4"}, {"t", "Gift"}, {"c", "Claim"}, {"s", "1"}, {"n", "2"}}}));
    Set(Login::regionData, Json{{"101", worldtest::LevelData({"2"})},
                                {"102", worldtest::LevelData()},
                                {"201", worldtest::LevelData()},
                                {"10101", worldtest::LevelData()}});
    Set(Login::materialData, Json{{"1", Json{{"C", Json{{"m7", 5}}}}}});
    // "500000300" is kLoginServerTime + 300 written out, and the mall's "500000600" below is 600 s
    // after it; both have to change along with the constant.
    Set(Login::dispatchData, Json{{"3", Json{{"c", Json::array({"205", "206"})}, {"s", "1"}, {"p", "3"}, {"r", "9"}, {"t", "500000300"}}}});
    Set(Login::alpsMallData, Json::array({Json{{"c", Json::array({1, 2})}, {"g", Json::array()}, {"t", "500000600"},
                                                {"rt", "0"}, {"d", "0"}, {"s", "1"}}}));
}

// The index is not checked: after Resize to a smaller number, f must still lie below the new size.
Snapshot& Snapshot::Set(Login f, const std::string& text) {
    fields_[static_cast<size_t>(f)] = text;
    return *this;
}

Snapshot& Snapshot::Set(Login f, const Json& json) { return Set(f, json.dump()); }

// Without this overload a string literal would be ambiguous, as it converts to std::string and to
// Json alike. The text goes in as it is, so "250" gains no JSON quotes.
Snapshot& Snapshot::Set(Login f, const char* text) { return Set(f, std::string(text)); }

// Returns a parsed copy, so a change takes effect only when it is passed back to Set. Plain text
// such as "a002" is not JSON and makes parse throw.
Json Snapshot::Field(Login f) const { return Json::parse(fields_[static_cast<size_t>(f)]); }

Snapshot& Snapshot::Resize(size_t n) {
    fields_.resize(n);
    return *this;
}

std::string Snapshot::Wire() const {
    std::string line;
    // The last field gets its CR too, so "a" and "b" give "a\rb\r\r\n".
    for (const auto& f : fields_) line += f + "\r";
    return line + "\r\n";
}

}  // namespace coretest
