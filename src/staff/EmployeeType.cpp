/*
 * Turns staff kinds into names and back, using the enum value as the index into one table.
 */
#include "staff/EmployeeType.h"

#include <array>
#include <string_view>

namespace {

// Entry i must name enum value i; a new kind needs its name at the same position, and the array
// size raised.
constexpr std::array<std::string_view, 18> kNames{
    "none",      "bunnyGirl",  "dealer",  "chipMember", "chef",       "bartender",   "lobbyManager",
    "lifeguard", "horseracing", "announcer", "electronic", "pianist",   "hotSpring",   "skiResort",
    "shuttleTime", "clearer",  "deskservice", "skimeister"};

}  // namespace

std::optional<EmployeeType> ParseEmployeeType(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<EmployeeType>(i);
    return std::nullopt;
}

const char* EmployeeTypeName(EmployeeType type) {
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i].data() : "none";
}
