#pragma once
// The table's fixed rules: which fields a number wins, the board's field names, the chip
// stacks made from the gold and where the ball carrier stops for a number.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

class RouletteRules {
public:
    static constexpr int kFieldCount = 33;
    static constexpr int kFirstNumberField = 10;  // number 1; number n is field n + 9

    // Whether a bet on the field wins when the number is drawn (0 to 24).
    static bool Wins(int fieldId, int number);
    // The board object of the outside fields 1 to 9 ("Red" ... "Green"); empty for others.
    static std::string FieldName(int fieldId);
    // The field id of an outside field's board object name; 0 for other names.
    static int FieldIdOfName(const std::string& name);

    static int64_t GetChipAmount(int power, int64_t minAmount);
    static int GetChipCount(int64_t money, int64_t chipAmount);
    // The four stacks' values and counts from the gold's decimal text, largest value first.
    static std::array<std::pair<int64_t, int>, 4> ChipStacks(const std::string& goldText);
    // Unused by the table: a chip value from a money text's first digit and length.
    static int64_t GetChipAmount(const std::string& moneyStr);

    // The ball carrier's local z rotation in degrees for the number.
    static float GetEndRotation(int winNum);
    static float GetEndAngle(int winNum);
    // The drawn number as the wheel shows it: a leading 0 for 1 to 9.
    static std::string NumberText(int number);
    // Amounts on the rank pages: grouped by thousands, at least two digits.
    static std::string RankAmount(int64_t amount);
};
