#include "casino/RouletteController.h"

void RouletteController::SetRouletteInfo(const std::string&) {}
void RouletteController::RoulettePlayerBets(const std::string&) {}
void RouletteController::FLyChip(int, int64_t) {}
void RouletteController::RouletteFinish(const std::string&, const std::string&) {}
void RouletteController::RouletteRankInfo(const std::string&, RankInfoType) {}
void RouletteController::RouletteRecord(const std::string&, const std::string&) {}
