#pragma once
// A login reply "a002" shaped as the server sends it: 26 fields, the JSON ones compact, for
// two ordinary maps ("1" and "2") with regions, and the tables its regions read. Tests
// change single fields through Field().
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GlobalDataManater.h"
#include "tests/world/WorldFixture.h"

namespace coretest {

using Json = nlohmann::ordered_json;
using Login = GlobalDataManater::LoginMsgType;

constexpr int64_t kLoginServerTime = 500000000;
// Secrets of the snapshot, which no log line may show.
inline const char* const kGuid = "guid-5d1c";
inline const char* const kAccount = "acct-77f0";
inline const char* const kPlayerId = "pid-9a3e";

worldtest::Tables SnapshotTables();

Json SnapshotMap(const std::string& id, std::vector<std::string> regionIds);

class Snapshot {
public:
    Snapshot();

    Snapshot& Set(Login f, const std::string& text);
    Snapshot& Set(Login f, const Json& json);
    Snapshot& Set(Login f, const char* text);
    Json Field(Login f) const;
    Snapshot& Resize(size_t n);

    const std::vector<std::string>& Fields() const { return fields_; }
    // The reply as the server writes it: each field followed by CR, then CR LF.
    std::string Wire() const;

private:
    std::vector<std::string> fields_;
};

}  // namespace coretest
