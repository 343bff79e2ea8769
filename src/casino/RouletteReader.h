#pragma once
// Reads the roulette replies' JSON. Every key the server sends is required: a text that does
// not parse, or a record that lacks a key, gives false with the reason in `error` and nothing
// read. Values are taken through their text form; a text that is not a whole number reads 0.
// A list text that parses to something else than a list reads as an empty list, and "G" or
// "A" that is not an object as an empty map.
#include <string>
#include <vector>

#include "casino/RouletteRecords.h"

class RouletteReader {
public:
    static bool ReadRouletteInfo(const std::string& text, RouletteInfo& out, std::string& error);
    static bool ReadBetsList(const std::string& text, std::vector<Bets>& out, std::string& error);
    static bool ReadRankInfoList(const std::string& text, std::vector<RankInfo>& out, std::string& error);
    static bool ReadRecordInfoList(const std::string& text, std::vector<RecordInfo>& out, std::string& error);
    static bool ReadRecordBetsList(const std::string& text, std::vector<RecordBets>& out, std::string& error);
    static bool ReadWorldDailyRank(const std::string& text, WorldDailyRank& out, std::string& error);
};
