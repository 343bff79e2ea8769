/*
 * Pure calculations on field ids, drawn numbers and gold, with no state kept between calls. For
 * the outside fields 1 to 9, the cases in Wins and the order of kOutsideNames have to agree, while
 * number fields are computed from the id. The chip methods split a gold amount into stacks, and
 * the rest turn a number into wheel angles or display text.
 */
#include "casino/RouletteRules.h"

#include "core/ExtensionString.h"

namespace {
constexpr float kSlot = 13.84f;
constexpr const char* kOutsideNames[] = {"Red", "Black", "112", "1324", "16", "712", "1318", "1924", "Green"};
}  // namespace

bool RouletteRules::Wins(int fieldId, int n) {
    switch (fieldId) {
        // 0 would pass the even test, so it is excluded; it wins field 9 and no other.
        case 1: return n != 0 && n % 2 == 0;
        case 2: return n % 2 == 1;
        case 3: return n >= 1 && n <= 12;
        case 4: return n >= 13 && n <= 24;
        case 5: return n >= 1 && n <= 6;
        case 6: return n >= 7 && n <= 12;
        case 7: return n >= 13 && n <= 18;
        case 8: return n >= 19 && n <= 24;
        case 9: return n == 0;
        default: return fieldId >= kFirstNumberField && fieldId <= kFieldCount && n == fieldId - 9;
    }
}

std::string RouletteRules::FieldName(int fieldId) {
    return fieldId >= 1 && fieldId <= 9 ? kOutsideNames[fieldId - 1] : std::string();
}

int RouletteRules::FieldIdOfName(const std::string& name) {
    for (int i = 0; i < 9; ++i)
        if (name == kOutsideNames[i]) return i + 1;
    return 0;
}

int64_t RouletteRules::GetChipAmount(int power, int64_t minAmount) {
    int64_t p = 1;
    // Stops before a step that would overflow int64, so a very large power gives 10^18. A power of
    // 0 or less gives 1.
    for (int i = 0; i < power && p <= INT64_MAX / 10; ++i) p *= 10;
    return p > minAmount ? p : minAmount;
}

int RouletteRules::GetChipCount(int64_t money, int64_t chipAmount) {
    return chipAmount == 0 ? 0 : static_cast<int>(money / chipAmount);
}

std::array<std::pair<int64_t, int>, 4> RouletteRules::ChipStacks(const std::string& goldText) {
    int64_t g = ExtensionString::ToLong(goldText);
    const int length = static_cast<int>(goldText.size());
    const int64_t minimum[4] = {1000, 100, 10, 1};
    std::array<std::pair<int64_t, int>, 4> out{};
    // "12345" gives 1 x 10000, 2 x 1000, 3 x 100 and 4 x 10, and the last 5 is in no stack. For a
    // short text such as "50" the minimums take over: 0 x 1000, 0 x 100, 5 x 10 and 0 x 1.
    for (int k = 0; k < 4; ++k) {
        const int64_t a = GetChipAmount(length - 1 - k, minimum[k]);
        const int c = GetChipCount(g, a);
        if (c > 0) g -= a * c;
        out[k] = {a, c};
    }
    return out;
}

int64_t RouletteRules::GetChipAmount(const std::string& moneyStr) {
    if (moneyStr.empty()) return 0;
    const int d = moneyStr[0] - '0';
    const int64_t p = GetChipAmount(static_cast<int>(moneyStr.size()) - 1, 0);
    if (d >= 5) return p * 2;
    if (d == 1) return p / 2;
    return p;
}

float RouletteRules::GetEndRotation(int winNum) {
    float z = 55.5f - kSlot * static_cast<float>(winNum);
    // Numbers above 12 sit one slot further on, so going from 12 to 13 is a step of two slots: the
    // result moves from -82.90 to -110.58.
    if (winNum > 12) z -= kSlot;
    return z + 2 * kSlot;
}

float RouletteRules::GetEndAngle(int winNum) {
    constexpr float slot = 13.846154f;
    float a = 66 - slot * static_cast<float>(winNum);
    if (winNum > 12) a -= slot;
    return a;
}

std::string RouletteRules::NumberText(int number) {
    return number >= 1 && number <= 9 ? "0" + std::to_string(number) : std::to_string(number);
}

std::string RouletteRules::RankAmount(int64_t amount) {
    const bool negative = amount < 0;
    std::string digits = std::to_string(negative ? -amount : amount);
    if (digits.size() < 2) digits = "0" + digits;
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // Counts digits from the right, so 1234567 becomes 1,234,567, and i > 0 keeps a comma off
        // the front of 123456. The sign is added afterwards and does not shift the groups.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}
