#pragma once
// The records the roulette server sends, as the table keeps them. Field ids key the maps.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One bet total on one field: own bets, all players' total or own gain, by message.
struct Bets {
    int ID = 0;
    int64_t Amount = 0;
};

// The round state.
struct RouletteInfo {
    int LastWinNum = 0;
    int Players = 0;
    int Time = 0;
    std::vector<int> LastNumList;  // oldest first
    std::map<int, Bets> BetsInfo;  // all players' total per field
};

// One row of the previous round's ranking.
struct RankInfo {
    int Rank = 0;
    int PlayerID = 0;
    int OnListTime = 0;
    int Amount = 0;
};

// One past round.
struct RecordInfo {
    int Period = 0;
    int WinNum = 0;
};

// The player's stakes of one past round.
struct RecordBets {
    int Period = 0;
    std::map<int, Bets> BetsDic;
};

struct WorldDailyRankInfo {
    int PlayerID = 0;
    std::string PlayerName;
    std::string G;
    int Rank = 0;
    int64_t Amount = 0;
    nlohmann::ordered_json Ex;
    std::string H;
    std::string L;
};

// One page of the world or daily ranking.
struct WorldDailyRank {
    int Count = 0;
    int Start = 0;
    int Length = 0;
    std::vector<WorldDailyRankInfo> WorldDailyRankInfoList;
};
