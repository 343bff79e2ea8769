#pragma once
// The live roulette table of the current scene. Its scene component comes with the casino;
// until then the instance stays empty and the reply dispatcher skips it.
#include <cstdint>
#include <string>

#include "casino/RankInfoType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RouletteController : public engine::Component {
public:
    static inline engine::Ref<RouletteController> Instance;

    // Set when the table opens during the roulette tutorial.
    bool IsInTutorial = false;

    // Each payload is the JSON text of its field.
    void SetRouletteInfo(const std::string& data);
    void RoulettePlayerBets(const std::string& data);
    void FLyChip(int chipType, int64_t amount);
    void RouletteFinish(const std::string& data, const std::string& rankInfo);
    void RouletteRankInfo(const std::string& data, RankInfoType kind);
    void RouletteRecord(const std::string& allData, const std::string& myData);
};
