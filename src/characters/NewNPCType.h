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
