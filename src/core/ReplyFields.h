#pragma once
// Reading the fields of a server line. The plain converters read a text that is not a
// number as 0 without a word; these strict forms tell a malformed field apart, so that the
// handlers of replies and pushes can log it (and then read it as 0, or refuse what they must).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class ReplyFields {
public:
    using Json = nlohmann::ordered_json;

    // Nesting and object sizes beyond these are refused before parsing: copies and texts of
    // a JSON value recurse, and objects that keep member order look their keys up linearly.
    static constexpr int kMaxJsonDepth = 64;
    static constexpr size_t kMaxObjectMembers = 10000;

    // A whole number in range; false for anything else (also for "12.5" and "").
    static bool ReadInt(std::string_view text, int& value);
    static bool ReadLong(std::string_view text, int64_t& value);
    // A finite decimal number with '.' as the decimal mark.
    static bool ReadDouble(std::string_view text, double& value);
    static bool ReadFloat(std::string_view text, float& value);

    // Server JSON in member order; nothing when the text is not JSON or is nested or sized
    // beyond the limits above.
    static std::optional<Json> Parse(std::string_view text);

    // A map id as it may go into scene names and asset paths: digits only, not empty.
    static bool IsMapId(std::string_view id);

    // A bracketed comma list of whole numbers such as "[3,5]"; "[]" (or any text of two
    // characters or fewer) is the empty list. Nothing when the text is not bracketed or a
    // part is not a whole number.
    static std::optional<std::vector<int>> ReadIntList(std::string_view text);

    // The day of the month of the server time (seconds since 2010-01-01 00:00).
    static int DayOfMonth(int64_t serverSeconds);
    // The server time as a date and time, "MM/dd/yyyy HH:mm:ss".
    static std::string DateText(int64_t serverSeconds);
};
