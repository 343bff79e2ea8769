/*
 * Checks the whole text for valid UTF-8 first, then splits it into records and cells in one
 * forward pass. Thanks to that check the splitting loop can compare single bytes, because in valid
 * UTF-8 a comma, quote or line break byte is never part of a longer character. The first problem
 * ends the parse, and records finished before it stay in the output list.
 */
#include "engine/assets/CsvReader.h"

#include <cstdint>

namespace engine {
namespace {

// Length of the UTF-8 sequence starting at i, or 0 when it is not valid UTF-8.
size_t Utf8Length(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps the loop below
    // inside the view.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses overlong forms, values past U+10FFFF and surrogates. C0 AF, for example, decodes to
    // 0x2F, which is below 0x80 and belongs in one byte.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

bool CsvReader::Parse(std::string_view text, std::vector<Record>& records, int& errorLine, std::string& error) {
    records.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8Length(text, i);
        if (n == 0) {
            errorLine = line;
            error = "the text is not UTF-8";
            return false;
        }
        if (text[i] == '\n') ++line;
        i += n;
    }

    line = 1;
    size_t i = 0;
    const size_t end = text.size();
    // The end of the text counts as a line end, so the last record needs no line break. A CR
    // without an LF after it is ordinary cell text.
    auto atLineEnd = [&](size_t p) { return p >= end || text[p] == '\n' || (text[p] == '\r' && p + 1 < end && text[p + 1] == '\n'); };
    auto skipLineEnd = [&](size_t& p) {
        if (p < end && text[p] == '\r') ++p;
        if (p < end && text[p] == '\n') {
            ++p;
            ++line;
        }
    };
    while (i < end) {
        if (atLineEnd(i)) {  // an empty line
            skipLineEnd(i);
            continue;
        }
        Record rec;
        rec.line = line;
        while (true) {
            std::string cell;
            if (i < end && text[i] == '"') {
                // A quoted cell may span lines, so the error for a missing closing quote points at
                // the line of the opening one.
                int opened = line;
                ++i;
                while (true) {
                    if (i >= end) {
                        errorLine = opened;
                        error = "a quoted cell is not closed";
                        return false;
                    }
                    char c = text[i];
                    if (c == '"') {
                        if (i + 1 < end && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\n') ++line;
                    cell += c;
                    ++i;
                }
                if (i < end && text[i] != ',' && !atLineEnd(i)) {
                    errorLine = line;
                    error = "a quoted cell goes on after its closing quote (a quote inside it must be doubled)";
                    return false;
                }
            } else {
                while (i < end && text[i] != ',' && !atLineEnd(i)) {
                    if (text[i] == '"') {
                        errorLine = line;
                        error = "a quote inside a cell that does not start with one";
                        return false;
                    }
                    cell += text[i++];
                }
            }
            rec.cells.push_back(std::move(cell));
            // A comma promises one more cell even at the end of the text: "a," gives "a" and an
            // empty cell.
            if (i < end && text[i] == ',') {
                ++i;
                continue;
            }
            skipLineEnd(i);
            break;
        }
        records.push_back(std::move(rec));
    }
    return true;
}

}  // namespace engine
