#pragma once
// Short texts of large amounts with a magnitude unit: 123456 -> "123K". Units by thousand
// steps: none, K, M, B, T, then AA, AB, ... . Negative numbers are shown in full.
#include <cstdint>
#include <string>

#include "core/Singleton.h"

class FormulaHelper : public Brindle::Utils::Singleton<FormulaHelper> {
public:
    static std::string ToUnitString(int64_t number);
    static std::string ToUnitString(int number) { return ToUnitString(static_cast<int64_t>(number)); }
    // The unit for a number of thousand steps; empty for 0 (and for a negative count).
    static std::string GetUnit(int unitCount);
    // "KMBT"[unitCount]; past T stays T.
    static std::string GetUnitWithKmb(int unitCount);
    // Two letters: AA for 0, AZ for 25, BA for 26, ZZ for 675; past that the first stays Z.
    static std::string GetUnitWithAazz(int count);
};
