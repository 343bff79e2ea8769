/*
 * Writes the player's main values and one line per map into a text, then returns the MD5 of that
 * text. Changing a label, the order or the set of values changes the digest, so digests compare
 * only between builds that write the same text.
 */
#include "core/PlayerStateDigest.h"

#include <sstream>

#include "core/GlobalDataManater.h"
#include "core/SceneHelper.h"
#include "world/MapData.h"

std::string PlayerStateDigest() {
    const auto& p = GlobalDataManater::Instance();
    std::ostringstream text;
    // Seventeen significant digits keep two different doubles from printing alike.
    text.precision(17);
    text << "map " << p.CurMapId() << " prev " << p.PrevMapId << " gold " << p.GoldNum() << " diamonds "
         << p.DiamondNum() << " server " << p.CurServerTime() << " clock " << p.CurHour() << ":" << p.CurMinute()
         << " tutorial " << p.TutorialIndex << " requests " << p.addId << "\n";
    for (const auto& [id, map] : p.m_mapDataDic) {
        if (!map) continue;
        text << "map " << id << " unlocked " << map->IsUnLock << " cash " << map->CashNum << " stars " << map->StarNum
             << " prosperity " << map->ProsperityNum << " income " << map->TotalIncome << " pay " << map->EmployeePay
             << " regions " << map->RegionDatas.size() << "\n";
    }
    std::istringstream in(text.str());
    return Brindle::Utils::SceneHelper::GetMd5FromStream(in);
}
