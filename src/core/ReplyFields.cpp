/*
 * Converts texts from the server into numbers, lists, JSON and dates, and reports malformed input
 * through the return value instead of throwing. The number readers rest on ExtensionString and
 * leave the caller's variable to it or to a checked assignment. Parse scans the text for depth and
 * object size before the JSON parser sees it. The date functions split seconds into days and a
 * rest, and FromDays turns the day number into a calendar date.
 */
#include "core/ReplyFields.h"

#include <climits>
#include <cstdio>

#include "core/ExtensionString.h"

namespace {

struct CivilDate {
    int64_t year = 0;
    int month = 0, day = 0;
};

// Days since 1970-01-01 to a proleptic Gregorian date, in 64-bit arithmetic throughout so
// that no server stamp can overflow it.
CivilDate FromDays(int64_t z) {
    // Moves day 0 to 0000-03-01, so a leap day is the last day of its counting year. Day 14610
    // becomes 734078: era 5, day 3593 of the era, year 9, day 306 of that year, which comes out as
    // 2010-01-01.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here: 0 is March, 9 is December, and 10 and 11 are January and
    // February of the next calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    CivilDate d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = yoe + era * 400 + (d.month <= 2 ? 1 : 0);
    return d;
}

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kBaseDay = 14610;  // 2010-01-01 in days since 1970-01-01

// Rounds toward minus infinity, where plain division rounds toward zero: -1 second over 86400
// gives day -1, the last day of 2009.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

bool ReplyFields::ReadInt(std::string_view text, int& value) {
    long long v = 0;
    // The parser delivers 64 bits, so the range is tested before narrowing; on failure value stays
    // untouched.
    if (!ExtensionString::TryParseInteger(text, v) || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool ReplyFields::ReadLong(std::string_view text, int64_t& value) {
    long long v = 0;
    if (!ExtensionString::TryParseInteger(text, v)) return false;
    value = v;
    return true;
}

bool ReplyFields::ReadDouble(std::string_view text, double& value) { return ExtensionString::TryParseDouble(text, value); }

bool ReplyFields::ReadFloat(std::string_view text, float& value) { return ExtensionString::TryParseFloat(text, value); }

std::optional<ReplyFields::Json> ReplyFields::Parse(std::string_view text) {
    // One pass over the text outside strings: the open containers and their member counts.
    struct Open {
        bool object;
        size_t members;
    };
    std::vector<Open> open;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (open.size() >= static_cast<size_t>(kMaxJsonDepth)) return std::nullopt;
                // Counting starts at 1 because commas separate members: 9,999 commas mean 10,000
                // members, which still passes. Commas in arrays are not counted.
                open.push_back({c == '{', 1});
                break;
            case '}':
            case ']':
                // An unmatched or wrong closing bracket is tolerated in this scan, since the
                // parser below rejects such text.
                if (!open.empty()) open.pop_back();
                break;
            case ',':
                if (!open.empty() && open.back().object && ++open.back().members > kMaxObjectMembers)
                    return std::nullopt;
                break;
            default:
                break;
        }
    }
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

bool ReplyFields::IsMapId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<std::vector<int>> ReplyFields::ReadIntList(std::string_view text) {
    std::vector<int> out;
    if (text.size() <= 2) return out;
    if (text.front() != '[' || text.back() != ']') return std::nullopt;
    for (const std::string& part : ExtensionString::ToStrArray(text, ',')) {
        int v = 0;
        if (!ReadInt(part, v)) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

int ReplyFields::DayOfMonth(int64_t serverSeconds) {
    return FromDays(kBaseDay + FloorDiv(serverSeconds, kSecondsPerDay)).day;
}

std::string ReplyFields::DateText(int64_t serverSeconds) {
    const int64_t days = FloorDiv(serverSeconds, kSecondsPerDay);
    // Because days is rounded down, this rest is 0 to 86399 for negative times too. 90061 seconds
    // give day 1 and a rest of 3661, printed as "01/02/2010 01:01:01".
    const int64_t inDay = serverSeconds - days * kSecondsPerDay;
    const CivilDate d = FromDays(kBaseDay + days);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04lld %02d:%02d:%02d", d.month, d.day, static_cast<long long>(d.year),
                  static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return text;
}
