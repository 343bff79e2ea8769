/*
 * Turns one market object from the server into the record and logs the result. Every field is read
 * and converted into a local first and the members are assigned afterwards, so an exception while
 * reading can't leave a mix of old and new values.
 */
#include "shop/AlpsMallData.h"

#include "core/GlobalDataManater.h"
#include "core/ServerJson.h"
#include "engine/core/Log.h"

namespace {
std::vector<int> Ints(const nlohmann::ordered_json& list) {
    std::vector<int> out;
    for (const auto& v : list) out.push_back(ServerJson::Int(v));
    return out;
}

std::string Join(const std::vector<int>& list) {
    std::string s;
    // The comma goes in front of every number except the first: 3, 5 and 8 give "3,5,8", and an
    // empty list gives an empty string.
    for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
    return s;
}
}  // namespace

void AlpsMallData::Init(const nlohmann::ordered_json& data) {
    static constexpr const char* kRecord = "market record";
    std::vector<int> offers = Ints(ServerJson::RequiredList(data, "c", kRecord));
    std::vector<int> bought = Ints(ServerJson::RequiredList(data, "g", kRecord));
    const int64_t next = ServerJson::Long(ServerJson::Required(data, "t", kRecord));
    std::string lastPaid = ServerJson::Text(ServerJson::Required(data, "rt", kRecord));
    const int paidCount = ServerJson::Int(ServerJson::Required(data, "d", kRecord));
    const int scene = ServerJson::Int(ServerJson::Required(data, "s", kRecord));

    // No required field is read past this point; a new one belongs above, with the other locals.
    haveId = std::move(offers);
    haveBoughtId = std::move(bought);
    // The server sends a point in time, while the record keeps the seconds remaining at this
    // moment by the server's clock: 90 left is stored as 90, and 5 overdue as 0.
    const int64_t left = ServerJson::StampDiff(next, GlobalDataManater::Instance().GetCurServerTimeStamp());
    // A refresh time already past is due now, as the tick leaves it.
    refreshTime = left > 0 ? static_cast<float>(left) : 0.0f;
    lastDiamondRefreshTime = std::move(lastPaid);
    diamondRefreshCount = paidCount;
    sceneId = scene;
    engine::Log::Info("AlpsMallData scene:" + std::to_string(sceneId) + " have:" + Join(haveId) +
                      " bought:" + Join(haveBoughtId) + " refreshTime:" + std::to_string(refreshTime) +
                      " lastDiamondRefreshTime:" + lastDiamondRefreshTime +
                      " diamondRefreshCount:" + std::to_string(diamondRefreshCount));
}
