#pragma once
// One mail of the player's mail box.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ServerJson.h"

class MailData {
public:
    std::string Id;
    std::string RewardId;  // EmailReward row id; 0 or less (or not a number): no reward
    std::string Title;
    std::string Content;
    int State = 0;         // a MailState value as the server sent it
    int64_t SendTime = 0;  // server seconds

    MailData() {}

    // Fills the mail from the server's mail object ("i", "r", "t", "c", "s", "n"; all six
    // required). Throws ServerRecordError and leaves the mail as it was when one is missing.
    void SetData(const nlohmann::ordered_json& data);
};
