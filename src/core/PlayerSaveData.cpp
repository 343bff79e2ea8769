/*
 * Turns the flag record into JSON text and back. Writing goes member by member into an ordered
 * object, and reading goes through ReadBool and ReadFlags, which leave a field alone when the
 * stored member cannot be used. Member names are spelled out once in ToJson and once in FromJson,
 * so a renamed or added field has to be changed in both.
 */
#include "core/PlayerSaveData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;

void ReadBool(const Json& j, const char* name, bool& field) {
    auto it = j.find(name);
    // A stored null counts as a missing member and passes without a warning.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_boolean()) {
        engine::Log::Warning(std::string("PlayerSaveData: member ") + name + " is not a flag; default kept");
        return;
    }
    field = it->get<bool>();
}

// Readers index these by offer type 0 to 4, so the record keeps exactly five entries: a
// shorter stored array leaves the rest at their defaults, a longer one is cut.
void ReadFlags(const Json& j, const char* name, std::array<bool, 5>& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) {
        engine::Log::Warning(std::string("PlayerSaveData: member ") + name + " is not a list; default kept");
        return;
    }
    // Values are gathered in a local array, so the field changes in one step. For example, [false,
    // 7] gives false followed by four times true, with one warning for entry 1 and one for the
    // size of 2.
    std::array<bool, 5> flags{true, true, true, true, true};
    for (size_t i = 0; i < it->size() && i < flags.size(); ++i) {
        const Json& v = (*it)[i];
        if (v.is_boolean())
            flags[i] = v.get<bool>();
        else
            engine::Log::Warning(std::string("PlayerSaveData: entry ") + std::to_string(i) + " of " + name +
                                 " is not a flag; default kept");
    }
    if (it->size() != flags.size())
        engine::Log::Warning(std::string("PlayerSaveData: member ") + name + " holds " + std::to_string(it->size()) +
                             " entries, not 5");
    field = flags;
}

}  // namespace

std::string PlayerSaveData::ToJson() const {
    // The ordered JSON type keeps insertion order, so the order of these assignments is the order
    // of the members in the text.
    Json j;
    j["isEventFirstAppearance"] = isEventFirstAppearance;
    j["isFirstOpenTaskPage"] = isFirstOpenTaskPage;
    j["isFirstOpenBuildPage"] = isFirstOpenBuildPage;
    j["isFirstOpenParkingInterface"] = isFirstOpenParkingInterface;
    j["isFirstStarAward"] = isFirstStarAward;
    j["isFirstUnlockMap"] = isFirstUnlockMap;
    j["isFirstTaskHint"] = isFirstTaskHint;
    j["isFirstChipRoomHint"] = isFirstChipRoomHint;
    j["isChipRoomRecruitHint"] = isChipRoomRecruitHint;
    j["isRouletteOpen"] = isRouletteOpen;
    j["isMusicOn"] = isMusicOn;
    j["isSoundOn"] = isSoundOn;
    j["isSaveOn"] = isSaveOn;
    j["eventFirstFree"] = eventFirstFree;
    j["eventFirstEnter"] = eventFirstEnter;
    j["orderIndex"] = orderIndex;
    // Replace invalid UTF-8 rather than throw: the order text is ours, but a record must save.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool PlayerSaveData::FromJson(const std::string& text, PlayerSaveData& record) {
    // Resetting first keeps values of a reused record from surviving, and leaves the defaults in
    // place when the text is refused below.
    record = PlayerSaveData{};
    // The last argument turns off exceptions: a syntax error yields a discarded value, which the
    // next test catches.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("PlayerSaveData: stored record is not a JSON object; defaults used");
        return false;
    }
    ReadBool(j, "isEventFirstAppearance", record.isEventFirstAppearance);
    ReadBool(j, "isFirstOpenTaskPage", record.isFirstOpenTaskPage);
    ReadBool(j, "isFirstOpenBuildPage", record.isFirstOpenBuildPage);
    ReadBool(j, "isFirstOpenParkingInterface", record.isFirstOpenParkingInterface);
    ReadBool(j, "isFirstStarAward", record.isFirstStarAward);
    ReadBool(j, "isFirstUnlockMap", record.isFirstUnlockMap);
    ReadBool(j, "isFirstTaskHint", record.isFirstTaskHint);
    ReadBool(j, "isFirstChipRoomHint", record.isFirstChipRoomHint);
    ReadBool(j, "isChipRoomRecruitHint", record.isChipRoomRecruitHint);
    ReadBool(j, "isRouletteOpen", record.isRouletteOpen);
    ReadBool(j, "isMusicOn", record.isMusicOn);
    ReadBool(j, "isSoundOn", record.isSoundOn);
    ReadBool(j, "isSaveOn", record.isSaveOn);
    ReadFlags(j, "eventFirstFree", record.eventFirstFree);
    ReadFlags(j, "eventFirstEnter", record.eventFirstEnter);
    if (auto it = j.find("orderIndex"); it != j.end() && !it->is_null()) {
        if (it->is_string())
            record.orderIndex = it->get<std::string>();
        else
            engine::Log::Warning("PlayerSaveData: member orderIndex is not a text; default kept");
    }
    // True means that the text was a JSON object; single members may still have been rejected and
    // left at their defaults.
    return true;
}
