/*
 * Turns one server dispatch object into typed fields: card ids become integers, while scene,
 * place, reward and finish time stay text for table lookups and later parsing.
 */
#include "staff/DispatchData.h"

#include "core/ServerJson.h"

DispatchData::DispatchData(const nlohmann::ordered_json& data) {
    static constexpr const char* kRecord = "dispatch record";
    for (const auto& card : ServerJson::RequiredList(data, "c", kRecord)) CardList.push_back(ServerJson::Int(card));
    SceneID = ServerJson::Text(ServerJson::Required(data, "s", kRecord));
    PlaceID = ServerJson::Text(ServerJson::Required(data, "p", kRecord));
    RewardID = ServerJson::Text(ServerJson::Required(data, "r", kRecord));
    FinishTime = ServerJson::Text(ServerJson::Required(data, "t", kRecord));
}
