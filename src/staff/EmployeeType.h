#pragma once
// The staff kinds an area may name in its "staff_type"; log lines are all that read them.
#include <optional>
#include <string>

enum class EmployeeType : int {
    none = 0,
    bunnyGirl = 1,
    dealer = 2,
    chipMember = 3,
    chef = 4,
    bartender = 5,
    lobbyManager = 6,
    lifeguard = 7,
    horseracing = 8,
    announcer = 9,
    electronic = 10,
    pianist = 11,
    hotSpring = 12,
    skiResort = 13,
    shuttleTime = 14,
    clearer = 15,
    deskservice = 16,
    skimeister = 17,
};

// The member of exactly that name; none for any other text.
std::optional<EmployeeType> ParseEmployeeType(const std::string& name);
const char* EmployeeTypeName(EmployeeType type);
