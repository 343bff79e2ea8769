/*
 * Shortens an amount by dividing it by a thousand until it is below 100000, then appends the unit
 * for the number of divisions.
 */
#include "core/FormulaHelper.h"

namespace {
constexpr char kKmb[] = "KMBT";
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}  // namespace

std::string FormulaHelper::ToUnitString(int64_t number) {
    int steps = 0;
    // 99999 stays as it is. The division cuts off the remainder, so 1999999 becomes "1999K".
    while (number >= 100000) {
        number /= 1000;
        ++steps;
    }
    return std::to_string(number) + GetUnit(steps);
}

std::string FormulaHelper::GetUnit(int unitCount) {
    if (unitCount <= 0) return "";
    if (unitCount <= 4) return GetUnitWithKmb(unitCount - 1);
    return GetUnitWithAazz(unitCount - 5);
}

std::string FormulaHelper::GetUnitWithKmb(int unitCount) {
    if (unitCount < 0) return "";
    return std::string(1, kKmb[unitCount < 3 ? unitCount : 3]);
}

std::string FormulaHelper::GetUnitWithAazz(int count) {
    if (count < 0) return "";
    int first = count / 26;
    // The second letter still cycles past ZZ: 676 gives ZA.
    if (first > 25) first = 25;
    return std::string{kLetters[first], kLetters[count % 26]};
}
