#pragma once
// The kind of a character. Tables name kinds by their member names ("cleaner", "waiter", …);
// the values travel on the bus and in the population manager's calls.
enum class NewNPCType : int {
    manager = 0,
    buildmanager = 1,
    advertisingmanager = 2,
    earningsmanager = 3,
    none = 4,
    resident = 5,
    tourist = 6,
    cleaner = 7,
    waiter = 8,
    chef = 9,
    bartender = 10,
    skicoach = 11,
    sponsor = 12,
    vip = 13,
    swimcoach = 14,
    divecoach = 15,
    surfcoach = 16,
    sales = 17,
};

// The member name of a kind, as tables and character names write it; "" for other values.
inline const char* NewNPCTypeName(NewNPCType kind) {
    switch (kind) {
        case NewNPCType::manager: return "manager";
        case NewNPCType::buildmanager: return "buildmanager";
        case NewNPCType::advertisingmanager: return "advertisingmanager";
        case NewNPCType::earningsmanager: return "earningsmanager";
        case NewNPCType::none: return "none";
        case NewNPCType::resident: return "resident";
        case NewNPCType::tourist: return "tourist";
        case NewNPCType::cleaner: return "cleaner";
        case NewNPCType::waiter: return "waiter";
        case NewNPCType::chef: return "chef";
        case NewNPCType::bartender: return "bartender";
        case NewNPCType::skicoach: return "skicoach";
        case NewNPCType::sponsor: return "sponsor";
        case NewNPCType::vip: return "vip";
        case NewNPCType::swimcoach: return "swimcoach";
        case NewNPCType::divecoach: return "divecoach";
        case NewNPCType::surfcoach: return "surfcoach";
        case NewNPCType::sales: return "sales";
    }
    return "";
}
