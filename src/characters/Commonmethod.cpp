/*
 * Answers shared questions about character groups and regions: where companions stand, which staff
 * kind a word means, and what the region tables say. Both member positions go through
 * MemberOffset, which takes its sideways direction from RightOf, so a group keeps the same shape
 * beside a walking leader and in a queue. Region answers are read through ExcelDataHelper on every
 * call. Bad input is answered with a neutral value such as zero, none or empty text, in many cases
 * with an error log.
 */
#include "characters/Commonmethod.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ProcessState.h"

namespace {

// An "hour_minute" part becomes hour * 100 + minute; other text is kept as it is.
std::string ClockText(const std::string& part) {
    const size_t underscore = part.find('_');
    if (underscore == std::string::npos) return part;
    const int hour = ExtensionString::ToInt(part.substr(0, underscore));
    const int minute = ExtensionString::ToInt(part.substr(underscore + 1));
    // The number is not padded: "0_30" gives "30" and "9_5" gives "905".
    return std::to_string(hour * 100 + minute);
}

// Member 1 stands one companyInterval to the right, member 2 the same distance right and also
// back, so facing +z they are at (i, 0, 0) and (i, 0, -i). The caller must check ok, because a
// zero vector alone does not show a failure.
engine::Vector3 MemberOffset(const engine::Transform& t, int memberListIndex, bool& ok) {
    const engine::Vector3 forward = t.Forward();
    const engine::Vector3 right = Commonmethod::RightOf(forward);
    ok = true;
    if (memberListIndex == 1) return right * Define::companyInterval;
    if (memberListIndex == 2) {
        // Height is dropped and the length restored, so a tilted leader keeps the full distance:
        // (0, 0.6, 0.8) becomes (0, 0, 1). A vertical forward has no flat part and stays zero,
        // which avoids dividing by zero.
        const engine::Vector3 flat = engine::Vector3{forward.x, 0, forward.z};
        const float len = flat.Magnitude();
        const engine::Vector3 f = len > 0 ? flat / len : flat;
        return (right - f) * Define::companyInterval;
    }
    ok = false;
    engine::Log::Error("Error! memberListIndex is wrong! memberListIndex is:" + std::to_string(memberListIndex));
    return {};
}

}  // namespace

// The object is built on first use and again after the slot's callback has reset it. A reference
// kept across such a reset dangles, so fetch it anew.
Commonmethod& Commonmethod::GetInstance() {
    static engine::ProcessState::Slot slot("Commonmethod", [] { instance.reset(); });
    if (!instance) {
        instance = std::make_unique<Commonmethod>();
        slot.Arm();
    }
    return *instance;
}

engine::Vector3 Commonmethod::RightOf(engine::Vector3 forward) {
    const engine::Vector3 right{forward.z, 0, -forward.x};
    const float len = right.Magnitude();
    // A forward straight up or down has no horizontal right; +x stands in so that callers still
    // get a unit vector.
    return len > 0 ? right / len : engine::Vector3{1, 0, 0};
}

bool Commonmethod::IsNotOccupy(int targetPiontType) const {
    const auto& shared = Define::NotOccupyPoint;
    return std::find(shared.begin(), shared.end(), targetPiontType) == shared.end();
}

void Commonmethod::RestartEff(engine::Transform* tran) const {
    if (!tran) return;
    for (engine::ParticleSystem* ps : tran->gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        if (ps->isPlaying()) ps->Pause(false);
        ps->Play(false);
    }
}

std::string Commonmethod::GetDutyTime(const std::string& regionName, DutyType dutyType) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Matched by area_id alone, whatever the current map, unlike CurrentSceneAreaRow, which also
    // needs the scene_id.
    const RowData* row = tables.GetRow("SceneArea", "area_id", regionName);
    const std::string cell = row ? tables.GetValue(row, "openTime") : "";
    std::string finalTime = cell;
    // Only the first bar splits the cell. Without a bar ClockText is skipped, so a plain "8_30"
    // comes back with its underscore.
    if (const size_t bar = cell.find('|'); bar != std::string::npos)
        finalTime = ClockText(dutyType == DutyType::OnDuty ? cell.substr(0, bar) : cell.substr(bar + 1));
    // A missing row, an empty cell and an empty half such as "8_30|" for OffDuty all end here.
    if (finalTime.empty()) {
        engine::Log::Error("Error! finalTime is null");
        return "";
    }
    return finalTime;
}

NewNPCType Commonmethod::GetNewEmployeeType(const std::string& employeeTypeStr) const {
    if (employeeTypeStr.empty()) {
        engine::Log::Error("Error! employeeTypeStr is null");
        return NewNPCType::none;
    }
    // Names are compared exactly, so "Chef" matches nothing and yields none without a log. The
    // packer's check of population rows asks this method too, so a staff kind not listed here
    // makes its rows fail there.
    static const std::pair<const char*, NewNPCType> kKinds[] = {
        {"cleaner", NewNPCType::cleaner},
        {"chef", NewNPCType::chef},
        {"waiter", NewNPCType::waiter},
        {"bartender", NewNPCType::bartender},
        {"skicoach", NewNPCType::skicoach},
        {"sponsor", NewNPCType::sponsor},
        {"vip", NewNPCType::vip},
        {"manager", NewNPCType::manager},
        {"buildmanager", NewNPCType::buildmanager},
        {"advertisingmanager", NewNPCType::advertisingmanager},
        {"earningsmanager", NewNPCType::earningsmanager},
    };
    for (const auto& [name, kind] : kKinds)
        if (employeeTypeStr == name) return kind;
    return NewNPCType::none;
}

NewNPCType Commonmethod::GetNewManagerType(int ind) const {
    // The number becomes the enum value directly, so the result depends on the numbering in
    // NewNPCType.
    if (ind >= 0 && ind <= 3) return static_cast<NewNPCType>(ind);
    engine::Log::Error("Error! type is NewNPCType.none ind is: " + std::to_string(ind));
    return NewNPCType::none;
}

engine::Vector3 Commonmethod::GetMemberPos(engine::Transform* leadertran, int memberListIndex) const {
    if (!leadertran) return {};
    bool ok = false;
    const engine::Vector3 offset = MemberOffset(*leadertran, memberListIndex, ok);
    // A wrong index gives zero, not the leader's own place. A missing leader gives zero too, but
    // without a log.
    return ok ? leadertran->LocalPosition() + offset : engine::Vector3{};
}

engine::Vector3 Commonmethod::GetMemberPosByQueue(engine::Transform* pointTran, engine::Vector3 queueDir, int posIndex,
                                                  int memberListIndex) const {
    if (!pointTran) return {};
    bool ok = false;
    const engine::Vector3 offset = MemberOffset(*pointTran, memberListIndex, ok);
    if (!ok) return {};
    // Place 0 is the point itself and place 2 lies two queueInterval along queueDir. That vector
    // is not normalized here, so its length scales the spacing. The sideways offset follows the
    // point's forward, not queueDir.
    return pointTran->LocalPosition() + queueDir * (static_cast<float>(posIndex) * Define::queueInterval) + offset;
}

const RowData* Commonmethod::CurrentSceneAreaRow(const std::string& regionName) const {
    const auto rows = Manager::ExcelDataHelper::Instance().GetRowList(
        "SceneArea", std::vector<std::string>{"area_id", regionName, "scene_id", GlobalDataManater::Instance().CurMapId()});
    return rows.empty() ? nullptr : rows.front();
}

int Commonmethod::GetCustomNumByRegionName(const std::string& regionName) const {
    const RowData* rd = CurrentSceneAreaRow(regionName);
    if (!rd) {
        engine::Log::Error("Error! rd is null");
        return 0;
    }
    return GetCustomNum(rd);
}

int Commonmethod::GetCustomNum(const RowData* sceneAreaRow) const {
    if (!sceneAreaRow) return 0;
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The "id" of the area row is the key that joins the two tables, not its area_id.
    const RowData* number = tables.GetRow("SceneAreaNumber", "id", tables.GetValue(sceneAreaRow, "id"));
    return ExtensionString::ToInt(number ? tables.GetValue(number, "customer_num") : "");
}
