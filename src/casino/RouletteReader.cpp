/*
 * Turns the text of a roulette reply into the structs the table keeps. The text goes through Parse
 * first, then the fields are taken by key, and a record that cannot be read throws, which is
 * caught here and becomes false plus the message. The list replies share ReadList and differ in
 * the function that reads one element, while the round state and the ranking page have their own
 * bodies. Results are built in a local value and moved into the caller's `out` at the end, so a
 * failure leaves `out` as it was.
 */
#include "casino/RouletteReader.h"

#include "core/ServerJson.h"

namespace {

using Json = ServerJson::Json;

bool Parse(const std::string& text, Json& out, std::string& error) {
    // With the last argument false, nlohmann::json returns a discarded value for bad text instead
    // of throwing, so the check below must come before any use of `out`.
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "not JSON: '" + (text.size() <= 64 ? text : text.substr(0, 64) + "...") + "'";
        return false;
    }
    return true;
}

const Json& Key(const Json& record, const char* key, const char* name) {
    return ServerJson::Required(record, key, name);
}

Bets ReadBets(const Json& j) {
    if (!j.is_object()) throw ServerRecordError("a bet record is not an object");
    // The braces fill Bets by position, "i" into ID and "g" into Amount, so the order here must
    // follow the struct's members.
    return Bets{ServerJson::Int(Key(j, "i", "Bets")), ServerJson::Long(Key(j, "g", "Bets"))};
}

// Field id texts to bets; a value that is not an object is an empty map.
std::map<int, Bets> ReadBetsMap(const Json& j) {
    std::map<int, Bets> out;
    if (!j.is_object()) return out;
    // JSON object keys are strings, so the key is wrapped as a JSON string for Int to read like
    // any other value. Two keys that read as the same number share one slot, and the later one
    // wins.
    for (auto it = j.begin(); it != j.end(); ++it) out[ServerJson::Int(Json(it.key()))] = ReadBets(it.value());
    return out;
}

// Calls `read` on the elements in order. One element that throws fails the whole list, and the
// records already read are dropped.
template <class T, class F>
bool ReadList(const std::string& text, std::vector<T>& out, std::string& error, F read) {
    Json j;
    if (!Parse(text, j, error)) return false;
    std::vector<T> list;
    try {
        if (j.is_array())
            for (const Json& e : j) list.push_back(read(e));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    out = std::move(list);
    return true;
}

}  // namespace

bool RouletteReader::ReadRouletteInfo(const std::string& text, RouletteInfo& out, std::string& error) {
    Json j;
    if (!Parse(text, j, error)) return false;
    try {
        if (!j.is_object()) throw ServerRecordError("the round state is not an object");
        RouletteInfo info;
        info.LastWinNum = ServerJson::Int(Key(j, "n", "RouletteInfo"));
        info.Players = ServerJson::Int(Key(j, "c", "RouletteInfo"));
        info.Time = ServerJson::Int(Key(j, "t", "RouletteInfo"));
        const Json& nums = Key(j, "N", "RouletteInfo");
        // "N" must be present, but a value that is not an array just leaves LastNumList empty.
        if (nums.is_array())
            for (const Json& n : nums) info.LastNumList.push_back(ServerJson::Int(n));
        info.BetsInfo = ReadBetsMap(Key(j, "G", "RouletteInfo"));
        out = std::move(info);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool RouletteReader::ReadBetsList(const std::string& text, std::vector<Bets>& out, std::string& error) {
    return ReadList(text, out, error, ReadBets);
}

bool RouletteReader::ReadRankInfoList(const std::string& text, std::vector<RankInfo>& out, std::string& error) {
    return ReadList(text, out, error, [](const Json& e) {
        if (!e.is_object()) throw ServerRecordError("a rank record is not an object");
        // The four members are all int, so swapping two keys or reordering RankInfo would still
        // compile and put values in the wrong place.
        return RankInfo{ServerJson::Int(Key(e, "r", "RankInfo")), ServerJson::Int(Key(e, "p", "RankInfo")),
                        ServerJson::Int(Key(e, "c", "RankInfo")), ServerJson::Int(Key(e, "g", "RankInfo"))};
    });
}

bool RouletteReader::ReadRecordInfoList(const std::string& text, std::vector<RecordInfo>& out, std::string& error) {
    return ReadList(text, out, error, [](const Json& e) {
        if (!e.is_object()) throw ServerRecordError("a round record is not an object");
        return RecordInfo{ServerJson::Int(Key(e, "p", "RecordInfo")), ServerJson::Int(Key(e, "n", "RecordInfo"))};
    });
}

bool RouletteReader::ReadRecordBetsList(const std::string& text, std::vector<RecordBets>& out, std::string& error) {
    return ReadList(text, out, error, [](const Json& e) {
        if (!e.is_object()) throw ServerRecordError("a round's bets record is not an object");
        return RecordBets{ServerJson::Int(Key(e, "p", "RecordBets")), ReadBetsMap(Key(e, "A", "RecordBets"))};
    });
}

bool RouletteReader::ReadWorldDailyRank(const std::string& text, WorldDailyRank& out, std::string& error) {
    Json j;
    if (!Parse(text, j, error)) return false;
    try {
        if (!j.is_object()) throw ServerRecordError("the ranking is not an object");
        WorldDailyRank rank;
        rank.Count = ServerJson::Int(Key(j, "t", "WorldDailyRank"));
        rank.Start = ServerJson::Int(Key(j, "s", "WorldDailyRank"));
        rank.Length = ServerJson::Int(Key(j, "l", "WorldDailyRank"));
        const Json& data = Key(j, "data", "WorldDailyRank");
        // One bad row fails the whole page. Count comes from "t" as sent and is not compared with
        // the number of rows.
        if (data.is_array())
            for (const Json& e : data) {
                if (!e.is_object()) throw ServerRecordError("a ranking row is not an object");
                WorldDailyRankInfo r;
                r.PlayerID = ServerJson::Int(Key(e, "p", "WorldDailyRankInfo"));
                r.PlayerName = ServerJson::Text(Key(e, "n", "WorldDailyRankInfo"));
                r.G = ServerJson::Text(Key(e, "g", "WorldDailyRankInfo"));
                r.Rank = ServerJson::Int(Key(e, "r", "WorldDailyRankInfo"));
                r.Amount = ServerJson::Long(Key(e, "v", "WorldDailyRankInfo"));
                // Kept as JSON without being interpreted, unlike the other fields of the row.
                r.Ex = Key(e, "ex", "WorldDailyRankInfo");
                r.H = ServerJson::Text(Key(e, "h", "WorldDailyRankInfo"));
                r.L = ServerJson::Text(Key(e, "l", "WorldDailyRankInfo"));
                rank.WorldDailyRankInfoList.push_back(std::move(r));
            }
        out = std::move(rank);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}
