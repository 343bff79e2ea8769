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

    // The general form of a single-precision figure, as a value printed without a pattern
    // reads: the value taken to 32 bits, then to seven significant digits (half away from
    // zero), trailing zeros dropped; fixed-point while the power of ten of the first digit is
    // from -4 to 6, else d.ddddddE+xx with at least two exponent digits (1234567.8 reads
    // "1234568", 12345678 "1.234568E+07", 0.00001 "1E-05"). Zero has no sign; NaN and the
    // infinities read as in Custom.
    static std::string General(float value);
};
