#pragma once
// Turns a condition id of the tables into true or false: the id's "HotelAICondition" row is
// tested against the game clock, the map state, the way points, the area registry and the
// character that asks. Holds no rules beyond the per-type tests.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class ActionBase;

class AICondition {
public:
    static constexpr char ConditionTable[] = "HotelAICondition";

    static AICondition& GetInstance();

    // One condition id for the character ab. The types that read a character are false
    // without one. A missing row or an unknown type is logged and false.
    bool GetConditionResult(ActionBase* ab, const std::string& condition_id);
    // An '&' list without a character: every id but "0" must hold, left to right, stopping at
    // the first that does not; an empty list holds.
    bool Check(const std::string& conditionIdStr);
    // The game clock as hour * 100 + minute in decimal, without leading zeros.
    static std::string GetVirtualTime();

private:
    // Per character, the wall-clock milliseconds at which its real-time delay started.
    std::vector<std::pair<engine::Ref<ActionBase>, int64_t>> actionRuntimeDic;

    static inline std::unique_ptr<AICondition> instance;
};
