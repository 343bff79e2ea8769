#pragma once
// Small text helpers shared by the engine and the game. Letter case is ASCII only: ids, keys,
// schemes and file names are compared this way, whatever the process locale.
#include <string>
#include <string_view>

namespace engine {

// The text with 'A' to 'Z' turned into 'a' to 'z'; every other byte as it is.
std::string AsciiLower(std::string_view text);

// Every occurrence of `from`, left to right and not overlapping, replaced by `to`; a
// replacement is not searched again. An empty `from` leaves the text as it is.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The UTF-8 form of one code point, appended.
void AppendUtf8(std::string& out, char32_t c);

// Bytes read as UTF-8, as a decoder reads them: each broken sequence becomes U+FFFD; every
// well-formed character, NUL included, stays as it is.
std::string DecodeUtf8(std::string_view bytes);

// True when a character of the UTF-8 text is a numeral of any script: a decimal digit, a
// letter numeral (such as a Roman twelve) or another numeral (such as a fraction or a
// superscript), by the Unicode character database. Broken sequences count as no numeral.
bool ContainsNumeral(std::string_view text);

}  // namespace engine
