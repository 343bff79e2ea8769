#pragma once
// Numbers as the player reads them, whatever the process locale: '.' marks decimals and ','
// groups thousands. Patterns are the custom numeric formats the screens name: '0' is a digit
// that is always written, '#' one written only when it is not a trailing zero, a ',' between
// the integer digits groups them by three, and '.' starts the decimals ("0.#", "0,0.##",
// "0,0", "0").
#include <string>
#include <string_view>

class NumberFormat {
public:
    // The value rounded half away from zero to the pattern's decimals. It is first taken to 15
    // significant digits, so that a binary fraction rounds as the decimal the player reads:
    // 10.675 gives 10.68 and a sum such as 0.1 + 0.2 reads 0.3. A value that rounds to zero
    // has no sign.
    // NaN and the infinities read "NaN", "Infinity" and "-Infinity".
    static std::string Custom(double value, std::string_view pattern);
};
