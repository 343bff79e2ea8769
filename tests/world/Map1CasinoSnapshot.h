#pragma once
// Map 1's login snapshot with the slot hall and the chip room owned as well: one day and one
// night worker each; two of the three slot machines built, the three card tables
// and the chip exchange counter.
#include <string>
#include <vector>

#include "tests/world/Map1Session.h"

namespace map1test {

struct OwnedArea {
    const char* id;
    std::vector<std::string> levels;
};
inline const OwnedArea kSlotHall{"126", {"1", "1", "0"}};
inline const OwnedArea kChipRoom{"127", {"1", "1", "1", "1"}};

inline coretest::Snapshot Map1SnapshotWithCasino() {
    Json regions = Json::array(), levels = Json::object();
    for (const auto& r : kServerRegions) {
        regions.push_back(worldtest::RegionRecord(r.id, 1, 0, r.buildLeft > 0 ? kNow + r.buildLeft : 0));
        levels[r.id] = worldtest::LevelData(r.levels);
    }
    for (const OwnedArea* a : {&kSlotHall, &kChipRoom}) {
        regions.push_back(worldtest::RegionRecord(a->id, 1, 1));
        levels[a->id] = worldtest::LevelData(a->levels);
    }
    coretest::Snapshot s;
    s.Set(coretest::Login::mapData, Json::array({worldtest::MapRecord("1", regions, kNow - 600)}));
    s.Set(coretest::Login::regionData, levels);
    return s;
}

}  // namespace map1test
