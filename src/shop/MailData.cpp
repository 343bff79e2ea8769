/*
 * Reads a server mail object into a MailData, one required field at a time.
 */
#include "shop/MailData.h"

#include "core/ServerJson.h"

void MailData::SetData(const nlohmann::ordered_json& data) {
    static constexpr const char* kRecord = "mail record";
    // Filled as a local and moved over at the end, so a throw halfway cannot leave old and new
    // fields mixed.
    MailData m;
    m.Id = ServerJson::Text(ServerJson::Required(data, "i", kRecord));
    m.RewardId = ServerJson::Text(ServerJson::Required(data, "r", kRecord));
    m.Title = ServerJson::Text(ServerJson::Required(data, "t", kRecord));
    m.Content = ServerJson::Text(ServerJson::Required(data, "c", kRecord));
    m.State = ServerJson::Int(ServerJson::Required(data, "s", kRecord));
    m.SendTime = ServerJson::Long(ServerJson::Required(data, "n", kRecord));
    *this = std::move(m);
}
