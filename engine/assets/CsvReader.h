#pragma once
// Reads UTF-8 comma-separated tables (RFC 4180). Records end with CR LF or LF; a cell in
// double quotes may hold commas, line breaks and doubled quotes; every other character is
// kept exactly as written (no trimming, a backslash followed by n stays two characters).
// Empty lines are skipped and a byte order mark at the start is dropped.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CsvReader {
public:
    struct Record {
        int line = 0;  // where the record starts, from 1
        std::vector<std::string> cells;
    };
    // False at the first malformed spot, with its line and the reason.
    static bool Parse(std::string_view text, std::vector<Record>& records, int& errorLine, std::string& error);
};

}  // namespace engine
